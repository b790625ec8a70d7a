// Mode0 levels 1 to 10 played by the real binary from scripted touches (tests/e2e/data/Mode0, made
// by make_scripts.py there): the winning drag finishes the level, the straight drag at the target
// (every level after the first puts something in its way) does not.
#include "Run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

std::string Script(int level, const char* kind) {
    return std::string(ZAVUZ_SOURCE_DIR) + "/tests/e2e/data/Mode0/Level " + std::to_string(level) + "." + kind + ".txt";
}

// Plays the level for 20 s of game time with the script; the log comes back.
e2e::Result Play(int level, const char* kind) {
    std::string dir = e2e::TempDir("level" + std::to_string(level) + "-" + kind);
    return e2e::Run("--headless --mode 0 --level " + std::to_string(level) + " --seconds 20 --script " +
                    e2e::Quote(Script(level, kind)) + " --data-dir " + e2e::Quote(dir));
}

bool Has(const e2e::Result& r, const std::string& line) { return r.output.find(line) != std::string::npos; }

class Level : public ::testing::TestWithParam<int> {
protected:
    int N() const { return GetParam(); }
    // "FINISH LEVEL 1" is also the start of "FINISH LEVEL 10": match whole lines.
    std::string Finish() const { return "FINISH LEVEL " + std::to_string(N()) + "\n"; }
    void ExpectPlayedCleanly(const e2e::Result& r) const {
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_TRUE(Has(r, "LEVEL: " + std::to_string(N()) + " Mode0\n")) << "the level never started\n" << r.output;
        EXPECT_FALSE(Has(r, "[error]")) << r.output;
    }
};

using Won = Level;
using NotWon = Level;

TEST_P(Won, ByTheWinningDrag) {
    ASSERT_TRUE(std::filesystem::exists(Script(N(), "win")));
    e2e::Result r = Play(N(), "win");
    ExpectPlayedCleanly(r);
    EXPECT_TRUE(Has(r, Finish())) << r.output;
}

TEST_P(NotWon, ByTheStraightDrag) {
    ASSERT_TRUE(std::filesystem::exists(Script(N(), "straight")));
    e2e::Result r = Play(N(), "straight");
    ExpectPlayedCleanly(r);
    EXPECT_FALSE(Has(r, "FINISH LEVEL")) << r.output;
}

std::string Name(const ::testing::TestParamInfo<int>& info) { return "Level" + std::to_string(info.param); }

INSTANTIATE_TEST_SUITE_P(Mode0, Won, ::testing::Range(1, 11), Name);
// Level 1 teaches the straight grab, so only the later ones have a straight drag that fails.
INSTANTIATE_TEST_SUITE_P(Mode0, NotWon, ::testing::Range(2, 11), Name);

} // namespace
