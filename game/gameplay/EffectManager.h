#pragma once
// Fireworks and pooled level effects. The pools and firework sets come with the effects issue;
// start-up only needs the one instance and its scene object.
#include "engine/core/Fields.h"
#include "engine/core/World.h"

class EffectManager : public zv::Component {
public:
    static EffectManager* Instance() { return instance_.Get(); }
    void OnCreated() override { instance_ = zv::Ref<EffectManager>(this); }
    template <class B>
    static void Reflect(B&) {}

private:
    static inline zv::Ref<EffectManager> instance_;
};
