#pragma once
// When the window runs its next frame. While the screen changes, input comes or a finger is down,
// frames come at the frame rate. Once a frame has presented nothing (the screen has settled), the
// loop rests: it sleeps until the world's next wake (World::NextWake: a timer, a sequence's wait,
// a component's own time) or until an event (input, a window event, a picture or an answer from a
// worker), and with nothing due it sleeps until an event. Headless runs do not pace at all.
#include <limits>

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
    double Period() const { return period_; }

private:
    double period_;
    int stillFramesBeforeRest_;
    int still_ = 0;
};

} // namespace zv
