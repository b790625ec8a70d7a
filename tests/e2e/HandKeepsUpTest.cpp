// A natural drag is enough: a straight drag from the hand onto the cake of level 1 that takes 0.6 s,
// with the finger lifted as soon as it arrives, grabs the cake and wins. The hand only follows a
// moving finger, at most the level's reach speed a step and easing in as it nears the finger, so this
// holds only while the level's speed and the camera's distance keep the hand close behind the finger.
#include "Run.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

// World point -> the logical screen of the game's main camera (100 px a unit, origin in the middle).
std::pair<double, double> Px(double x, double y) { return {540 + 100 * x, 960 - 100 * y}; }

TEST(HandKeepsUp, AStraightDragOfSixTenthsOfASecondOntoTheLevel1CakeGrabsIt) {
    std::string dir = e2e::TempDir("keepsup");
    std::string script = dir + "/drag.txt";
    {
        std::ofstream out(script);
        const double hand[2] = {-0.558, -7.345}, cake[2] = {-0.56, 1.3};
        const int frames = 36; // 0.6 s at 60 frames a second
        char line[96];
        auto [x0, y0] = Px(hand[0], hand[1]);
        std::snprintf(line, sizeof line, "0.5000 down %.1f %.1f\n", x0, y0);
        out << line;
        for (int i = 1; i <= frames; ++i) {
            double t = double(i) / frames;
            auto [x, y] = Px(hand[0] + (cake[0] - hand[0]) * t, hand[1] + (cake[1] - hand[1]) * t);
            std::snprintf(line, sizeof line, "%.4f move %.1f %.1f\n", 0.5 + i / 60.0, x, y);
            out << line;
        }
        auto [x1, y1] = Px(cake[0], cake[1]);
        std::snprintf(line, sizeof line, "%.4f up %.1f %.1f\n", 0.5 + (frames + 1) / 60.0, x1, y1);
        out << line;
    }
    e2e::Result r = e2e::Run("--headless --seconds 12 --mode 0 --level 1 --script " + e2e::Quote(script) +
                             " --data-dir " + e2e::Quote(dir + "/data"));
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("FINISH LEVEL 1\n"), std::string::npos) << "the hand fell short of the cake\n" << r.output;
}

} // namespace
