/*
 * Moves a voice's position by the frame times it is fed and decides when the sound ends or wraps.
 */
#include "engine/audio/AudioVoice.h"

#include <algorithm>
#include <cmath>

namespace zv {

std::int64_t AudioVoice::TimeSamples() const {
    if (!clip || clip->IsEmpty()) return 0;
    auto frames = std::int64_t(std::floor(time * clip->Frequency() + kEndTolerance));
    return std::min(frames, clip->Frames());
}

double AudioVoice::ClampTime(double t) const {
    if (!std::isfinite(t) || t < 0) return 0;
    return std::min(t, Length());
}

bool AudioVoice::Advance(double dt) {
    double length = Length();
    if (length <= 0) return false;
    if (std::isfinite(dt) && dt > 0) time += dt;
    if (time + kEndTolerance < length) return true;
    if (!loop) {
        time = length;
        return false;
    }
    // Handles steps past several rounds: 5 s in a 2 s loop gives 1. The next line turns 1.9999995
    // into 0.
    time = std::fmod(time, length);
    if (length - time <= kEndTolerance) time = 0;
    return true;
}

} // namespace zv
