#pragma once
// The vibrator of machines without a motor: each pulse is written to the log and counted, so a
// run shows (and a test can check) what a phone would have felt.
#include "engine/os/IVibrator.h"

namespace zv {

class LogVibrator : public IVibrator {
public:
    void Vibrate(int milliseconds) override;
    int Pulses() const { return pulses_; }
    int TotalMilliseconds() const { return totalMs_; }

private:
    int pulses_ = 0;
    int totalMs_ = 0;
};

} // namespace zv
