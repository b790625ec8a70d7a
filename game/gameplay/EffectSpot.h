#pragma once
// A level's way to the scene's pooled effects: the EffectManager lives in the game scene, out of
// reach of a level's own references, so a level wires its events to this instead.
#include "engine/core/Fields.h"

class EffectSpot : public zv::Component {
public:
    int type = 0; // the EffectManager pool (0: the impact puff)

    // An effect of pool `type` where this object is, or where the given object is.
    void Play();
    void PlayAt(zv::Object* at);

    template <class B>
    static void Reflect(B& t) {
        t.Field("type", &EffectSpot::type).Method("Play", &EffectSpot::Play).Method("PlayAt", &EffectSpot::PlayAt);
    }
};
