#pragma once
// The home character's idle: its "home" flourish once, then "idle", and the flourish again after
// 4 to 6 s of idling, for as long as the player is there. When nobody has touched the screen for
// restAfter seconds the character ends the idle loop it is in and stands still in the loop's rest
// pose, so a home screen left alone stops changing (and the window stops drawing it); the next
// touch, or the screen coming back, wakes it with the flourish.
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "game/screens/TouchIdle.h"

class AnimHome : public zv::Component {
public:
    zv::Ref<zv::SkeletonAnimation> anim;
    bool isHome = true;
    // Seconds without a touch before the character comes to rest; 0 keeps it moving for ever.
    float restAfter = 8;

    void OnEnabled() override;
    void OnFrame() override;
    bool IsResting() const { return resting_; }

    template <class B>
    static void Reflect(B& t) {
        t.Field("anim", &AnimHome::anim).Field("restAfter", &AnimHome::restAfter);
    }

private:
    TouchIdle idle_;
    double idleTime_ = -1;   // the idle entry's time last frame; -1: not idling
    bool resting_ = false;

    void Rest();
    void Wake();
};
