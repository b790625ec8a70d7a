#pragma once
// The device's local wall clock. Everything that reasons about calendar days (lives, gifts,
// wheel spins) asks this, so tests and tools can put the device anywhere in time.
#include "engine/os/DateTime.h"

namespace zv {

class IDeviceClock {
public:
    virtual ~IDeviceClock() = default;
    virtual DateTime Now() const = 0;
    // Puts the clock at `time` from now on, as a user changing the phone's clock does (forward or
    // back). False for a clock that cannot be moved (the OS clock itself).
    virtual bool JumpTo(DateTime /*time*/) { return false; }
};

} // namespace zv
