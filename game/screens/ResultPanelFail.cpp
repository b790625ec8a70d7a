/*
 * Fills in the lost-level screen and carries out its ways out. The buttons take the guard through
 * TakeExit, and a way out that is refused sets canClick again so the screen stays usable. Retry
 * leaves a flag for LoadLevel, while Home, the skips and the retries after a gained life call the
 * game controller right after Close. The video paths end in a callback that may come much later,
 * so it holds a Ref to the panel and checks it first.
 */
#include "game/screens/ResultPanelFail.h"

#include "engine/core/Text.h"
#include "game/audio/SoundManager.h"
#include "game/flow/Controller.h"
#include "game/flow/GameController.h"
#include "game/flow/MyDebug.h"
#include "game/localization/Localization.h"
#include "game/progress/HeartManager.h"
#include "game/progress/PrefInfo.h"
#include "game/screens/BackButtonController.h"
#include "game/screens/HeartPanel.h"
#include "game/screens/ScreenRoutes.h"
#include "game/services/FireBaseManager.h"
#include "game/services/MasterControl.h"

std::string ResultPanelFail::PaddedTitle(const std::string& word, int n) { return word + " " + zv::Pad(n, 3); }

void ResultPanelFail::SetUp(int lostLevel) {
    level = lostLevel;
    canClick = true;
    next = retry = toHome = false;
    lifeRetryPending_ = false;
    // The cleared flag already stops a leftover call, unless a new video sets it again before that
    // call is due; cancelling covers this case too.
    CancelInvoke("RetryNoHeart");
    GameController* gc = GameController::Instance();
    if (gc) gc->canTap = false;
    const bool mode0 = !gc || gc->currentMode == GameMode::Mode0;
    const std::string word = Localization::GetEntry(levelText.Get(), "/Common/LevelText", "LEVEL").Content;
    if (levelText) {
        // Outside Mode0 the mode's name and the plain number stand in its place.
        levelText->GetObject()->SetActive(mode0);
        // In Mode0 the number comes from the controller; without one, or in another mode, it is
        // the level passed in.
        levelText->SetText(PaddedTitle(word, mode0 && gc ? gc->currentLevel : level));
    }
    if (challengeLevelText) {
        challengeLevelText->GetObject()->SetActive(!mode0);
        challengeLevelText->SetText(word + " " + std::to_string(level));
    }
    if (modeLevelText) {
        modeLevelText->GetObject()->SetActive(!mode0);
        if (gc) {
            modeLevelText->SetFont(Localization::GetFont("DejaVuSans-Bold"));
            // Indexed by the mode's numeric value, so the names must stay in the order of
            // GameMode, with an entry for each mode.
            modeLevelText->SetText(Controller::MODE_NAMES[size_t(gc->currentMode)]);
        }
    }
    if (normalModeButton) normalModeButton->SetActive(!mode0);
    ScreenRoutes::FitFrame(frame.Get(), frameHeight_, mode0 ? modeRowRoom : 0.0f);
    // Opens without the opening sound: the lose clip is playing.
    Active();
}

// The base guard is asked first. While a watched life waits for its retry the guard is shut, so a
// tap in that time is refused here and leaves the pending retry alone.
bool ResultPanelFail::TakeExit() {
    if (!ResultScreen::TakeExit()) return false;
    lifeRetryPending_ = false;
    return true;
}

void ResultPanelFail::OnBack() {
    if (PrefInfo::GetHeart() > 0) return Retry();
    // No life: the lives dialog over the screen, which goes back on the stack under it so the
    // back key reaches it again once the dialog has closed.
    if (auto* back = BackButtonController::Instance()) back->Register(this, false);
    ScreenRoutes::OpenLivesIfNone();
}

void ResultPanelFail::Retry() {
    if (!TakeExit()) return;
    Click();
    // False means there is no life to play with and the screen stays. The guard was taken above,
    // so it has to open again or the buttons would stay dead.
    if (!ScreenRoutes::OpenLivesIfNone()) {
        canClick = true;
        return;
    }
    retry = true;
    Close();
}

// Does not go through TakeExit but sets canClick itself, so it works whether the guard was open or
// shut when the life arrived.
void ResultPanelFail::UpdateButton() {
    if (!HeartManager::CanPlay()) {
        canClick = true;
        ScreenRoutes::OpenLivesIfNone();
        return;
    }
    canClick = false;
    Close();
    if (auto* gc = GameController::Instance()) gc->Retry();
}

void ResultPanelFail::WatchAd() {
    if (!TakeExit()) return;
    MasterControl* hub = MasterControl::Instance();
    if (!hub) {
        canClick = true;
        return MyDebug::LogError("ResultPanelFail: no MasterControl");
    }
    // The guard stays shut while the video runs and opens again only if it fails; after a success
    // the delayed retry is the way out.
    hub->ShowRewardedAd([self = zv::Ref<ResultPanelFail>(this)](bool ok) {
        if (!self) return;
        if (!ok) {
            self->canClick = true;
            return;
        }
        {
            // The braces end this object's life as soon as the heart is stored, before the retry
            // is scheduled.
            PrefOutcome reward;
            if (auto* hearts = HeartManager::Instance()) hearts->AddHeart(1);
            else PrefInfo::SetHeart(PrefInfo::GetHeart() + 1);
        }
        self->lifeRetryPending_ = true;
        self->Invoke("RetryNoHeart", 0.6f);
        FireBaseManager::LogEvent("REWARDAD_ENDGAMEMORELIVE");
    });
}

void ResultPanelFail::RetryNoHeart() {
    // Only while the screen is still up and nothing else has been chosen since the video.
    if (!lifeRetryPending_ || !IsOpen()) return;
    lifeRetryPending_ = false;
    Close();
    if (auto* gc = GameController::Instance()) gc->Retry();
}

// Callers must have taken the guard already; this only opens it again when no video could be
// completed. The events are moved into the callback because the caller's list is gone by the time
// it runs.
void ResultPanelFail::SkipForVideo(std::vector<std::string> events) {
    MasterControl* hub = MasterControl::Instance();
    if (!hub) {
        canClick = true;
        return MyDebug::LogError("ResultPanelFail: no MasterControl");
    }
    hub->ShowRewardedAd([self = zv::Ref<ResultPanelFail>(this), events = std::move(events)](bool ok) {
        if (!self) return;
        if (!ok) {
            self->canClick = true;
            return;
        }
        self->Close();
        if (auto* gc = GameController::Instance()) gc->QuickSkip();
        for (const std::string& e : events) FireBaseManager::LogEvent(e);
    });
}

void ResultPanelFail::FreeGift() {
    if (!TakeExit()) return;
    std::string lv = FireBaseManager::GetLevel(level);
    SkipForVideo({"REWARDED_SKIP_" + lv, "REWARDED_SKIP_ENDGAME_" + lv});
}

void ResultPanelFail::Skip() {
    if (!TakeExit()) return;
    Click();
    GameController* gc = GameController::Instance();
    // UnlockAll builds skip without a video, and none of the skip events are sent.
    if (ScreenRoutes::UnlockAll()) {
        Close();
        if (gc) gc->QuickSkip();
        return;
    }
    std::string lv = FireBaseManager::GetLevel(level);
    std::string mode = gc ? ModeName(gc->currentMode) : "Mode0";
    SkipForVideo({"REWARDAD_SKIP_" + lv, "REWARDAD_SKIP_MODE_" + mode + "_LV_" + lv});
}

// Unlike ToHome in the base, this plays no click, shows no interstitial and closes the level at
// once instead of leaving toHome for LoadLevel.
void ResultPanelFail::Home() {
    if (!TakeExit()) return;
    Close();
    if (auto* gc = GameController::Instance()) gc->Close();
}

void ResultPanelFail::GoRetry(GameController& gc) { gc.RetryFail(); }
