/*
 * Runs one level's HUD. SetUp resets the hint presses and the timer, refills the labels and ends
 * any result sequence left running. Hint and Skip act on the selected level map: directly when
 * everything is unlocked, otherwise Hint uses up an owned hint unless this level's is already
 * paid, and Skip waits for a rewarded video. ShowResult and ShowResultFail each start a sequence
 * that waits, then swaps the HUD for a result screen.
 */
#include "game/screens/GameUI.h"

#include "game/audio/SoundManager.h"
#include "game/flow/GameController.h"
#include "game/flow/MyDebug.h"
#include "game/flow/ZavuzAradLevelMap.h"
#include "game/gameplay/EffectManager.h"
#include "game/localization/Localization.h"
#include "game/progress/CoinManager.h"
#include "game/progress/PrefInfo.h"
#include "game/progress/PrefKeys.h"
#include "game/screens/OverHintPanel.h"
#include "game/screens/PausePanel.h"
#include "game/screens/ResultPanel.h"
#include "game/screens/ResultPanelFail.h"
#include "game/screens/SettingPanel.h"
#include "game/services/FireBaseManager.h"
#include "game/services/MasterControl.h"

namespace {
// Without a MasterControl nothing counts as unlocked, so the paid paths apply.
bool UnlockAll() {
    MasterControl* hub = MasterControl::Instance();
    return hub && hub->adsState == AdsState::UnlockAll;
}
// Goes through the wallet when there is one; otherwise PrefInfo is changed directly, so a hint is
// still taken.
void AddHint(int delta) {
    if (auto* wallet = CoinManager::Instance()) wallet->AddHint(delta);
    else PrefInfo::AddHint(delta);
}
std::string ModeLv(const GameController& gc) {
    return ModeName(gc.currentMode) + "_LV_" + FireBaseManager::GetLevel(gc.currentLevel);
}
} // namespace

void GameUI::OnDestroyed() { Localization::RemoveOnSwitchLanguageDelegate(languageListener_); }

// Null when the game, its level manager or the selected map is absent, so callers test the result.
LevelMap* GameUI::SelectedMap() {
    GameController* gc = GameController::Instance();
    return gc && gc->levelManager ? gc->levelManager->selectedLevelMap.Get() : nullptr;
}

void GameUI::SetLevelTitle(int level) {
    if (!challengeLevelText) return MyDebug::LogError("NULL");
    challengeLevelText->SetFont(Localization::CurrentDefaultFont());
    // Where the entry's text is "LEVEL", level 12 reads "LEVEL 12".
    challengeLevelText->SetText(Localization::GetEntry(challengeLevelText.Get(), "/Common/LevelText", "LEVEL").Content + " " +
                                std::to_string(level));
}

void GameUI::SetUp(int level, GameMode /*mode*/) {
    totalClickHint = 0;
    currentTime = 0;
    canShowHintAnim = false;
    CheckAd();
    SetLevelTitle(level);
    if (HintText) HintText->SetFont(Localization::CurrentDefaultFont());
    UpdateHint();
    if (hintButton) {
        auto* quiz = dynamic_cast<ZavuzAradLevelMap*>(SelectedMap());
        // The cast gives null for no map or another kind of map, and the button then stays; only a
        // ZavuzAradLevelMap with NoHint hides it.
        hintButton->SetActive(!quiz || quiz->hintType != HintType::NoHint);
    }
    // SetUp can run many times on the same HUD; the kept id stops each run from adding another
    // listener.
    if (languageListener_ == 0)
        languageListener_ = Localization::AddOnSwitchLanguageDelegate([ref = zv::Ref<GameUI>(this)] {
            if (ref) ref->OnLanguageChanged();
        });
    Show();
    currentTime = 0;
    // A result sequence left from the previous level must not open its screen over this one.
    StopAllSequences();
}

void GameUI::UpdateHint() {
    if (!HintText) return MyDebug::LogError("NULL");
    int hints = PrefInfo::TotalHint();
    HintText->SetText(std::to_string(hints));
    // 0 hints picks element 0, 3 hints pick element 1. A list too short for the index leaves its
    // image as it was.
    size_t look = hints != 0 ? 1 : 0;
    if (hintImage && look < hintSprite.size()) hintImage->SetSprite(hintSprite[look]);
    if (hintImage2 && look < hintSprite2.size()) hintImage2->SetSprite(hintSprite2[look]);
    HintText->GetObject()->SetActive(hints != 0);
}

void GameUI::CheckAd() {
    if (adsBtnObj) adsBtnObj->SetActive(PrefInfo::IsUsingAd());
}

void GameUI::OnLanguageChanged() {
    // The HUD keeps no level number of its own, so the title is rebuilt from the game's current
    // one.
    if (auto* gc = GameController::Instance()) SetLevelTitle(gc->currentLevel);
}

void GameUI::OnFrame() {
    // Counts game time up to timeToPlayHintAnim and then stays there. With 15 s, a press at 5 s
    // without paying takes effect at 15 s, while a first press at 20 s does so on the next frame.
    if (currentTime < timeToPlayHintAnim) {
        currentTime += zv::Time::DeltaTime();
        return;
    }
    if (hintButton && hintButton->ActiveInHierarchy() && !canShowHintAnim && totalClickHint != 0) {
        // Makes this happen once; a new SetUp or a newly paid hint arms it again.
        canShowHintAnim = true;
        ShowHintAnim();
    }
}

void GameUI::ShowHintAnim() {
    if (gameUIAnim) gameUIAnim->SetEnabled(false);
}

void GameUI::ShowMapHint() {
    if (LevelMap* map = SelectedMap()) map->ShowHint();
    else MyDebug::LogError("GameUI.Hint: no level map to show a hint for");
}

void GameUI::Hint() {
    GameController* gc = GameController::Instance();
    if (!gc) return;
    totalClickHint += 1;
    if (UnlockAll()) return ShowMapHint();
    FlagPref paid = PrefKeys::HintPaid(gc->currentMode, gc->currentLevel);
    // The mark is kept per mode and level: owning 3 hints, the first press leaves 2 and a second
    // press on the same level still leaves 2.
    if (paid.Get() == 1) {
        MyDebug::Log("Show Hint");
        return ShowMapHint();
    }
    if (PrefInfo::TotalHint() <= 0) {
        if (auto* panel = OverHintPanel::Instance()) panel->SetUp(false);
        else MyDebug::LogError("GameUI.Hint: no OverHintPanel in the scene");
        return;
    }
    if (gameUIAnim) gameUIAnim->SetEnabled(true);
    // A newly paid hint restarts the wait, so the animator just switched on runs for another full
    // timeToPlayHintAnim.
    currentTime = 0;
    canShowHintAnim = false;
    {
        PrefOutcome purchase; // the hint paid and the hint marked paid, together
        AddHint(-1);
        paid.Set(1);
    }
    ShowMapHint();
    FireBaseManager::LogEvent("REWARDED_HINT_" + FireBaseManager::GetLevel(gc->currentLevel));
    FireBaseManager::LogEvent("REWARDED_HINT_MODE_" + ModeLv(*gc));
}

void GameUI::Skip() {
    if (auto* sound = SoundManager::Instance()) sound->PlaySFX(SFX::clickSFX, 1);
    if (UnlockAll()) {
        if (LevelMap* map = SelectedMap()) map->SkipFinish();
        return;
    }
    MasterControl* hub = MasterControl::Instance();
    if (!hub) return MyDebug::LogError("GameUI.Skip: no MasterControl");
    // The answer may come much later, so the HUD is held by a Ref and tested first, and the game
    // and map are looked up anew instead of captured.
    hub->ShowRewardedAd([self = zv::Ref<GameUI>(this)](bool ok) {
        if (!ok || !self) return;
        GameController* gc = GameController::Instance();
        LevelMap* map = SelectedMap();
        // The video may end after the player has left the level: nothing to skip then.
        if (!gc || !map || !gc->isPlaying || map->isFinished) return;
        map->SkipFinish();
        FireBaseManager::LogEvent("ADS_REWARD_SKIP_" + FireBaseManager::GetLevel(gc->currentLevel));
        FireBaseManager::LogEvent("ADS_REWARD_SKIP_MODE_" + ModeLv(*gc));
    });
}

void GameUI::Retry() {
    LevelMap* map = SelectedMap();
    GameController* gc = GameController::Instance();
    // A finished map ignores the button, so a press during the wait before the result screen
    // cannot restart the level.
    if (!gc || (map && map->isFinished)) return;
    if (auto* sound = SoundManager::Instance()) sound->PlaySFX(SFX::clickSFX, 1);
    gc->Retry();
    FireBaseManager::LogEvent("LEVEL_REPLAY_INGAME_" + FireBaseManager::GetLevel(gc->currentLevel));
    FireBaseManager::LogEvent("LEVEL_REPLAY_INGAME_MODE_" + ModeLv(*gc));
}

void GameUI::OpenPause() {
    // With no PausePanel the method returns here, so no ad is shown either.
    if (auto* pause = PausePanel::Instance()) pause->SetUp();
    else return MyDebug::LogError("GameUI.OpenPause: no PausePanel in the scene");
    if (auto* hub = MasterControl::Instance()) hub->ShowInterstitialAd();
}

void GameUI::ToHome() {
    if (auto* gc = GameController::Instance()) gc->Close();
}

void GameUI::Active() { GetObject()->SetActive(true); }

void GameUI::Hide() {
    // The HUD has no close clip: it goes at once.
    if (ani && ani->controller) ani->SetTrigger("Close");
    else Deactive();
}

void GameUI::Deactive() {
    if (auto* sound = SoundManager::Instance()) sound->PlaySFX(SFX::popUpClose, 0.5f);
    // OnFrame may have switched the animator off and SetUp does not switch it on, so it is
    // restored here for the next opening.
    if (gameUIAnim) gameUIAnim->SetEnabled(true);
    Panel::Deactive();
}

void GameUI::ShowResult(int level, int earnedCoin) {
    // A level won under the settings panel closes it first.
    if (auto* settings = SettingPanel::Instance(); settings && settings->IsOpen()) settings->Close();
    StartSequence(DoShowResult(level, earnedCoin));
}

void GameUI::ShowResultFail(int level, int /*earnedCoin*/) { StartSequence(DoShowResultFail(level)); }

zv::Seq GameUI::DoShowResult(int level, int earnedCoin) {
    // A SetUp during this wait stops the sequence, so a level started within the delay gets no win
    // screen over it.
    co_await zv::Wait(timeActiveResultPanel);
    if (auto* sound = SoundManager::Instance()) sound->PlaySFX(SFX::clap, 1, 0.5f);
    if (auto* fx = EffectManager::Instance()) fx->PlayFireWork2();
    // Hiding the HUD stops this sequence at its next wait; there is none after it.
    Deactive();
    if (auto* panel = ResultPanel::Instance()) panel->SetUp(level, earnedCoin);
    else MyDebug::LogError("GameUI: no ResultPanel in the scene");
}

zv::Seq GameUI::DoShowResultFail(int level) {
    // Cleared before the wait, so the coins are gone even if the sequence is stopped during it.
    if (auto* gc = GameController::Instance()) gc->currentEarnedCoin = 0;
    co_await zv::Wait(timeActiveResultPanel);
    MyDebug::Log(level);
    if (auto* panel = ResultPanelFail::Instance()) panel->SetUp(level);
    else MyDebug::LogError("GameUI: no ResultPanelFail in the scene");
    // The HUD goes last, once the lose screen is set up, and it goes even when that panel is
    // absent.
    Deactive();
}
