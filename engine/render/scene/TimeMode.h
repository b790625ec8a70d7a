#pragma once
// Which clock an effect advances on. Game time stops at time scale 0; unscaled time does not,
// so effects on paused screens pick Unscaled.
#include "engine/core/Fields.h"
#include "engine/core/Time.h"

#include <array>

namespace zv {

enum class TimeMode { Scaled, Unscaled };

template <>
struct EnumNames<TimeMode> {
    static std::array<const char*, 2> Names() { return {"Scaled", "Unscaled"}; }
};

inline float FrameTime(TimeMode mode) {
    return mode == TimeMode::Unscaled ? Time::UnscaledDeltaTime() : Time::DeltaTime();
}

} // namespace zv
