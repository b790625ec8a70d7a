#pragma once
// A reusable effect object kept in one of the EffectManager's pools. Whoever takes one from the pool
// starts it with one of the Active forms; it marks itself in use until it is done, then Deactive
// puts it back (its object hidden, free for the next Get).
#include "engine/core/Fields.h"
#include "engine/render/scene/SpriteRenderer.h"

class EffectAbstract : public zv::Component {
public:
    bool isUsing = false;

    // These three do nothing unless an effect has a use for them.
    virtual void Active() {}
    virtual void Active(zv::Object* /*parent*/) {}
    virtual void Active(zv::SpriteRenderer* /*sr*/) {}
    virtual void Active(zv::Vec3 pos, zv::Color color) = 0;
    virtual void Active(zv::Vec3 pos) = 0;
    virtual void Active(zv::Vec3 pos, zv::Vec3 direction) = 0;
    virtual bool IsUsing() = 0;
    virtual void Deactive();

    template <class B>
    static void Reflect(B& t) {
        t.Field("isUsing", &EffectAbstract::isUsing)
            .Method("Active", static_cast<void (EffectAbstract::*)()>(&EffectAbstract::Active))
            .Method("Deactive", &EffectAbstract::Deactive);
    }
};
