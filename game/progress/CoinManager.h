#pragma once
// The wallet's on-screen counters. The counters and their pop effect come with the wallet issue;
// start-up needs the instance and Hide.
#include "engine/core/Fields.h"
#include "engine/core/World.h"

#include <vector>

class CoinManager : public zv::Component {
public:
    static CoinManager* Instance() { return instance_.Get(); }
    std::vector<zv::Ref<zv::Object>> coinPanels, gemPanels, hintPanels;

    void OnCreated() override { instance_ = zv::Ref<CoinManager>(this); }
    // Hides the counters: -1 all of them, otherwise the one of that kind (0 coins, 1 gems, 2 hints).
    void Hide(int kind) {
        auto hide = [](std::vector<zv::Ref<zv::Object>>& v) {
            for (auto& o : v)
                if (o) o->SetActive(false);
        };
        if (kind == -1 || kind == 0) hide(coinPanels);
        if (kind == -1 || kind == 1) hide(gemPanels);
        if (kind == -1 || kind == 2) hide(hintPanels);
    }
    void HideAll() { Hide(-1); }

    template <class B>
    static void Reflect(B& t) {
        t.Field("coinPanels", &CoinManager::coinPanels)
            .Field("gemPanels", &CoinManager::gemPanels)
            .Field("hintPanels", &CoinManager::hintPanels)
            .Method("Hide", &CoinManager::Hide);
    }

private:
    static inline zv::Ref<CoinManager> instance_;
};
