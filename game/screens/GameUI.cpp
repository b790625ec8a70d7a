#include "game/screens/GameUI.h"

#include "game/audio/SoundManager.h"
#include "game/flow/GameController.h"
#include "game/flow/MyDebug.h"
#include "game/flow/ZavuzAradLevelMap.h"
#include "game/localization/Localization.h"
#include "game/progress/PrefInfo.h"
#include "game/screens/ResultPanel.h"
#include "game/screens/ResultPanelFail.h"

void GameUI::OnCreated() {
    instance_ = zv::Ref<GameUI>(this);
    // The HUD shows only while a level is played.
    GetObject()->SetActive(false);
}

void GameUI::SetUp(int level, GameMode /*mode*/) {
    totalClickHint = 0;
    currentTime = 0;
    if (challengeLevelText)
        challengeLevelText->SetText(Localization::GetEntry(challengeLevelText.Get(), "/Common/LevelText", "LEVEL").Content +
                                    " " + std::to_string(level));
    UpdateHint();
    if (hintButton) {
        GameController* gc = GameController::Instance();
        LevelMap* map = gc && gc->levelManager ? gc->levelManager->selectedLevelMap.Get() : nullptr;
        auto* quiz = dynamic_cast<ZavuzAradLevelMap*>(map);
        hintButton->SetActive(!quiz || quiz->hintType != HintType::NoHint);
    }
    Show();
    // A result sequence left from the previous level must not open its screen over this one.
    StopAllSequences();
}

void GameUI::UpdateHint() {
    if (!HintText) return;
    int hints = PrefInfo::TotalHint();
    HintText->SetText(std::to_string(hints));
    HintText->GetObject()->SetActive(hints != 0);
}

void GameUI::Active() { GetObject()->SetActive(true); }

void GameUI::Deactive() {
    if (auto* sound = SoundManager::Instance()) sound->PlaySFX(SFX::popUpClose, 0.5f);
    GetObject()->SetActive(false);
}

void GameUI::ShowResult(int level, int earnedCoin) { StartSequence(DoShowResult(level, earnedCoin)); }

void GameUI::ShowResultFail(int level, int /*earnedCoin*/) { StartSequence(DoShowResultFail(level)); }

zv::Seq GameUI::DoShowResult(int level, int earnedCoin) {
    co_await zv::Wait(timeActiveResultPanel);
    if (auto* sound = SoundManager::Instance()) sound->PlaySFX(SFX::clap, 1, 0.5f);
    // Hiding the HUD stops this sequence at its next wait; there is none after it.
    Deactive();
    if (auto* panel = ResultPanel::Instance()) panel->SetUp(level, earnedCoin);
    else MyDebug::LogError("GameUI: no ResultPanel in the scene");
}

zv::Seq GameUI::DoShowResultFail(int level) {
    if (auto* gc = GameController::Instance()) gc->currentEarnedCoin = 0;
    co_await zv::Wait(timeActiveResultPanel);
    MyDebug::Log(level);
    if (auto* panel = ResultPanelFail::Instance()) panel->SetUp(level);
    else MyDebug::LogError("GameUI: no ResultPanelFail in the scene");
    Deactive();
}
