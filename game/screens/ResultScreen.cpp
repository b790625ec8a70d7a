/*
 * Gives the win and lose screens their shared exit guard and the flags that carry a choice past
 * the closing of the panel. A button takes the guard, sets its flag and closes; Deactive then
 * passes to LoadLevel, which calls the hooks a screen can override.
 */
#include "game/screens/ResultScreen.h"

#include "game/audio/SoundManager.h"
#include "game/flow/GameController.h"
#include "game/screens/ScreenRoutes.h"
#include "game/services/MasterControl.h"

void ResultScreen::Click() {
    if (auto* sound = SoundManager::Instance()) sound->PlaySFX(SFX::clickSFX, 1);
}

void ResultScreen::Interstitial() {
    if (auto* hub = MasterControl::Instance()) hub->ShowInterstitialAd();
}

bool ResultScreen::TakeExit() {
    if (!canClick) return false;
    canClick = false;
    return true;
}

void ResultScreen::ToHome() {
    if (!TakeExit()) return;
    Click();
    toHome = true;
    Close();
    Interstitial();
}

void ResultScreen::ToShop() {
    if (TakeExit()) ScreenRoutes::ResultToShop(*this);
}

void ResultScreen::PlayNormalMode() {
    // A refused switch leaves the screen up, so the guard opens again.
    if (TakeExit() && !ScreenRoutes::ResultToNormalMode(*this)) canClick = true;
}

void ResultScreen::LoadLevel() {
    GameController* gc = GameController::Instance();
    if (!gc) return;
    if (next) {
        // Cleared before the call, so that another Deactive set off from inside it cannot load
        // twice.
        next = false;
        GoNext(*gc);
    }
    if (retry) {
        retry = false;
        GoRetry(*gc);
    }
    if (toHome) {
        toHome = false;
        gc->Close();
    }
}

void ResultScreen::GoNext(GameController& gc) { gc.NextLevel(); }

void ResultScreen::GoRetry(GameController& gc) { gc.Retry(); }

void ResultScreen::Deactive() {
    if (next || retry || toHome) LoadLevel();
    Panel::Deactive();
}
