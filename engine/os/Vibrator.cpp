/*
 * Holds the one shared vibrator, made as a LogVibrator on first use; Set replaces it, and a
 * reference from Get may not outlive that.
 */
#include "engine/os/Vibrator.h"

#include "engine/os/LogVibrator.h"

namespace zv {

namespace {
std::shared_ptr<IVibrator>& Current() {
    static std::shared_ptr<IVibrator> current = std::make_shared<LogVibrator>();
    return current;
}
} // namespace

IVibrator& Vibrator::Get() { return *Current(); }

void Vibrator::Set(std::shared_ptr<IVibrator> vibrator) {
    Current() = vibrator ? std::move(vibrator) : std::make_shared<LogVibrator>();
}

} // namespace zv
