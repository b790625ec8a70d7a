/*
 * Pages through a challenge mode's levels and starts the one picked. SetUp chooses the mode and
 * first page, then shows either the level buttons or, while the mode is closed, the locked view
 * with the player's normal level. Next and Previous move current and refill the same buttons
 * through PrepareButton. The panel keeps Home's isQuitActive on from SetUp until Deactive.
 */
#include "game/screens/LevelChallengePanel.h"

#include "game/flow/Controller.h"
#include "game/localization/Localization.h"
#include "game/progress/PrefInfo.h"
#include "game/screens/Home.h"
#include "game/screens/ScreenHelpers.h"
#include "game/screens/ScreenRoutes.h"
#include "game/services/MasterControl.h"

#include <algorithm>

void LevelChallengePanel::SetUp(GameMode mode) {
    auto* home = Home::Instance();
    if (home && home->isStarted) return;
    currentMode = mode;
    if (home) home->isQuitActive = true;
    int total = ScreenHelpers::TotalLevel(mode);
    int u = std::min(PrefInfo::GetTotalUnlockedLevel(mode), total - 1);
    // With no levels the capped value is -1, which max lifts to 0. A page size of 0 gives the
    // first page instead of a division by zero.
    current = levelPerPage > 0 ? std::max(0, u) / levelPerPage : 0;
    ShowArrows();
    if (modeNameText) {
        modeNameText->SetFont(Localization::CurrentDefaultFont());
        // The mask keeps the index within 0 to 3.
        modeNameText->SetText(Controller::MODE_NAMES[int(mode) & 3]);
    }
    auto* c = Controller::Instance();
    bool open = (c && c->GetMaxLevel(mode) > 0) || ScreenRoutes::UnlockAll();
    if (open) PrepareButton(mode);
    if (lockObj) lockObj->SetActive(!open);
    if (unlockObj) unlockObj->SetActive(open);
    if (!open && normalLevelText)
        normalLevelText->SetText(ScreenHelpers::LevelText(PrefInfo::GetTotalUnlockedLevel(GameMode::Mode0)));
    Show();
}

void LevelChallengePanel::ShowArrows() {
    bool many = ScreenHelpers::TotalLevel(currentMode) > levelPerPage;
    if (nextBtn) nextBtn->SetActive(many);
    if (prevBtn) prevBtn->SetActive(many);
    if (modePreviewImg) modePreviewImg->sprite.clear();
}

void LevelChallengePanel::PrepareButton(GameMode mode) {
    int total = ScreenHelpers::TotalLevel(mode);
    int a = std::min(PrefInfo::GetTotalUnlockedLevel(mode), total);
    auto* ctrl = Controller::Instance();
    // The last open level: with 8 unlocked but a maximum of 5, c is 5, so 5 is selected and 6 is
    // locked. Without a Controller c is 0 and all levels are locked, except in UnlockAll builds.
    int c = std::min(a, ctrl ? ctrl->GetMaxLevel(mode) : 0);
    bool all = ScreenRoutes::UnlockAll();
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (!buttons[i]) continue;
        // index counts from 0 across pages and n from 1: with 9 per page, the first button of page
        // 2 has index 18 and n 19.
        int index = int(i) + current * levelPerPage, n = index + 1;
        if (n <= total) {
            buttons[i]->SetUp(index, n == c, c >= n || all);
            buttons[i]->GetObject()->SetActive(true);
        } else {
            buttons[i]->GetObject()->SetActive(false);
        }
    }
}

int LevelChallengePanel::LastPage() const {
    int total = ScreenHelpers::TotalLevel(currentMode);
    // Pages count from 0. Taking 1 off the total keeps a full last page from adding an empty one:
    // with 9 per page, 18 levels end on page 1 and 19 on page 2.
    return levelPerPage > 0 && total > 0 ? (total - 1) / levelPerPage : 0;
}

void LevelChallengePanel::Next() {
    // Wraps from the last page to the first; current must change before PrepareButton, which reads
    // it.
    current = current + 1 > LastPage() ? 0 : current + 1;
    PrepareButton(currentMode);
    ShowArrows();
}

void LevelChallengePanel::Previous() {
    current = current - 1 < 0 ? LastPage() : current - 1;
    PrepareButton(currentMode);
    ShowArrows();
}

void LevelChallengePanel::OnSelected(LevelButton* button) {
    if (!button) return;
    Close();
    // The button's level counts from 0, while PlayChallenge is given levels from 1.
    if (auto* c = Controller::Instance()) c->PlayChallenge(button->level + 1, currentMode, true);
}

void LevelChallengePanel::PlayNormalLevel() {
    Close();
    // Capped at the total, so a player who has finished all levels gets the last one.
    int level = std::min(ScreenHelpers::TotalLevel(GameMode::Mode0), PrefInfo::GetTotalUnlockedLevel(GameMode::Mode0));
    if (auto* c = Controller::Instance()) c->PlayChallenge(level, GameMode::Mode0, true);
}

void LevelChallengePanel::OnClickQuitBtn() {
    Close();
    if (auto* hub = MasterControl::Instance()) hub->ShowInterstitialAd();
}

void LevelChallengePanel::Deactive() {
    Panel::Deactive();
    if (auto* home = Home::Instance()) home->isQuitActive = false;
}
