#pragma once
// Vibration as the player set it: a pulse reaches the device's vibrator only while the
// "Vibration" setting (pause and settings panels) is on. The lucky wheel ticks through it too.
class Vibration {
public:
    static void Vibrate(int milliseconds);
    // Flips the stored setting: 0 when it read 1, 1 for any other value. Returns true when now on.
    static bool Toggle();
    static bool IsOn();
};
