#pragma once
// The pooled puff of an impact: a short particle burst where something hit, then back to its pool.
// It stays in use for `duration` seconds of game time after each start.
#include "engine/render/scene/ParticleSystem.h"
#include "game/gameplay/EffectAbstract.h"

class ImpactPuff : public EffectAbstract {
public:
    zv::Ref<zv::ParticleSystem> fx; // the burst; the first one on the object or below it if unset
    float duration = 0.6f;

    void OnCreated() override;
    void OnFrame() override;

    using EffectAbstract::Active;
    void Active() override { Active(Obj().Position()); }
    void Active(zv::Object* parent) override;
    void Active(zv::Vec3 pos, zv::Color color) override;
    void Active(zv::Vec3 pos) override;
    void Active(zv::Vec3 pos, zv::Vec3 direction) override;
    bool IsUsing() override { return isUsing; }

    template <class B>
    static void Reflect(B& t) {
        t.template Base<EffectAbstract>().Field("fx", &ImpactPuff::fx).Field("duration", &ImpactPuff::duration);
    }

private:
    double until_ = 0;
};
