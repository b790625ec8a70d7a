/*
 * Holds the process-wide clock and forwards to it; the system clock is created at first use.
 */
#include "engine/os/DeviceClock.h"

#include "engine/os/SystemDeviceClock.h"

namespace zv {
namespace {
std::shared_ptr<IDeviceClock>& Current() {
    static std::shared_ptr<IDeviceClock> clock = std::make_shared<SystemDeviceClock>();
    return clock;
}
} // namespace

const IDeviceClock& DeviceClock::Get() { return *Current(); }

void DeviceClock::Set(std::shared_ptr<IDeviceClock> clock) {
    // Null is replaced here, so Get and JumpTo always have a clock to dereference.
    Current() = clock ? std::move(clock) : std::make_shared<SystemDeviceClock>();
}

bool DeviceClock::JumpTo(DateTime time) { return Current()->JumpTo(time); }

} // namespace zv
