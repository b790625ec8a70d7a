#pragma once
// The real local time, as the OS reports it (its time zone and daylight saving applied).
#include "engine/os/IDeviceClock.h"

namespace zv {

class SystemDeviceClock final : public IDeviceClock {
public:
    DateTime Now() const override;
};

} // namespace zv
