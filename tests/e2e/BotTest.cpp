// The solver bot run as players and level designers run it: its report, its exit status, and the
// drags it stores replaying to the same wins.
#include "Run.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string Bot(const std::string& args, const std::string& dir) {
    return "--headless --bot " + args + " --data-dir " + e2e::Quote(dir);
}

// Level 17's saw catches the arm (the way wraps two pegs), 19's shark swims back and forth, 22 only
// gets stuck the straight way, 26 has a snake that sends the hand back.
TEST(SolverBot, WinsARangeAndStoresDragsThatReplayToWins) {
    std::string dir = e2e::TempDir("bot-range"), solutions = dir + "/solutions";
    auto r = e2e::Run(Bot("--mode 0 --levels 17-22 --write-solutions " + e2e::Quote(solutions), dir));
    ASSERT_EQ(r.status, 0) << r.output;
    for (int level = 17; level <= 22; ++level)
        EXPECT_NE(r.output.find("Mode0 Level " + std::to_string(level) + ": won in "), std::string::npos) << r.output;
    EXPECT_NE(r.output.find(" s of game time\n"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("\n6 passed, 0 failed\n"), std::string::npos) << r.output;

    for (int level : {17, 19, 22}) {
        std::string script = solutions + "/Mode0 Level " + std::to_string(level) + ".txt";
        ASSERT_TRUE(std::filesystem::exists(script)) << script;
        auto replay = e2e::Run("--headless --seconds 30 --mode 0 --level " + std::to_string(level) + " --script " +
                               e2e::Quote(script) + " --data-dir " + e2e::Quote(e2e::TempDir("bot-replay")));
        ASSERT_EQ(replay.status, 0) << replay.output;
        EXPECT_NE(replay.output.find("FINISH LEVEL " + std::to_string(level) + "\n"), std::string::npos)
            << "the stored drag of level " << level << " does not win again\n" << replay.output;
        EXPECT_EQ(replay.output.find("LEVEL_FAIL_"), std::string::npos) << replay.output;
    }
}

// In the window an interstitial stays up until its close button is pressed; headless runs close it
// themselves unless the settings say otherwise. The bot sits it out and presses close as a player
// does, so the levels after one are played, not lost under the ad.
TEST(SolverBot, ClosesAnInterstitialThatWaitsForItsCloseButton) {
    std::string dir = e2e::TempDir("bot-ad-close");
    {
        std::ofstream settings(dir + "/services.json");
        settings << R"({"ads": {"autoClose": false}})";
    }
    auto r = e2e::Run(Bot("--mode 0 --levels 1-6", dir));
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("\n6 passed, 0 failed\n"), std::string::npos) << r.output;
    std::ifstream log(dir + "/zavuz.log");
    std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("HandleInterstitialOpening"), std::string::npos) << "no interstitial came up: nothing was tested";
    EXPECT_NE(text.find("HandleInterstitial CLOSED"), std::string::npos) << text;
}

TEST(SolverBot, ALevelItCannotPlayFailsTheRun) {
    std::string dir = e2e::TempDir("bot-beyond");
    auto r = e2e::Run(Bot("--mode 0 --levels 276-276", dir));
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("Mode0 Level 276: there is no such level\n"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("0 passed, 1 failed\n"), std::string::npos) << r.output;
}

TEST(SolverBot, TheStraightDragIsReportedAsLostOrStuck) {
    std::string dir = e2e::TempDir("bot-straight");
    auto r = e2e::Run(Bot("--straight --mode 0 --levels 1-2", dir));
    EXPECT_EQ(r.status, 0) << r.output;
    // Level 1 teaches the straight grab; level 2's crate holds the hand.
    EXPECT_NE(r.output.find("Mode0 Level 1: straight drag won\n"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("Mode0 Level 2: straight drag stuck\n"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("straight drag: 1 won, 1 lost or stuck\n"), std::string::npos) << r.output;
}

// A generated level must be a real puzzle: for at least half of them the obvious drag fails.
TEST(SolverBot, TheStraightDragFailsOnAtLeastHalfOfTheGeneratedLevels) {
    struct Range {
        int mode, from, to;
    } ranges[] = {{0, 31, 275}, {1, 1, 70}, {2, 1, 70}, {3, 1, 60}};
    int won = 0, failed = 0;
    for (const Range& g : ranges) {
        std::string dir = e2e::TempDir("bot-straight-" + std::to_string(g.mode));
        auto r = e2e::Run(Bot("--straight --mode " + std::to_string(g.mode) + " --levels " + std::to_string(g.from) +
                                  "-" + std::to_string(g.to),
                              dir));
        ASSERT_EQ(r.status, 0) << r.output;
        size_t at = r.output.find("straight drag: ");
        ASSERT_NE(at, std::string::npos) << r.output;
        int w = 0, f = 0;
        ASSERT_EQ(std::sscanf(r.output.c_str() + at, "straight drag: %d won, %d lost or stuck", &w, &f), 2);
        EXPECT_EQ(w + f, g.to - g.from + 1) << "Mode" << g.mode << ": every level played";
        won += w;
        failed += f;
    }
    EXPECT_GE(failed, won) << failed << " lost or stuck, " << won << " won by the straight drag";
}

} // namespace
