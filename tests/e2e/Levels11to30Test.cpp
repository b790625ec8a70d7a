// Levels 11 to 30 of the main mode played by the real binary: the intended drag wins, the obvious
// straight drag does not. For an obstacle level the straight drag runs into the obstacle, which logs
// its name as an error line and fails the level; level 22 has no obstacle on the way, the drag just
// gets stuck on the crates.
#include "Run.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct LevelCase {
    int level;
    const char* hitBy; // the obstacle the straight drag runs into; empty when it only gets stuck
};

std::ostream& operator<<(std::ostream& os, const LevelCase& c) { return os << "Level " << c.level; }

const LevelCase kLevels[] = {
    {11, "Fire2"},  {12, "Spikes1"}, {13, "Dog"},    {14, "Snake"},   {15, "Fence1"},
    {16, "Fire"},   {17, "Saw"},     {18, "Cactus2"}, {19, "Shark"},  {20, "Saw"},
    {21, "Dog1"},   {22, ""},        {23, "Spikes1"}, {24, "Fire1"},  {25, "Fire2"},
    {26, "Snake"},  {27, "Fence2"},  {28, "Shark"},  {29, "Dog"},     {30, "Fire1"},
};

e2e::Result Play(int level, const std::string& kind) {
    std::string script = std::string(ZAVUZ_SOURCE_DIR) + "/tests/e2e/data/Mode0/Level " + std::to_string(level) + "." +
                         kind + ".txt";
    std::string dir = e2e::TempDir("level" + std::to_string(level) + kind);
    return e2e::Run("--headless --seconds 20 --mode 0 --level " + std::to_string(level) + " --script " +
                    e2e::Quote(script) + " --data-dir " + e2e::Quote(dir));
}

class Levels11to30 : public ::testing::TestWithParam<LevelCase> {};

TEST_P(Levels11to30, TheIntendedDragWins) {
    const LevelCase& c = GetParam();
    auto r = Play(c.level, "win");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("FINISH LEVEL " + std::to_string(c.level) + "\n"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("LEVEL_FAIL_"), std::string::npos) << r.output;
}

TEST_P(Levels11to30, TheStraightDragLosesOrGetsStuck) {
    const LevelCase& c = GetParam();
    auto r = Play(c.level, "lose");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output.find("FINISH LEVEL"), std::string::npos) << r.output;
    std::string hit = c.hitBy;
    if (hit.empty()) {
        EXPECT_EQ(r.output.find("LEVEL_FAIL_"), std::string::npos) << "stuck, not lost\n" << r.output;
    } else {
        EXPECT_NE(r.output.find("[error] " + hit + "\n"), std::string::npos) << r.output;
        EXPECT_NE(r.output.find("LEVEL_FAIL_0" + std::to_string(c.level)), std::string::npos) << r.output;
    }
}

INSTANTIATE_TEST_SUITE_P(Mode0, Levels11to30, ::testing::ValuesIn(kLevels),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

} // namespace
