#include "game/screens/PulseRest.h"

zv::Animator* PulseRest::Target() { return anim ? anim.Get() : GetObject()->GetComponent<zv::Animator>(); }

void PulseRest::OnEnabled() {
    IdleRest::OnEnabled();
    lastTime_ = -1;
}

void PulseRest::OnFrame() {
    zv::Animator* a = Target();
    if (!a) return;
    if (!LeftAlone()) {
        lastTime_ = -1;
        return;
    }
    // Stop where the beat comes round to its start, so the picture does not jump.
    float t = a->NormalizedTime();
    // A beat that started over (a smaller time) is back at its start too.
    if (lastTime_ >= 0 && (t < lastTime_ || CameRound(lastTime_, t))) {
        a->Play(a->CurrentStateName());
        a->speed = 0;
        resting_ = true;
        return;
    }
    lastTime_ = t;
}

void PulseRest::Wake() {
    resting_ = false;
    lastTime_ = -1;
    if (zv::Animator* a = Target()) a->speed = 1;
}
