/*
 * Switches two firework sets on and off and lends out pooled effects by index. Init sizes `list`
 * and `broken_` to match `effects`, so one index addresses all three, and AddCopy relies on that
 * sizing. A request goes through Get, which builds the pools if needed, looks for an idle copy and
 * falls back to AddCopy. No call gives a copy back: it counts as free once its isUsing is false.
 */
#include "game/gameplay/EffectManager.h"

#include "engine/core/Assets.h"
#include "game/audio/SoundManager.h"
#include "game/flow/MyDebug.h"

void EffectManager::Play(std::vector<zv::Ref<zv::ParticleSystem>>& set) {
    for (auto& fx : set) {
        if (!fx) continue;
        // Stop switches the whole object off, so it has to be on again before its system plays.
        fx->Obj().SetActive(true);
        fx->Play();
    }
}

void EffectManager::Stop(std::vector<zv::Ref<zv::ParticleSystem>>& set) {
    for (auto& fx : set)
        if (fx) fx->Obj().SetActive(false);
}

void EffectManager::PlayFireWork() { Play(fireworks); }
void EffectManager::StopFireWork() { Stop(fireworks); }
void EffectManager::StopFireWork2() { Stop(fireworks2); }

void EffectManager::PlayFireWork2() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX(SFX::firework, 0.6f, 0);
    else MyDebug::LogWarning("EffectManager: no SoundManager; the fireworks go off silently", GetObject());
    Play(fireworks2);
}

void EffectManager::Init() {
    if (built_) return;
    // Nothing resets this flag, so paths put into `effects` after the first Init get no pool.
    built_ = true;
    list.assign(effects.size(), {});
    broken_.assign(effects.size(), false);
    for (size_t type = 0; type < effects.size(); ++type)
        for (int i = 0; i < kPoolStart && !broken_[type]; ++i) AddCopy(int(type));
}

EffectAbstract* EffectManager::AddCopy(int type) {
    // A failed template stays marked, so later requests return null without loading or logging
    // again.
    if (broken_[size_t(type)]) return nullptr;
    const std::string& path = effects[size_t(type)];
    std::string error;
    const zv::Object* original = zv::Assets::LoadTemplate(path, &error);
    if (!original) {
        MyDebug::LogError("EffectManager: effect template \"" + path + "\" cannot be used: " + error, GetObject());
        broken_[size_t(type)] = true;
        return nullptr;
    }
    zv::Object* copy = zv::Assets::Instantiate(original, GetObject());
    auto* effect = copy ? copy->GetComponent<EffectAbstract>() : nullptr;
    if (!effect) {
        MyDebug::LogError("EffectManager: effect template \"" + path + "\" has no effect component on its root",
                          GetObject());
        // The copy already hangs under the manager, so one without the component is destroyed
        // rather than left there.
        if (copy) GetWorld().Destroy(copy);
        broken_[size_t(type)] = true;
        return nullptr;
    }
    list[size_t(type)].emplace_back(effect);
    effect->Deactive();
    return effect;
}

EffectAbstract* EffectManager::Get(int type) {
    Init();
    if (type < 0 || type >= int(list.size())) {
        MyDebug::LogWarning("EffectManager: no effect pool " + zv::ToText(type) + " (there are " +
                                zv::ToText(int(list.size())) + ")",
                            GetObject());
        return nullptr;
    }
    // Get reserves nothing: the same copy can be returned again until its isUsing turns true. With
    // four copies busy, AddCopy makes a fifth, which stays in the pool.
    for (auto& e : list[size_t(type)])
        if (e && !e->isUsing) return e.Get();
    return AddCopy(type);
}

void EffectManager::GetAndActive(int type) {
    if (EffectAbstract* e = Get(type)) e->Active();
}
