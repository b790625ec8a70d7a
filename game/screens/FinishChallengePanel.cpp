/*
 * Celebrates a finished challenge mode with its name, picture, sound and fireworks, then leaves by
 * one of three buttons.
 */
#include "game/screens/FinishChallengePanel.h"

#include "game/audio/SoundManager.h"
#include "game/flow/Controller.h"
#include "game/flow/GameController.h"
#include "game/gameplay/EffectManager.h"
#include "game/progress/PrefInfo.h"
#include "game/screens/ScreenRoutes.h"

void FinishChallengePanel::SetUp(GameMode mode) {
    if (!ScreenRoutes::IsChallenge(mode, "FinishChallengePanel.SetUp")) return;
    EffectManager* fx = EffectManager::Instance();
    if (fx) fx->PlayFireWork();
    if (modeText) modeText->SetText(Controller::MODE_NAMES[size_t(mode)]);
    if (auto* sound = SoundManager::Instance(); sound && clip) sound->PlaySFX(clip, 1);
    if (fx) fx->PlayFireWork2();
    // Pictures start at mode 1, so mode 2 takes previewSprites[1]. A mode past the list's end
    // keeps the old picture.
    const size_t i = size_t(int(mode) - 1);
    if (previewImg && i < previewSprites.size()) previewImg->SetSprite(previewSprites[i]);
    Show();
}

void FinishChallengePanel::PlayNormalLevel() {
    Close();
    GameController* gc = GameController::Instance();
    if (!gc) return;
    // With no hearts left the game is closed instead of a normal level being started.
    if (PrefInfo::GetHeart() <= 0) gc->Close();
    else gc->SetUp(ScreenRoutes::NormalModeLevel(), GameMode::Mode0, false, false);
}

void FinishChallengePanel::OnClickHome() { ScreenRoutes::EndPanelToHome(*this); }

void FinishChallengePanel::OnClickShop() { ScreenRoutes::EndPanelToShop(*this); }
