#include "game/screens/AnimHome.h"

#include "engine/core/Random.h"

void AnimHome::OnFrame() {
    if (!anim) return;
    auto& state = anim->AnimationState();
    const std::string& current = state.CurrentName(0);
    if (current == "home" && isHome) {
        isHome = false;
        state.AddAnimation(0, "idle", true, 0);
    } else if (current == "idle" && !isHome) {
        isHome = true;
        state.AddAnimation(0, "home", false, float(zv::Random::Range(4, 7)));
    }
}
