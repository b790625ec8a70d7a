#include "game/screens/OverHintPanel.h"

#include "game/audio/SoundManager.h"
#include "game/flow/GameController.h"
#include "game/flow/MyDebug.h"
#include "game/progress/PrefKeys.h"
#include "game/services/FireBaseManager.h"
#include "game/services/MasterControl.h"

void OverHintPanel::SetUp(bool back) {
    zv::Time::SetTimeScale(0);
    overrideBack = back;
    Show();
    if (auto* gc = GameController::Instance()) gc->canTap = false;
}

void OverHintPanel::Grant(bool fromVideo) {
    GameController* gc = GameController::Instance();
    if (!gc) return;
    PrefKeys::HintPaid(gc->currentMode, gc->currentLevel).Set(1);
    // Hidden at once, without the close clip: the hint dialog opens next and must not be hidden
    // by this one's clip ending.
    Deactive();
    if (gc->levelManager && gc->levelManager->selectedLevelMap) gc->levelManager->selectedLevelMap->ShowHint();
    if (fromVideo) FireBaseManager::LogEvent("REWARDAD_SKIP_" + FireBaseManager::GetLevel(gc->currentLevel));
}

void OverHintPanel::WatchAds() {
    if (auto* sound = SoundManager::Instance()) sound->PlaySFX(SFX::clickSFX, 1);
    MasterControl* hub = MasterControl::Instance();
    if (hub && hub->adsState == AdsState::UnlockAll) return Grant(false);
    if (!hub) return MyDebug::LogError("OverHintPanel: no MasterControl");
    hub->ShowRewardedAd([self = zv::Ref<OverHintPanel>(this)](bool ok) {
        // A failed video leaves the dialog open.
        if (ok && self && self->GetObject()->ActiveInHierarchy()) self->Grant(true);
    });
}
