#pragma once
// When the window runs its next frame. While the screen changes, input comes or a finger is down,
// frames come at the frame rate. Once a frame has presented nothing (the screen has settled), the
// loop rests: it sleeps until the world's next wake (World::NextWake: a timer, a sequence's wait,
// a component's own time) or until an event (input, a window event, a picture or an answer from a
// worker), and with nothing due it sleeps until an event. Headless runs do not pace at all.
#include <limits>
#include <optional>

namespace zv {

class FramePacer {
public:
    static constexpr double kForever = std::numeric_limits<double>::infinity();

    explicit FramePacer(double frameRate = 60, int stillFramesBeforeRest = 1);

    // After each frame: whether it kept the loop busy (it presented something, took input, a
    // finger is down, or a driver such as a script needs every frame).
    void FrameDone(bool busy);
    bool Resting() const { return still_ >= stillFramesBeforeRest_; }
    // Seconds from the start of the last frame until the next one. wakeIn is the world's next wake
    // counted from the start of the last frame (kForever: nothing is due). Busy, one frame period;
    // resting, until the wake but never sooner than a period, or kForever.
    double NextFrameIn(double wakeIn) const;
    // A rest ends with a frame of its own that takes in the time rested (the catch-up), a period
    // before the frame due at `due` (as NextFrameIn gives it) or at once when an event ends the
    // rest first. So the frame that acts, a timer come due or a touch, is an ordinary one, and
    // what it starts (a press, a panel's opening) plays from its start instead of counting the
    // rest into its first step. Seconds from the last frame's start (kForever: only at an event,
    // nothing being due); none while busy or for a rest too short to need one.
    std::optional<double> CatchUpIn(double due) const;
    double Period() const { return period_; }

private:
    double period_;
    int stillFramesBeforeRest_;
    int still_ = 0;
};

} // namespace zv
