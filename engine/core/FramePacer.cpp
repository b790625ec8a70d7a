/*
 * Counts quiet frames in a row to decide when to rest, and turns the next wake time into a wait.
 */
#include "engine/core/FramePacer.h"

#include <algorithm>
#include <cmath>

namespace zv {

FramePacer::FramePacer(double frameRate, int stillFramesBeforeRest)
    : period_(frameRate > 0 ? 1.0 / frameRate : 1.0 / 60.0), stillFramesBeforeRest_(std::max(1, stillFramesBeforeRest)) {}

void FramePacer::FrameDone(bool busy) {
    if (busy) still_ = 0;
    else if (still_ < stillFramesBeforeRest_) ++still_;
}

std::optional<double> FramePacer::CatchUpIn(double due) const {
    // Written as a negation so that NaN gives none too. At 60 frames a second, the wait must be at
    // least 1/30 s.
    if (!Resting() || !(due >= 2 * period_)) return std::nullopt;
    return due - period_;
}

double FramePacer::NextFrameIn(double wakeIn) const {
    if (!Resting()) return period_;
    if (std::isnan(wakeIn)) return period_;
    return std::max(period_, wakeIn);
}

} // namespace zv
