#include "game/screens/PulseRest.h"

#include <cmath>

zv::Animator* PulseRest::Target() { return anim ? anim.Get() : GetObject()->GetComponent<zv::Animator>(); }

void PulseRest::OnEnabled() {
    idle_.Reset();
    if (resting_) Wake();
    lastTime_ = -1;
}

void PulseRest::OnFrame() {
    zv::Animator* a = Target();
    if (!a) return;
    if (idle_.Tick() && resting_) Wake();
    if (resting_ || restAfter <= 0 || idle_.seconds < restAfter) {
        lastTime_ = -1;
        return;
    }
    // Stop where the beat comes round to its start, so the picture does not jump.
    float t = a->NormalizedTime();
    if (lastTime_ >= 0 && (t < lastTime_ || std::floor(t) > std::floor(lastTime_))) {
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
