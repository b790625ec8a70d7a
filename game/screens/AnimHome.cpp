#include "game/screens/AnimHome.h"

#include "engine/core/Random.h"

void AnimHome::OnFrame() {
    if (!anim) return;
    const bool alone = LeftAlone();
    if (resting_) return;

    auto& state = anim->AnimationState();
    const std::string& current = state.CurrentName(0);
    // Left alone long enough: stop where the idle loop comes round to its start, which is its rest
    // pose, so the character does not jump.
    if (current == "idle" && alone) {
        const zv::TrackEntry* e = state.Current(0);
        double length = e->animation->duration;
        if (length > 0 && CameRound(idleTime_ / length, e->time / length)) {
            Rest();
            return;
        }
    }
    idleTime_ = current == "idle" ? state.Current(0)->time : -1;

    if (current == "home" && isHome) {
        isHome = false;
        state.AddAnimation(0, "idle", true, 0);
    } else if (current == "idle" && !isHome) {
        isHome = true;
        state.AddAnimation(0, "home", false, float(zv::Random::Range(4, 7)));
    }
}

// The idle's first pose, held: the queued flourish goes and the state stops advancing.
void AnimHome::Rest() {
    auto& state = anim->AnimationState();
    state.SetAnimation(0, "idle", false);
    state.SetTimeScale(0);
    resting_ = true;
    idleTime_ = -1;
}

void AnimHome::Wake() {
    resting_ = false;
    idleTime_ = -1;
    if (!anim) return;
    auto& state = anim->AnimationState();
    state.SetTimeScale(1);
    state.SetAnimation(0, "home", false);
    isHome = true;
}
