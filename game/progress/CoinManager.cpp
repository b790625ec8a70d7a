/*
 * Keeps the three balances in memory in step with the player record and the on-screen counters.
 * The Add methods compute a clamped total and hand it to the matching Update method, which stores
 * it, redraws the counters and writes the record. Those methods and the getters call Load first,
 * so they work even before the first frame.
 */
#include "game/progress/CoinManager.h"

#include "game/flow/MyDebug.h"
#include "game/progress/PrefInfo.h"

#include <climits>
#include <string>

void CoinManager::OnFirstFrame() {
    instance_ = zv::Ref<CoinManager>(this);
    Load();
}

void CoinManager::Load() {
    if (loaded_) return;
    loaded_ = true;
    currentCoin = PrefInfo::GetCoin();
    currentGem = PrefInfo::GetGem();
    currentHint = PrefInfo::TotalHint();
    UpdateText();
}

namespace {
// A balance plus a grant, kept at the int range rather than wrapping (logged when it reaches it).
int Saturated(const char* what, int balance, int amount) {
    // Added in 64 bits, since int overflow is undefined: 2147483647 + 1 gives 2147483648 here and
    // is kept at 2147483647.
    long long sum = (long long)balance + amount;
    if (sum >= INT_MIN && sum <= INT_MAX) return int(sum);
    MyDebug::LogWarning(std::string("wallet: ") + what + " would pass the int range; kept at its limit");
    return sum < 0 ? INT_MIN : INT_MAX;
}
} // namespace

void CoinManager::AddCoin(int amount) {
    // Needed although UpdateCoin loads too: the sum is computed before that call, and an unloaded
    // balance would count as 0.
    Load();
    UpdateCoin(Saturated("coins", currentCoin, amount));
}
void CoinManager::AddGem(int amount) {
    Load();
    UpdateGem(Saturated("gems", currentGem, amount));
}
void CoinManager::AddHint(int amount) {
    Load();
    UpdateHint(Saturated("hints", currentHint, amount));
}

void CoinManager::UpdateCoin(int coin) {
    // Loading after the assignment would overwrite the new balance with the recorded one.
    Load();
    currentCoin = coin;
    UpdateText();
    PrefInfo::SetCoin(coin);
}
void CoinManager::UpdateGem(int gem) {
    Load();
    currentGem = gem;
    UpdateText();
    PrefInfo::SetGem(gem);
}
void CoinManager::UpdateHint(int hint) {
    Load();
    currentHint = hint;
    UpdateText();
    PrefInfo::SetHint(hint);
}

int CoinManager::GetCoin() {
    Load();
    return currentCoin;
}
int CoinManager::GetGem() {
    Load();
    return currentGem;
}
int CoinManager::GetHint() {
    Load();
    return currentHint;
}

void CoinManager::UpdateText() {
    auto write = [](std::vector<zv::Ref<CoinPanel>>& panels, int value) {
        // Empty references in the list are skipped.
        for (auto& p : panels)
            if (p) p->UpdateData(std::to_string(value));
    };
    write(coinPanels, currentCoin);
    write(gemPanels, currentGem);
    write(hintPanels, currentHint);
}

namespace {
// An index outside the list, other than -1, hides nothing.
void HideOneOrAll(std::vector<zv::Ref<CoinPanel>>& panels, int index) {
    for (int i = 0; i < int(panels.size()); ++i)
        if (panels[size_t(i)] && (index == -1 || index == i)) panels[size_t(i)]->Hide();
}
} // namespace

void CoinManager::Hide(int index) { HideOneOrAll(coinPanels, index); }

void CoinManager::HideGem(int index) { HideOneOrAll(gemPanels, index); }

void CoinManager::ShowGem(int index) {
    for (int i = 0; i < int(gemPanels.size()); ++i) {
        auto& p = gemPanels[size_t(i)];
        if (!p) continue;
        // With three counters, index 1 shows the middle one and hides the other two.
        if (index == -1 || index == i) p->Show();
        else p->Hide();
    }
}

void CoinManager::Pay(int coins) {
    if (auto* wallet = Instance()) wallet->AddCoin(coins);
    else PrefInfo::AddCoin(coins);
}
