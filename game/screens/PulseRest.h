#pragma once
// A looping pulse on the home screen (the daily gift's "a gift is waiting" beat) that, like the
// home character, ends the beat it is in and holds its first pose once nobody has touched the
// screen for restAfter seconds, and beats again at the next touch or when its object comes back.
#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/ui/Animator.h"
#include "game/screens/TouchIdle.h"

class PulseRest : public zv::Component {
public:
    zv::Ref<zv::Animator> anim; // null: the animator on this object
    float restAfter = 8;        // 0: never rests

    void OnEnabled() override;
    void OnFrame() override;
    bool IsResting() const { return resting_; }

    template <class B>
    static void Reflect(B& t) {
        t.Field("anim", &PulseRest::anim).Field("restAfter", &PulseRest::restAfter);
    }

private:
    TouchIdle idle_;
    float lastTime_ = -1; // the animator's normalised time last frame; -1: not watched yet
    bool resting_ = false;

    zv::Animator* Target();
    void Wake();
};
