/*
 * Works out the time as an anchor date plus the seconds counted since that anchor was taken.
 * Without a counter, time stands still between jumps.
 */
#include "engine/os/VirtualDeviceClock.h"

namespace zv {

VirtualDeviceClock::VirtualDeviceClock(DateTime start, std::function<double()> seconds)
    : seconds_(std::move(seconds)), anchor_(start), anchorSeconds_(seconds_ ? seconds_() : 0) {}

DateTime VirtualDeviceClock::Now() const {
    double elapsed = seconds_ ? seconds_() - anchorSeconds_ : 0;
    return anchor_.AddSeconds(elapsed);
}

bool VirtualDeviceClock::JumpTo(DateTime time) {
    anchor_ = time;
    // Restart the count too, or the seconds before the jump would be added to the new time.
    anchorSeconds_ = seconds_ ? seconds_() : 0;
    return true;
}

} // namespace zv
