#pragma once
// The device clock of a headless run: it starts at a given moment and advances with a count of
// seconds the run supplies (the world's unscaled virtual time), so "24 hours later" or "past
// midnight" comes in the same frame every run and in milliseconds of real time.
#include "engine/os/IDeviceClock.h"

#include <functional>

namespace zv {

class VirtualDeviceClock final : public IDeviceClock {
public:
    // seconds: a count that only goes forward (unscaled seconds since the run started).
    VirtualDeviceClock(DateTime start, std::function<double()> seconds);

    DateTime Now() const override;
    bool JumpTo(DateTime time) override;

private:
    std::function<double()> seconds_;
    DateTime anchor_;
    double anchorSeconds_ = 0;
};

} // namespace zv
