/*
 * Clears the game and opens the shop page, goes back to the home screen on closing, and turns a
 * rewarded video that ends in OnReward into a hint.
 */
#include "game/screens/CoinShopPanel.h"

#include "game/audio/SoundManager.h"
#include "game/flow/GameController.h"
#include "game/flow/MyDebug.h"
#include "game/localization/Localization.h"
#include "game/progress/CoinManager.h"
#include "game/progress/PrefInfo.h"
#include "game/screens/Home.h"
#include "game/screens/ScreenHelpers.h"
#include "game/services/FireBaseManager.h"
#include "game/services/MasterControl.h"
#include "game/services/RewardedVideo.h"

void CoinShopPanel::SetUp() {
    // The skin shop joins later; then it closes here when it is open.
    if (auto* gc = GameController::Instance()) gc->Clear();
    Show();
}

void CoinShopPanel::Close() {
    if (auto* sound = SoundManager::Instance()) sound->PlaySFX(SFX::clickSFX, 1);
    // The page starts closing before home is set up and shown; with no Home in the scene it still
    // closes, with nothing opened in its place.
    Panel::Close();
    if (auto* home = Home::Instance()) {
        home->SetUp();
        home->Show();
    }
}

void CoinShopPanel::WatchAds() {
    if (auto* sound = SoundManager::Instance()) sound->PlaySFX(SFX::clickSFX, 1);
    RewardedVideo::Ask(this, &CoinShopPanel::OnReward, "CoinShopPanel", "REWARDED_SHOP");
}

void CoinShopPanel::OnReward() { ScreenHelpers::GiveHint(true); }
