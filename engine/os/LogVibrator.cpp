/*
 * Stands in for a motor by counting and logging pulses; lengths of 0 or less leave both totals
 * unchanged.
 */
#include "engine/os/LogVibrator.h"

#include "engine/core/Log.h"

#include <string>

namespace zv {

void LogVibrator::Vibrate(int milliseconds) {
    if (milliseconds <= 0) return;
    ++pulses_;
    totalMs_ += milliseconds;
    Log::Info("vibrate " + std::to_string(milliseconds) + " ms (no vibrator on this device)");
}

} // namespace zv
