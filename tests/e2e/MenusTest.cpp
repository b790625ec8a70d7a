// The home screen's pages played through touches on the real binary: the level list, a challenge
// mode's button, the start-up language, the home-to-level music.
#include "Run.h"

#include "RecordKit.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

namespace {

using e2e::Count;
using e2e::WriteRecord;

// What the player presses, by path in the game scene.
const char* kPlay = "Canvas/Home/PlayButton";
const char* kLevels = "Canvas/Home/Menu/Levels";
const char* kMode1 = "Canvas/Home/Menu/Modes/Mode1";
const char* kWinHome = "Canvas/Panels/ResultPanel/Panel/Lower/Home";
const char* kFirstLevelButton = "Canvas/Panels/SelectLevelPanel/Swipe/Pages/Page1/Btn0";

// Builds one script line and ends it with a newline, so calls can be chained into one stream:
// Tap(4.5, kPlay) gives "4.5 press Canvas/Home/PlayButton".
std::string Tap(double at, const char* what) {
    std::ostringstream s;
    s << at << " press " << what << "\n";
    return s.str();
}

// Splices the recorded win of level 1 between presses on the home screen, then counts level starts
// in the log to tell a replay of level 1 from a move on to level 2.
TEST(EndToEnd, PlayWinGoHomeAndPlayTheFirstLevelAgainFromTheLevelList) {
    std::string dir = e2e::TempDir("menus-list");
    std::ifstream win(std::string(ZAVUZ_SOURCE_DIR) + "/tests/e2e/data/Mode0/Level 1.win.txt");
    // Stops here if the recording is missing; otherwise the script would hold no drags and the
    // test would fail later on the absent win.
    ASSERT_TRUE(win);
    std::ostringstream script;
    // Before a level, times count from the start of the run; after one starts, from its start.
    script << Tap(4.5, kPlay);
    std::string line;
    while (std::getline(win, line)) {
        std::istringstream in(line);
        double t;
        std::string rest;
        // Blank lines, # comments and lines that don't begin with a number are dropped. Reading t
        // also moves the stream past the time, so the next getline takes only what follows it.
        if (line.empty() || line[0] == '#' || !(in >> t)) continue;
        std::getline(in, rest);
        // The rest still begins with the blank that stood after the time, so none is added here:
        // "1.5 x" becomes "6.5 x".
        script << t + 5 << rest << "\n"; // the drag waits until the first taps are behind it
    }
    script << Tap(14.0, kWinHome) << Tap(15.5, kLevels) << Tap(17.0, kFirstLevelButton);
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // script before the game is started to read it.
    std::ofstream(dir + "/script.txt") << script.str();
    auto r = e2e::Run("--headless --seconds 25 --script " + e2e::Quote(dir + "/script.txt") + " --data-dir " + e2e::Quote(dir));
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("FINISH LEVEL 1"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("Chapppp"), std::string::npos) << "the level list opened\n" << r.output;
    // One start comes from the play button and one from the level list.
    EXPECT_EQ(Count(r.output, "LEVEL: 1 Mode0"), 2) << r.output;
    EXPECT_EQ(Count(r.output, "LEVEL: 2 Mode0"), 0) << r.output;
}

TEST(EndToEnd, AChallengeModeStartsFromItsButtonOnceNormalModeReachedLevel16WithOneMusicCrossFade) {
    std::string dir = e2e::TempDir("menus-mode");
    // Has to come before the run: WriteRecord closes the record on return, and the game then opens
    // it with the mode already unlocked.
    WriteRecord(dir, [](zv::PrefsStore& s) { s.SetInt("TotalUnlockedLevel_Mode0", 16); });
    std::ofstream(dir + "/script.txt") << Tap(4.5, kMode1);
    auto r = e2e::Run("--headless --seconds 7 --script " + e2e::Quote(dir + "/script.txt") + " --data-dir " + e2e::Quote(dir));
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("LEVEL: 1 Mode1"), std::string::npos) << r.output;
    // Home plays its theme; the level's music fades in over it once.
    EXPECT_EQ(Count(r.output, "ISISIS:"), 1) << r.output;
}

// The same press at the same time as in the test above, but on a fresh folder with no record
// written, so only the lock makes the difference.
TEST(EndToEnd, ALockedChallengeModeStartsNothing) {
    std::string dir = e2e::TempDir("menus-locked");
    std::ofstream(dir + "/script.txt") << Tap(4.5, kMode1);
    auto r = e2e::Run("--headless --seconds 6 --script " + e2e::Quote(dir + "/script.txt") + " --data-dir " + e2e::Quote(dir));
    // Checked first because a run that failed early would also lack the level line.
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output.find("LEVEL: 1 Mode1"), std::string::npos) << r.output;
}

TEST(EndToEnd, TheBackKeyClosesSettingsAndTheHomeScreenIsThereAgain) {
    std::string dir = e2e::TempDir("menus-back");
    std::ofstream(dir + "/script.txt") << Tap(4.5, "Canvas/Home/Menu/Settings") << "6.5 back\n";
    auto r = e2e::Run("--headless --seconds 8 --list-ui --script " + e2e::Quote(dir + "/script.txt") + " --data-dir " +
                      e2e::Quote(dir));
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("Canvas/Panels/SettingPanel"), std::string::npos) << "the settings opened\n" << r.output;
    // The newlines at both ends make this match a whole output line, so the button's position
    // counts too and a longer path doesn't pass.
    EXPECT_NE(r.output.find("\nbutton 540 850 Canvas/Home/PlayButton\n"), std::string::npos) << r.output;
}

TEST(EndToEnd, AStoredLanguageIsTheFirstSwitchOfTheRun) {
    std::string dir = e2e::TempDir("menus-ru");
    WriteRecord(dir, [](zv::PrefsStore& s) {
        s.SetString("Language", "ru");
        s.SetInt("FirstLang", 1);
    });
    auto r = e2e::Run("--headless --seconds 5 --data-dir " + e2e::Quote(dir));
    ASSERT_EQ(r.status, 0) << r.output;
    size_t first = r.output.find("SWICH ");
    // Must stop the test here, as substr throws when given npos.
    ASSERT_NE(first, std::string::npos) << r.output;
    // Eight characters are "SWICH " and a two-letter code.
    EXPECT_EQ(r.output.substr(first, 8), "SWICH ru") << r.output;
    // The check above sees only the first switch; this one rules out English later in the run as
    // well.
    EXPECT_EQ(Count(r.output, "SWICH en"), 0) << r.output;
}

} // namespace
