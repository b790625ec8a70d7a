#pragma once
// The game scene's fireworks and its pools of reusable effects. Two firework sets: `fireworks` for
// wins and new challenges, `fireworks2` (with their sound) for results and prizes. Each entry of
// `effects` is an effect template; its pool starts with four hidden copies under the manager and
// grows by one whenever every copy is in use. Callers elsewhere reach the firework calls by name.
#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/render/scene/ParticleSystem.h"
#include "game/gameplay/EffectAbstract.h"

#include <string>
#include <vector>

class EffectManager : public zv::Component {
public:
    static constexpr int kPoolStart = 4;

    static EffectManager* Instance() { return instance_.Get(); }

    std::vector<std::string> effects;                    // template asset paths, one pool each
    std::vector<std::vector<zv::Ref<EffectAbstract>>> list; // the pools, by template
    std::vector<zv::Ref<zv::ParticleSystem>> fireworks, fireworks2;

    void OnCreated() override { instance_ = zv::Ref<EffectManager>(this); }
    void OnFirstFrame() override { Init(); }

    void PlayFireWork();
    void StopFireWork();
    void PlayFireWork2();
    void StopFireWork2();

    // Builds the pools once (before the first frame, or at the first Get if that comes earlier).
    void Init();
    // A free effect of pool `type`, made when all are busy; nullptr (logged) for an unknown type or
    // a template that cannot be copied.
    EffectAbstract* Get(int type);
    // By name: takes one of pool `type` and starts it where it stands.
    void GetAndActive(int type);

    template <class B>
    static void Reflect(B& t) {
        t.Field("effects", &EffectManager::effects)
            .Field("fireworks", &EffectManager::fireworks)
            .Field("fireworks2", &EffectManager::fireworks2)
            .Method("PlayFireWork", &EffectManager::PlayFireWork)
            .Method("StopFireWork", &EffectManager::StopFireWork)
            .Method("PlayFireWork2", &EffectManager::PlayFireWork2)
            .Method("StopFireWork2", &EffectManager::StopFireWork2)
            .Method("Init", &EffectManager::Init)
            .Method("Get", &EffectManager::GetAndActive);
    }

private:
    static inline zv::Ref<EffectManager> instance_;
    bool built_ = false;
    std::vector<bool> broken_; // pools whose template failed once: reported then, not again

    EffectAbstract* AddCopy(int type);
    static void Play(std::vector<zv::Ref<zv::ParticleSystem>>& set);
    static void Stop(std::vector<zv::Ref<zv::ParticleSystem>>& set);
};
