// The in-level HUD on the real binary, pressed the way a player does: HINT on level 9 draws the
// dotted way to the banana, seen in the captured picture.
#include "Run.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <fstream>

namespace {

// Pixels of the hint line's orange (#FF9A2E drawn at 90 % over the level).
int OrangePixels(const std::string& png) {
    SDL_Surface* raw = IMG_Load(png.c_str());
    if (!raw) return -1;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    int n = 0;
    const auto* px = static_cast<const Uint8*>(s->pixels);
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            const Uint8* p = px + y * s->pitch + x * 4;
            if (p[0] > 235 && p[1] > 140 && p[1] < 175 && p[2] > 40 && p[2] < 95) ++n;
        }
    SDL_FreeSurface(s);
    return n;
}

e2e::Result PlayLevel9(const std::string& name, const std::string& script, const std::string& png) {
    std::string dir = e2e::TempDir(name);
    std::string file = dir + "/script.txt";
    std::ofstream(file) << script;
    return e2e::Run("--headless --mode 0 --level 9 --seconds 8 --script " + e2e::Quote(file) + " --data-dir " +
                    e2e::Quote(dir) + " --capture " + e2e::Quote(png));
}

TEST(HudPlay, HintOnLevel9DrawsTheWayInTheCapture) {
    std::string with = e2e::TempDir("hud-hint-png") + "/with.png";
    std::string without = e2e::TempDir("hud-nohint-png") + "/without.png";
    auto r = PlayLevel9("hud-hint", "1.0 press Canvas/GameUI/Hint\n", with);
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("REWARDED_HINT_009"), std::string::npos) << r.output;
    auto plain = PlayLevel9("hud-nohint", "# nothing pressed\n", without);
    ASSERT_EQ(plain.status, 0) << plain.output;
    int lit = OrangePixels(with), dark = OrangePixels(without);
    ASSERT_GE(lit, 0);
    ASSERT_GE(dark, 0);
    // The way is a line across the kitchen, thousands of pixels; without the hint there is none.
    EXPECT_GT(lit, 2000) << "hint line pixels";
    EXPECT_LT(dark, 200);
}

} // namespace

#include "ScriptKit.h"

namespace {

// Lose level 11, press +1 LIFE, the house video plays through, and the level starts again a moment
// after the life is paid.
TEST(HudPlay, ALostLevelsExtraLifeVideoPaysALifeAndRetries) {
    const std::string lose = std::string(ZAVUZ_SOURCE_DIR) + "/tests/e2e/data/Mode0/Level 11.lose.txt";
    auto probe = e2e::PlayScript("hud-life-probe", "# when does the level start?\n", 6, "--mode 0 --level 11");
    auto starts = e2e::LevelStarts(probe);
    ASSERT_EQ(starts.size(), 1u) << probe.output;
    double last = 0;
    std::string script = e2e::Shifted(lose, starts[0], &last);
    script += e2e::At(last + 5) + " press Canvas/Panels/ResultPanelFail/Panel/Life\n";
    auto r = e2e::PlayScript("hud-life", script, last + 30, "--mode 0 --level 11");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(e2e::Has(r, "LEVEL_FAIL_011")) << r.output;
    EXPECT_TRUE(e2e::Has(r, "press Canvas/Panels/ResultPanelFail/Panel/Life at")) << r.output;
    EXPECT_TRUE(e2e::Has(r, "SHOW REWARDED VIDEO")) << r.output;
    EXPECT_TRUE(e2e::Has(r, "REWARDAD_ENDGAMEMORELIVE")) << r.output;
    auto again = e2e::LevelStarts(r);
    ASSERT_EQ(again.size(), 2u) << r.output;
    EXPECT_GT(again[1], last + 5) << "the retry comes after the video";
    EXPECT_TRUE(e2e::Has(r, "REPLAY_LEVEL_011")) << r.output;
}

} // namespace
