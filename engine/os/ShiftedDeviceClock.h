#pragma once
// Another clock (the OS clock in the window) moved by a fixed span: what a phone shows after its
// user set the date by hand. It keeps running at the real rate.
#include "engine/os/IDeviceClock.h"

#include <memory>

namespace zv {

class ShiftedDeviceClock final : public IDeviceClock {
public:
    // Reads `start` now and runs on from there with `inner`.
    ShiftedDeviceClock(std::shared_ptr<const IDeviceClock> inner, DateTime start);
    // Moved by a span (none: the inner clock itself, until a jump).
    explicit ShiftedDeviceClock(std::shared_ptr<const IDeviceClock> inner, TimeSpan offset = {})
        : inner_(std::move(inner)), offset_(offset) {}

    DateTime Now() const override { return inner_->Now() + offset_; }
    bool JumpTo(DateTime time) override;
    TimeSpan Offset() const { return offset_; }

private:
    std::shared_ptr<const IDeviceClock> inner_;
    TimeSpan offset_;
};

} // namespace zv
