#pragma once
// How long the player has left the screen alone: unscaled seconds since the last touch or back
// key, for the home screen's decorations that come to rest when nobody is there.
#include "engine/core/Fields.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <cmath>

struct TouchIdle {
    double seconds = 0;

    // Once a frame; true when the player touched the screen this frame.
    bool Tick() {
        if (zv::Input::TouchCount() > 0 || zv::Input::BackKeyDown()) {
            seconds = 0;
            return true;
        }
        seconds += zv::Time::UnscaledDeltaTime();
        return false;
    }
    void Reset() { seconds = 0; }
};

// A looping home-screen decoration that comes to rest once nobody has touched the screen for
// restAfter seconds, at the point where its loop comes round (so the picture does not jump), and
// wakes at the next touch or when its object comes back. A decoration says how it rests and how it
// wakes; Wake() clears resting_.
class IdleRest : public zv::Component {
public:
    // Seconds without a touch before the decoration comes to rest; 0 keeps it moving for ever.
    float restAfter = 8;

    void OnEnabled() override {
        idle_.Reset();
        if (resting_) Wake();
    }
    bool IsResting() const { return resting_; }

    template <class B>
    static void Reflect(B& t) {
        t.Field("restAfter", &IdleRest::restAfter);
    }

protected:
    bool resting_ = false;

    virtual void Wake() = 0;
    // Once a frame, first: a touch wakes a resting decoration. True when it is awake and has been
    // left alone long enough to rest.
    bool LeftAlone() {
        if (idle_.Tick() && resting_) Wake();
        return !resting_ && restAfter > 0 && idle_.seconds >= restAfter;
    }
    // Whether a loop watched at `before` and now at `now` (both counted in loops) has come round
    // to a loop's start in between; a `before` below 0 means not watched yet.
    static bool CameRound(double before, double now) { return before >= 0 && std::floor(now) > std::floor(before); }

private:
    TouchIdle idle_;
};
