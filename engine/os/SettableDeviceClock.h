#pragma once
// A device clock that stands still until told otherwise; tests and tools set and advance it.
#include "engine/os/IDeviceClock.h"

namespace zv {

class SettableDeviceClock final : public IDeviceClock {
public:
    SettableDeviceClock() = default;
    explicit SettableDeviceClock(DateTime start) : now(start) {}

    DateTime Now() const override { return now; }
    void Set(DateTime time) { now = time; }
    bool JumpTo(DateTime time) override {
        now = time;
        return true;
    }
    void Advance(TimeSpan span) { now = now + span; }
    void AdvanceSeconds(double seconds) { now = now.AddSeconds(seconds); }
    void AdvanceDays(double days) { now = now.AddDays(days); }

private:
    DateTime now;
};

} // namespace zv
