#pragma once
// One sound in flight: the main clip of a source or one of its one-shots. The position and the
// end are kept here, on the clock the owner feeds, so every backend agrees on what is heard when.
#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <memory>

namespace zv {

struct AudioVoice {
    // Positions this close to the end count as the end: a sum of frame times lands a hair short of
    // an exact length, and the clip must still end on that frame. Far below one sample period.
    static constexpr double kEndTolerance = 1e-6;

    std::shared_ptr<const AudioClip> clip;
    double time = 0;     // seconds into the clip
    float volume = 1;    // 0..1, already including a one-shot's scale
    bool loop = false;
    bool paused = false; // this voice alone; the device's global pause is kept apart
    bool muted = false;  // still advancing, heard at volume 0
    bool oneShot = false;

    double Length() const { return clip ? clip->Length() : 0.0; }
    float HeardVolume() const { return muted ? 0.0f : volume; }
    // Position in sample frames of the clip's own rate.
    std::int64_t TimeSamples() const;
    // Moves the position on by dt seconds (pause is the caller's business). Returns false once a
    // non-looping voice has reached its end; a looping one wraps.
    bool Advance(double dt);
    // Keeps a position inside the clip: [0, length].
    double ClampTime(double t) const;
};

} // namespace zv
