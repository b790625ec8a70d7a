/*
 * Checks the texts and the pulse scale that IqCountUp computes for an IQ value counting up,
 * calling it directly with no game world.
 */
#include "game/screens/IqCountUp.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(IqCountUp, ClosesATenthOfTheGapAFrameAndEndsOnTheStoredValueCut) {
    std::vector<std::string> t = IqCountUp::Texts(85.379f);
    ASSERT_GE(t.size(), 3u);
    // 0 + 8.5379 -> 8.53; then 8.5379 + 7.684... = 16.22...
    EXPECT_EQ(t[0], "IQ: 8.53");
    EXPECT_EQ(t[1], "IQ: 16.22");
    EXPECT_EQ(t.back(), "IQ: 85.37");
    // It stops once within 1 of the target: 85.379 * (1 - 0.9^n) >= 84.379 needs n = 43.
    EXPECT_EQ(t.size(), 43u + 1u);
    // Every text is a cut: never more than two decimals.
    for (const std::string& s : t) {
        size_t dot = s.find('.');
        if (dot != std::string::npos) {
            EXPECT_LE(s.size() - dot - 1, 2u) << s;
        }
    }
}

TEST(IqCountUp, AValueBelowOneShowsAtOnce) {
    EXPECT_EQ(IqCountUp::Texts(0.75f), std::vector<std::string>{"IQ: 0.75"});
    EXPECT_EQ(IqCountUp::Texts(0.0f), std::vector<std::string>{"IQ: 0"});
    // The float nearest to 85.07 lies slightly below it, so a plain cut to two decimals could read
    // 85.06.
    EXPECT_EQ(IqCountUp::Texts(85.07f).back(), "IQ: 85.07");
    // Every comparison with NaN is false, so a loop that waits to come near the target might never
    // end.
    EXPECT_EQ(IqCountUp::Texts(NAN).size(), 1u);
}

TEST(IqCountUp, ThePulseSwellsAndComesBack) {
    EXPECT_FLOAT_EQ(IqCountUp::PulseScale(0), 1.0f);
    EXPECT_FLOAT_EQ(IqCountUp::PulseScale(10), 1.0f + 1.0f / 7.0f); // a quarter turn
    // At nine degrees a frame, frame 30 is 270 degrees, the trough of the sine.
    EXPECT_NEAR(IqCountUp::PulseScale(30), 1.0f - 1.0f / 7.0f, 1e-6f);
    EXPECT_NEAR(IqCountUp::PulseScale(IqCountUp::PulseFrames), 1.0f, 1e-6f);
}

} // namespace
