#pragma once
// The one device clock the game reads. It is the system clock until something sets another;
// setting nullptr goes back to the system clock. Set it at start-up or in tests, not mid-frame
// from another thread.
#include "engine/os/IDeviceClock.h"

#include <memory>

namespace zv {

class DeviceClock {
public:
    static const IDeviceClock& Get();
    static DateTime Now() { return Get().Now(); }
    static void Set(std::shared_ptr<IDeviceClock> clock);
    // Moves the current clock (see IDeviceClock::JumpTo); false when it cannot be moved.
    static bool JumpTo(DateTime time);
};

} // namespace zv
