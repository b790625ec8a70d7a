/*
 * Puts the device vibrator behind a stored setting that is read again on each call, so a toggle
 * applies from the next pulse.
 */
#include "game/screens/Vibration.h"

#include "engine/os/Vibrator.h"
#include "game/progress/PrefKeys.h"

bool Vibration::IsOn() { return PrefKeys::Vibration.IsOn(); }

void Vibration::Vibrate(int milliseconds) {
    if (PrefKeys::Vibration.Get() == 0) return;
    zv::Vibrator::Get().Vibrate(milliseconds);
}

bool Vibration::Toggle() {
    int now = PrefKeys::Vibration.Get() != 1 ? 1 : 0;
    PrefKeys::Vibration.Set(now);
    return now == 1;
}
