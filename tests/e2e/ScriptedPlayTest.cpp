// Scripts on the real binary, as a tester writes them: --list-ui says what can be pressed, the
// log says when each level started and which press was taken, and one run-time script plays from
// the home screen through level 1, NEXT and level 2, put together from those answers. The level
// drags are the stored winning scripts, so a re-recorded solution is picked up here too.
#include "ScriptKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using e2e::At;
using e2e::Has;
using e2e::LevelStarts;
using e2e::Shifted;
using e2e::Solution;

e2e::Result Play(const std::string& name, const std::string& script, double seconds, const std::string& extra = "") {
    return e2e::PlayScript(name, script, seconds, extra);
}

TEST(ScriptedPlay, TheHomeScreenListsWhatCanBePressed) {
    e2e::Result r = Play("list", "", 6, "--list-ui");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(Has(r, "\nbutton 540 850 Canvas/Home/PlayButton\n")) << r.output;
}

TEST(ScriptedPlay, OneRunTimeScriptWinsLevel1PressesNextAndWinsLevel2) {
    const std::string play = "6 press Canvas/Home/PlayButton\n"; // the boot is over by then
    // 1: when does level 1 start after PLAY?
    e2e::Result first = Play("run1", play, 8);
    auto starts = LevelStarts(first);
    ASSERT_EQ(starts.size(), 1u) << first.output;
    // 2: level 1's winning drag; what does the win panel offer?
    double last = 0;
    std::string script = play + Shifted(Solution(1), starts[0], &last);
    e2e::Result second = Play("run2", script, last + 12, "--list-ui");
    ASSERT_TRUE(Has(second, "FINISH LEVEL 1\n")) << second.output;
    std::smatch found;
    ASSERT_TRUE(std::regex_search(second.output, found, std::regex("\nbutton [0-9]+ [0-9]+ (\\S*/Next)\n")))
        << second.output;
    const std::string next = found[1];
    // 3: NEXT tried every half second until the win panel takes it.
    std::string tries;
    for (double t = last + 0.5; t < last + 12; t += 0.5) tries += At(t) + " press " + next + "\n";
    e2e::Result third = Play("run3", script + tries, last + 13);
    std::smatch pressed;
    ASSERT_TRUE(std::regex_search(third.output, pressed, std::regex("script line ([0-9]+): press " + next + " at")))
        << third.output;
    int line = std::stoi(pressed[1]);
    starts = LevelStarts(third);
    ASSERT_EQ(starts.size(), 2u) << third.output;
    // 4: the script a tester ends with: the one NEXT that was taken, then level 2's drag.
    std::istringstream tried(tries);
    std::string nextLine;
    for (int i = 0, n = line - int(std::count(script.begin(), script.end(), '\n')); i < n; ++i) std::getline(tried, nextLine);
    script += nextLine + "\n" + Shifted(Solution(2), starts[1], &last);
    e2e::Result run = Play("run4", script, last + 8);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(Has(run, "FINISH LEVEL 1\n")) << run.output;
    EXPECT_TRUE(Has(run, "SET UP GAME 2 Mode0\n")) << run.output;
    EXPECT_TRUE(Has(run, "FINISH LEVEL 2\n")) << "the script:\n" << script << "\n" << run.output;
    EXPECT_FALSE(Has(run, "[warning]")) << run.output;
    EXPECT_FALSE(Has(run, "[error]")) << run.output;
}

TEST(ScriptedPlay, TheBackKeyOnTheWinPanelGoesHome) {
    std::string dir = e2e::TempDir("scripted-back");
    std::string file = dir + "/script.txt";
    std::ifstream in(Solution(1));
    std::ofstream(file) << in.rdbuf() << "14 back\n";
    e2e::Result r = e2e::Run("--headless --mode 0 --level 1 --seconds 24 --list-ui --script " + e2e::Quote(file) +
                             " --data-dir " + e2e::Quote(dir));
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(Has(r, "FINISH LEVEL 1\n")) << r.output;
    EXPECT_TRUE(Has(r, "back\n")) << r.output;
    EXPECT_TRUE(Has(r, "\nbutton 540 850 Canvas/Home/PlayButton\n")) << "home, and nothing over it\n" << r.output;
    EXPECT_FALSE(Has(r, "/Next\n")) << "the win panel is gone\n" << r.output;
}

TEST(ScriptedPlay, TheDeviceClockStartsAtClockAndJumpsOnAClockLine) {
    e2e::Result r = Play("clock", "1 clock 2027-01-01 00:00:00\n", 2, "--clock '2026-12-31 23:00:00'");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(Has(r, "the device clock starts at 2026-12-31 23:00:00")) << r.output;
    EXPECT_TRUE(Has(r, "script line 1: the device clock is now 2027-01-01 00:00:00")) << r.output;
}

TEST(ScriptedPlay, PressOnAMissingPathWarnsNamingIt) {
    e2e::Result r = Play("missing", "6 press Canvas/Home/NoSuchButton\n", 7);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(Has(r, "press Canvas/Home/NoSuchButton skipped: there is no such object")) << r.output;
}

} // namespace
