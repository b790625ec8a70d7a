#pragma once
// How long the player has left the screen alone: unscaled seconds since the last touch or back
// key, for the home screen's decorations that come to rest when nobody is there.
#include "engine/core/Input.h"
#include "engine/core/Time.h"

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
