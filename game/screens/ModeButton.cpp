/*
 * Decides how a challenge-mode button looks and what a press on it does, from the saved unlocked
 * levels and the Controller's highest level for the mode. Refresh only sets the look; OnSelected
 * tests the progress again itself, so a stale look cannot start a locked mode.
 */
#include "game/screens/ModeButton.h"

#include "game/audio/SoundManager.h"
#include "game/flow/Controller.h"
#include "game/flow/MyDebug.h"
#include "game/progress/PrefInfo.h"
#include "game/screens/LevelChallengePanel.h"
#include "game/screens/ScreenHelpers.h"
#include "game/screens/ScreenRoutes.h"

#include <algorithm>

namespace {
void Start(GameMode mode) {
    if (auto* c = Controller::Instance()) c->PlayChallenge(PrefInfo::GetTotalUnlockedLevel(mode), mode, true);
    if (auto* sound = SoundManager::Instance()) {
        sound->StopMusic();
        sound->PlaySFX(SFX::homeClick, 1);
    }
}
} // namespace

void ModeButton::OnEnabled() { Refresh(); }

void ModeButton::Refresh() {
    // With levelToUnlockMode at 15, normal level 14 is locked and 15 is open.
    bool locked = PrefInfo::GetTotalUnlockedLevel(GameMode::Mode0) < levelToUnlockMode;
    if (currentSprite) {
        currentSprite->sprite = locked ? lockSprite : unlockSprite;
        currentSprite->SetNativeSize();
    }
    auto* c = Controller::Instance();
    int m = std::min(c ? c->GetMaxLevel(mode) : 0, ScreenHelpers::TotalLevel(mode));
    canSelect = true;
    // With m at 20, unlocked level 20 shows the dot (19 < 20) and 21 hides it. Without a
    // Controller m is 0 and the dot stays off.
    if (notiObj) notiObj->SetActive(m > 0 && PrefInfo::GetTotalUnlockedLevel(mode) - 1 < m);
}

void ModeButton::OnSelected() {
    MyDebug::Log("Play level now");
    // Skips the lock, the finished check and the lives check below.
    if (ScreenRoutes::UnlockAll()) {
        Start(mode);
        return;
    }
    if (PrefInfo::GetTotalUnlockedLevel(GameMode::Mode0) < levelToUnlockMode) {
        ScreenHelpers::ShowMessage("/Common/UnlockEmojiMode", " " + std::to_string(levelToUnlockMode));
        return;
    }
    auto* c = Controller::Instance();
    int l = PrefInfo::GetTotalUnlockedLevel(mode);
    // Past the highest level, or without a Controller, the player gets the keep-playing message.
    if (c && l <= c->GetMaxLevel(mode)) {
        if (!ScreenRoutes::OpenLivesIfNone()) return;
        Start(mode);
    } else {
        ScreenHelpers::ShowMessage("/FinishMode/KeepPlayingText");
    }
}

void ModeButton::OpenList() {
    if (auto* sound = SoundManager::Instance()) sound->PlaySFX(SFX::clickSFX, 1);
    if (auto* panel = LevelChallengePanel::Instance()) panel->SetUp(mode);
}

void ModeButtonManager::SetUp() {
    // A list that is already filled is kept, so a second call adds no duplicates.
    if (!buttons.empty() || !holder) return;
    for (auto* b : holder->GetComponentsInChildren<ModeButton>(true)) buttons.emplace_back(b);
}

void ModeButtonManager::OnSelected(int mode) {
    GameMode m = GameMode(mode);
    if (auto* c = Controller::Instance()) c->PlayChallenge(PrefInfo::GetTotalUnlockedLevel(m), m, true);
}
