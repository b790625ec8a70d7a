#pragma once
// The win screen's IQ count-up as values: each frame the shown value closes a tenth of the gap to
// the stored IQ until it is within 1 of it, then the stored value itself shows; every value is
// cut, not rounded, to two decimals of its shortest text. Then the label pulses for 40 frames.
#include <string>
#include <vector>

struct IqCountUp {
    static constexpr int PulseFrames = 40;

    // "IQ: " and the value cut to two decimals.
    static std::string Text(float value);
    // Every text the label shows, one a frame, the last the stored value's.
    static std::vector<std::string> Texts(float iq);
    // The label's x and y scale in pulse frame f (0 .. PulseFrames - 1): 1 + sin(f * pi / 20) / 7.
    static float PulseScale(int frame);
};
