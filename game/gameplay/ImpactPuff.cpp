#include "game/gameplay/ImpactPuff.h"

#include "engine/core/Time.h"
#include "game/flow/MyDebug.h"

void ImpactPuff::OnCreated() {
    if (!fx) fx = zv::Ref<zv::ParticleSystem>(Obj().GetComponentInChildren<zv::ParticleSystem>(true));
    if (!fx) MyDebug::LogWarning("ImpactPuff: no ParticleSystem to burst", GetObject());
}

void ImpactPuff::Active(zv::Object* parent) {
    if (parent) Active(parent->Position());
    else Active();
}

void ImpactPuff::Active(zv::Vec3 pos, zv::Color color) {
    if (fx) {
        fx->startColor = color;
        fx->endColor = {color.r, color.g, color.b, 0};
    }
    Active(pos);
}

void ImpactPuff::Active(zv::Vec3 pos, zv::Vec3 direction) {
    Obj().SetUp(direction.xy());
    Active(pos);
}

void ImpactPuff::Active(zv::Vec3 pos) {
    Obj().SetPosition(pos);
    Obj().SetActive(true);
    isUsing = true;
    until_ = zv::Time::SinceStart() + duration;
    if (fx) fx->Play();
}

// Timed on the clock rather than by a sequence: a puff hidden with the whole manager (the
// screenshot) would lose its sequence and never come back to the pool.
void ImpactPuff::OnFrame() {
    if (isUsing && zv::Time::SinceStart() >= until_) Deactive();
}
