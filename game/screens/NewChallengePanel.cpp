/*
 * Fills and opens the offer of a newly opened challenge mode, then carries out the player's
 * choice. SetUp stores the mode in currentMode, and the later button handlers read it from there.
 * Both play choices close the panel before they touch the GameController, and log their event even
 * when there is none.
 */
#include "game/screens/NewChallengePanel.h"

#include "game/audio/SoundManager.h"
#include "game/flow/Controller.h"
#include "game/flow/GameController.h"
#include "game/flow/MyDebug.h"
#include "game/gameplay/EffectManager.h"
#include "game/localization/Localization.h"
#include "game/progress/PrefInfo.h"
#include "game/screens/ResultPanel.h"
#include "game/screens/ScreenRoutes.h"
#include "game/services/FireBaseManager.h"

#include <algorithm>

void NewChallengePanel::SetUp(GameMode mode) {
    if (!ScreenRoutes::IsChallenge(mode, "NewChallengePanel.SetUp")) return;
    currentMode = mode;
    // Mode1 gives index 0. The check above has to come first, because a mode of 0 would wrap to a
    // huge size_t.
    const size_t i = size_t(int(mode) - 1);
    if (lvText) lvText->SetFont(Localization::CurrentDefaultFont());
    if (totalHintText) {
        totalHintText->SetFont(Localization::CurrentDefaultFont());
        totalHintText->SetText(std::to_string(PrefInfo::TotalHint()));
    }
    if (auto* fx = EffectManager::Instance()) fx->PlayFireWork();
    // A mode without a sprite in the list keeps the picture already set.
    if (previewImg && i < previewSprites.size()) {
        previewImg->SetSprite(previewSprites[i]);
        previewImg->SetNativeSize();
    }
    if (backgroundPreview && i < backgroundSprite.size()) backgroundPreview->SetOverrideSprite(backgroundSprite[i]);
    // MODE_NAMES is indexed by the mode itself, not by i.
    if (modeText) modeText->SetText(Controller::MODE_NAMES[size_t(mode)]);
    // This is the normal mode's level, not one of the challenge mode.
    if (lvText) lvText->SetText(Localization::GetEntry(lvText.Get(), "/Common/LevelText", "LEVEL").Content + " " +
                                std::to_string(ScreenRoutes::NormalModeLevel()));
    Show();
}

void NewChallengePanel::PlayNow() {
    Close();
    int level = ScreenRoutes::ChallengeLevel(currentMode);
    GameController* gc = GameController::Instance();
    // A level below 1 means the mode has nothing to play, so the game is closed instead of being
    // set up with a bad number.
    if (gc && level >= 1) gc->SetUp(level, currentMode, false, false);
    else if (gc) {
        MyDebug::LogError("NewChallengePanel: " + ModeName(currentMode) + " has no open level yet");
        gc->Close();
    }
    FireBaseManager::LogEvent("NEWCHALLENGEPANEL_" + ModeName(currentMode) + "_PLAYNOW");
}

void NewChallengePanel::ContinueNormalMode() {
    Close();
    GameController* gc = GameController::Instance();
    if (gc) {
        // Whatever the win earned and is not paid yet, before the next level starts.
        ResultPanel::SkipEndGame();
        gc->NextLevel();
    }
    FireBaseManager::LogEvent("NEWCHALLENGEPANEL_" + ModeName(currentMode) + "_CONTINUENORMALMODE");
}

void NewChallengePanel::OnClickHome() { ScreenRoutes::EndPanelToHome(*this); }

void NewChallengePanel::OnClickShop() { ScreenRoutes::EndPanelToShop(*this); }
