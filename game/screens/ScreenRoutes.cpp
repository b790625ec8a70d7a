/*
 * Moves the player from a level or its closing screens to home, the coin shop or normal mode, and
 * works out which level a mode starts at. The routes drive the singletons in a fixed order: the
 * panel being left is closed or hidden, and the level cleared, before home or the shop opens. A
 * scene without a coin shop sends the player home instead.
 */
#include "game/screens/ScreenRoutes.h"

#include "game/audio/SoundManager.h"
#include "game/flow/Controller.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelManager.h"
#include "game/flow/MyDebug.h"
#include "game/progress/PrefInfo.h"
#include "game/screens/CoinShopPanel.h"
#include "engine/ui/UiRect.h"
#include "game/progress/HeartManager.h"
#include "game/screens/HeartPanel.h"
#include "game/screens/Home.h"
#include "game/screens/Panel.h"
#include "game/services/MasterControl.h"

#include <algorithm>

namespace ScreenRoutes {

void OpenCoinShop(bool plain) {
    CoinShopPanel* shop = CoinShopPanel::Instance();
    if (!shop) {
        MyDebug::LogError("no coin shop in the scene; going home");
        return ShowHome();
    }
    if (plain) shop->Show();
    else shop->SetUp();
}

void EndPanelToHome(Panel& panel) {
    if (auto* gc = GameController::Instance()) gc->Clear();
    panel.Deactive();
    ShowHome();
}

void EndPanelToShop(Panel& panel) {
    if (auto* gc = GameController::Instance()) gc->Clear();
    panel.Deactive();
    OpenCoinShop(true);
}

void ShowHome() {
    if (auto* home = Home::Instance()) {
        home->SetUp();
        home->Show();
    } else {
        MyDebug::LogError("no home screen in the scene");
    }
}

static int TotalLevel(GameMode mode) { return LevelManager::Instance() ? LevelManager::Instance()->GetTotalLevel(mode) : 0; }

int NormalModeLevel() {
    // With 40 levels in the catalogue, 55 unlocked gives 40 and 12 unlocked gives 12.
    return std::min(TotalLevel(GameMode::Mode0), PrefInfo::GetTotalUnlockedLevel(GameMode::Mode0));
}

int ChallengeLevel(GameMode mode) {
    Controller* c = Controller::Instance();
    int cap = c ? c->GetMaxLevel(mode) : TotalLevel(mode);
    // The smallest of the three wins: 7 unlocked, a cap of 5 and 20 levels give 5. Without a
    // Controller the level count stands in for the cap.
    return std::min({PrefInfo::GetTotalUnlockedLevel(mode), cap, TotalLevel(mode)});
}

bool IsChallenge(GameMode mode, const char* who) {
    if (mode == GameMode::Mode1 || mode == GameMode::Mode2 || mode == GameMode::Mode3) return true;
    MyDebug::LogError(std::string(who) + ": " + ModeName(mode) + " is not a challenge mode; ignored");
    return false;
}

bool OpenLivesIfNone() {
    if (HeartManager::CanPlay()) return true;
    if (auto* hearts = HeartPanel::Instance()) hearts->SetUp();
    else MyDebug::LogError("no lives dialog in the scene");
    return false;
}

// Each cut is taken from the stored full height, not the current one, so repeated fittings do not
// add up: base 900 with cut 120 gives 780, and a later cut of 0 gives 900 again. A base of 0 or
// less counts as not recorded yet.
void FitFrame(zv::Object* frame, float& base, float cut) {
    auto* rect = frame ? frame->GetComponent<zv::UiRect>() : nullptr;
    if (!rect) return;
    if (base <= 0) base = rect->sizeDelta.y;
    rect->SetSizeDelta({rect->sizeDelta.x, base - cut});
}

bool UnlockAll() {
    MasterControl* hub = MasterControl::Instance();
    return hub && hub->adsState == AdsState::UnlockAll;
}

void ResultToShop(Panel& screen) {
    if (auto* sound = SoundManager::Instance()) sound->PlaySFX(SFX::clickSFX, 1);
    screen.Close();
    if (auto* hub = MasterControl::Instance()) hub->ShowInterstitialAd();
    if (auto* gc = GameController::Instance()) gc->Clear();
    OpenCoinShop();
}

bool ResultToNormalMode(Panel& screen) {
    // Lives are checked before the screen closes, because a refusal must leave it open with its
    // ways out unused.
    if (!OpenLivesIfNone()) return false;
    screen.Close();
    if (auto* gc = GameController::Instance()) gc->SetUp(NormalModeLevel(), GameMode::Mode0, false, false);
    return true;
}

} // namespace ScreenRoutes
