#pragma once
// The wallet: the one owner of the live coin, gem and hint balances during a run. It loads them from
// the player record before its first frame; afterwards every change goes through it, is written
// back at once and refreshes every counter of its kind. Nothing else writes "Coin", "Gem" or "Hint"
// after start (the UnlockAll grant runs before the wallet loads).
#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "game/progress/CoinPanel.h"

#include <vector>

class CoinManager : public zv::Component {
public:
    static CoinManager* Instance() { return instance_.Get(); }

    int currentCoin = 0, currentGem = 0, currentHint = 0;
    std::vector<zv::Ref<CoinPanel>> coinPanels, gemPanels, hintPanels;

    void OnCreated() override { instance_ = zv::Ref<CoinManager>(this); }
    void OnFirstFrame() override;

    // A signed amount: negative spends. The wallet itself does not forbid a negative balance.
    void AddCoin(int amount);
    void AddGem(int amount);
    void AddHint(int amount);
    void UpdateCoin(int coin);
    void UpdateGem(int gem);
    void UpdateHint(int hint);
    int GetCoin();
    int GetGem();
    int GetHint();
    // Writes each balance into every counter of its kind; each shown counter pops.
    void UpdateText();

    // Coin counter `index`, or every coin counter with -1.
    void Hide(int index);
    // Does nothing: hidden coin counters come back only with their screen.
    void Show(int index) { (void)index; }
    // -1: every gem counter; otherwise only gem counter `index`, the others hidden.
    void ShowGem(int index);
    // Gem counter `index`, or every one with -1.
    void HideGem(int index);

    // Pays coins through the wallet when there is one, else straight into the record (a scene or
    // a test without counters).
    static void Pay(int coins);

    template <class B>
    static void Reflect(B& t) {
        t.Field("coinPanels", &CoinManager::coinPanels)
            .Field("gemPanels", &CoinManager::gemPanels)
            .Field("hintPanels", &CoinManager::hintPanels)
            .Method("AddCoin", &CoinManager::AddCoin)
            .Method("AddGem", &CoinManager::AddGem)
            .Method("AddHint", &CoinManager::AddHint)
            .Method("UpdateText", &CoinManager::UpdateText)
            .Method("Hide", &CoinManager::Hide)
            .Method("Show", &CoinManager::Show)
            .Method("ShowGem", &CoinManager::ShowGem)
            .Method("HideGem", &CoinManager::HideGem);
    }

private:
    static inline zv::Ref<CoinManager> instance_;
    bool loaded_ = false;
    // Balances are read from the record once, at the first of: the first frame, the first use.
    void Load();
};
