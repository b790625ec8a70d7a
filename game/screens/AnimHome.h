#pragma once
// The home character's idle: its "home" flourish once, then "idle", and the flourish again after
// 4 to 6 s of idling, for as long as the player is there. When nobody has touched the screen for
// restAfter seconds the character ends the idle loop it is in and stands still in the loop's rest
// pose, so a home screen left alone stops changing (and the window stops drawing it); the next
// touch, or the screen coming back, wakes it with the flourish.
#include "engine/anim/SkeletonAnimation.h"
#include "game/screens/TouchIdle.h"

class AnimHome : public IdleRest {
public:
    zv::Ref<zv::SkeletonAnimation> anim;
    bool isHome = true;

    void OnFrame() override;

    template <class B>
    static void Reflect(B& t) {
        t.template Base<IdleRest>().Field("anim", &AnimHome::anim);
    }

private:
    double idleTime_ = -1;   // the idle entry's time last frame; -1: not idling

    void Rest();
    void Wake() override;
};
