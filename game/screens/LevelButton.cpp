/*
 * Shows one challenge level as locked, next or open, and passes a permitted click to
 * LevelChallengePanel, which starts the level. SetUp must run first, as Select relies on its
 * isLocked.
 */
#include "game/screens/LevelButton.h"

#include "game/audio/SoundManager.h"
#include "game/screens/LevelChallengePanel.h"
#include "game/screens/ScreenHelpers.h"
#include "game/screens/ScreenRoutes.h"

void LevelButton::SetUp(int lvl, bool isSelected, bool isUnlocked) {
    for (auto* o : {lockStage.Get(), completeStage.Get(), questionStage.Get()})
        if (o) o->SetActive(false);
    level = lvl;
    // level counts from 0, so 11 reads "Quiz 12".
    if (levelText) levelText->SetText("Quiz " + std::to_string(level + 1));
    if (panelImg) panelImg->overrideSprite = isSelected ? currentSprite : isUnlocked ? unlockedSprite : lockedSprite;
    // The lock is tested first here and the selection first above; PrepareButton never selects a
    // locked level, so both agree.
    zv::Object* mark = !isUnlocked ? lockStage.Get() : isSelected ? questionStage.Get() : completeStage.Get();
    if (mark) mark->SetActive(true);
    isLocked = !isUnlocked;
}

void LevelButton::Select() {
    if (auto* sound = SoundManager::Instance()) sound->PlaySFX(SFX::clickSFX, 1);
    if (isLocked) {
        ScreenHelpers::ShowMessage("/FinishMode/KeepPlayingText");
        return;
    }
    if (!ScreenRoutes::UnlockAll() && !ScreenRoutes::OpenLivesIfNone()) return;
    if (auto* panel = LevelChallengePanel::Instance()) panel->OnSelected(this);
}
