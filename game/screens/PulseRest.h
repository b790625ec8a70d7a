#pragma once
// A looping pulse on the home screen (the daily gift's "a gift is waiting" beat) that, like the
// home character, ends the beat it is in and holds its first pose once nobody has touched the
// screen for restAfter seconds, and beats again at the next touch or when its object comes back.
#include "engine/ui/Animator.h"
#include "game/screens/TouchIdle.h"

class PulseRest : public IdleRest {
public:
    zv::Ref<zv::Animator> anim; // null: the animator on this object

    void OnEnabled() override;
    void OnFrame() override;

    template <class B>
    static void Reflect(B& t) {
        t.template Base<IdleRest>().Field("anim", &PulseRest::anim);
    }

private:
    float lastTime_ = -1; // the animator's normalised time last frame; -1: not watched yet

    zv::Animator* Target();
    void Wake() override;
};
