#include "engine/os/TimeSpan.h"

#include <cmath>

namespace zv {

TimeSpan TimeSpan::FromSeconds(double seconds) {
    double v = seconds * 1000.0;
    if (std::isnan(v)) return {};
    // Past ~292 million years the count would overflow; nothing in the game gets near it.
    constexpr double kLimit = 9.0e18;
    if (v >= kLimit) return FromMilliseconds(int64_t(kLimit));
    if (v <= -kLimit) return FromMilliseconds(-int64_t(kLimit));
    return FromMilliseconds(std::llround(v));
}

} // namespace zv
