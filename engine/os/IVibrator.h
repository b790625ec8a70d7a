#pragma once
// The device's vibrator. A phone build fills it with the platform's vibrator service; the desktop
// and headless runs have no motor and use LogVibrator.
namespace zv {

class IVibrator {
public:
    virtual ~IVibrator() = default;
    // One pulse of the given length; a length of 0 or less asks for nothing.
    virtual void Vibrate(int milliseconds) = 0;
};

} // namespace zv
