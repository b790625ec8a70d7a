// The window's first picture is the boot screen, on screen before the game scene, its sound banks
// and its big pictures load; the boot screen's large background comes a little later from the
// worker. The window here is SDL's off-screen one, which runs the same loop as a desktop window.
#include "Run.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

// The line number of a log line holding `what`, or -1.
int LineOf(const std::string& log, const std::string& what) {
    std::istringstream in(log);
    std::string line;
    for (int n = 0; std::getline(in, line); ++n)
        if (line.find(what) != std::string::npos) return n;
    return -1;
}

TEST(EndToEnd, TheBootFrameIsPresentedBeforeTheHeavyLoadAndItsBackgroundFollows) {
    std::string dir = e2e::TempDir("boot-frame");
    std::string png = dir + "/boot.png";
    auto r = e2e::Run("--seconds 1 --data-dir " + e2e::Quote(dir) + " --capture " + e2e::Quote(png), "",
                      // The off-screen window loads the system's GL driver, which keeps strings and
                      // tables to the end of the process; under the leak checker those are reported
                      // as leaks from a module already unloaded, so leaks go unchecked for this one run.
                      "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "
                      "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\"");
    ASSERT_EQ(r.status, 0) << r.output;
    std::ifstream in(dir + "/zavuz.log");
    std::stringstream log;
    log << in.rdbuf();

    int window = LineOf(log.str(), "start: window open"), boot = LineOf(log.str(), "start: boot frame presented");
    ASSERT_GE(window, 0) << log.str();
    ASSERT_GT(boot, window) << log.str();
    for (const char* heavy : {"start: scene game built", "start: sound bank read"}) {
        int at = LineOf(log.str(), heavy);
        ASSERT_GE(at, 0) << heavy << " within the second\n" << log.str();
        EXPECT_GT(at, boot) << heavy << " comes after the boot frame is on screen\n" << log.str();
    }

    // The capture waits for pictures still on the worker: the background (the sky at the top
    // left) is there, not the boot camera's plain cream behind it.
    SDL_Surface* raw = IMG_Load(png.c_str());
    ASSERT_TRUE(raw) << IMG_GetError();
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    ASSERT_TRUE(s);
    Uint32 v = static_cast<const Uint32*>(s->pixels)[40 * s->pitch / 4 + 40];
    SDL_FreeSurface(s);
    int red = int((v >> 16) & 255), green = int((v >> 8) & 255), blue = int(v & 255);
    EXPECT_GT(blue, red) << "the sky of the background, not the cream #F7E9D0 (" << red << ", " << green << ", "
                         << blue << ")";
}

} // namespace
