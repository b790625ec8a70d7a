/*
 * Borrows a copy from the EffectManager and starts it at an object's position, falling back to its
 * own object when given none.
 */
#include "game/gameplay/EffectSpot.h"

#include "game/flow/MyDebug.h"
#include "game/gameplay/EffectManager.h"

void EffectSpot::Play() { PlayAt(GetObject()); }

void EffectSpot::PlayAt(zv::Object* at) {
    if (!at) at = GetObject();
    EffectManager* manager = EffectManager::Instance();
    if (!manager) {
        MyDebug::LogWarning("EffectSpot: no EffectManager in the scene", GetObject());
        return;
    }
    if (EffectAbstract* effect = manager->Get(type)) effect->Active(at->Position());
}
