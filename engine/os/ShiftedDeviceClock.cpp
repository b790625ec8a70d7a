/*
 * Runs a clock at a fixed distance from another; a jump only recomputes that distance.
 */
#include "engine/os/ShiftedDeviceClock.h"

namespace zv {

ShiftedDeviceClock::ShiftedDeviceClock(std::shared_ptr<const IDeviceClock> inner, DateTime start)
    : inner_(std::move(inner)) {
    offset_ = start - inner_->Now();
}

bool ShiftedDeviceClock::JumpTo(DateTime time) {
    offset_ = time - inner_->Now();
    return true;
}

} // namespace zv
