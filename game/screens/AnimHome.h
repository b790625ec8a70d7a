#pragma once
// The home character's idle: its "home" flourish once, then "idle", and the flourish again after
// 4 to 6 s of idling, for ever.
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Fields.h"
#include "engine/core/World.h"

class AnimHome : public zv::Component {
public:
    zv::Ref<zv::SkeletonAnimation> anim;
    bool isHome = true;

    void OnFrame() override;

    template <class B>
    static void Reflect(B& t) {
        t.Field("anim", &AnimHome::anim);
    }
};
