/*
 * Shows the level list as a window of three pages moving over a ring of chapters. SetUp works out
 * the page count and the player's page from Mode0 progress, then fills and shows the pages. Both
 * arrows go through Slide, which takes the new chapter from the page coming in and starts the
 * animation; Done then redraws the middle page, and SetWait refills the outer two and allows the
 * next slide.
 */
#include "game/screens/SelectLevelPanel.h"

#include "game/audio/SoundManager.h"
#include "game/flow/Controller.h"
#include "game/flow/MyDebug.h"
#include "game/localization/Localization.h"
#include "game/progress/PrefInfo.h"
#include "game/screens/Home.h"
#include "game/screens/ScreenHelpers.h"
#include "game/screens/ScreenRoutes.h"

#include <algorithm>

namespace {
void Click(SFX s) {
    if (auto* sound = SoundManager::Instance()) sound->PlaySFX(s, 1);
}
} // namespace

void SelectLevelPanel::SetUp(GameMode m) {
    int total = ScreenHelpers::TotalLevel(GameMode::Mode0);
    // Rounds up so that a part-filled page counts: 30 levels at 12 a page give (30 + 11) / 12 = 3.
    // The floor of 1 keeps the ring valid when there are no levels.
    totalChap = std::max(1, (total + PageController::kPerPage - 1) / PageController::kPerPage);
    if (sController) sController->isClick = false;
    isWaitting = false;
    mode = m;
    // The max comes last because a total of 0 would otherwise give level 0. With 30 levels and 25
    // unlocked, the level is 25 and its chapter (25 + 11) / 12 = 3.
    currentLevel = std::max(1, std::min(PrefInfo::GetTotalUnlockedLevel(GameMode::Mode0), total));
    chapter = std::min((currentLevel + PageController::kPerPage - 1) / PageController::kPerPage, totalChap);
    MyDebug::Log(std::to_string(chapter) + "Chapppp");
    Around();
    if (levelPlayTmp) levelPlayTmp->SetText(ScreenHelpers::LevelText(currentLevel));
    ShowTitle();
    SetUpPage(0, prevChap);
    SetUpPage(1, chapter);
    SetUpPage(2, nextChap);
    Active();
    for (auto& p : listPages)
        if (p) p->Show();
    if (auto* sound = SoundManager::Instance()) sound->PlaySFX(SFX::popUpOpen, 1);
}

// The ends join: of three chapters, 1 has 3 before it and 3 has 1 after it. With a single chapter
// both neighbours are 1.
void SelectLevelPanel::Around() {
    prevChap = chapter == 1 ? totalChap : chapter - 1;
    nextChap = chapter == totalChap ? 1 : chapter + 1;
}

void SelectLevelPanel::ShowTitle() {
    if (chapterTmp)
        chapterTmp->SetText(Localization::GetEntry(chapterTmp.Get(), "/Common/Page").Content + " " + std::to_string(chapter));
}

void SelectLevelPanel::SetUpPage(int index, int chap) {
    if (index < int(listPages.size()) && listPages[index]) listPages[index]->SetUp(chap, mode);
}

bool SelectLevelPanel::Sliding() const { return anim && (anim->GetBool("ToLeft") || anim->GetBool("ToRight")); }

void SelectLevelPanel::Slide(int page, const char* boolName, const char* log) {
    MyDebug::Log(log);
    if (isWaitting || Sliding()) return;
    // Checked before isWaitting is raised: a slide that never starts would have nothing to lower
    // the flag again.
    if (page >= int(listPages.size()) || !listPages[page]) return;
    isWaitting = true;
    chapter = listPages[page]->chap;
    Around();
    ShowTitle();
    if (anim) anim->SetBool(boolName, true);
    else {
        // No clip in this scene: finish the slide at once.
        Done();
        SetWait();
    }
}

void SelectLevelPanel::Next() { Slide(2, "ToLeft", "Next"); }
void SelectLevelPanel::Previous() { Slide(0, "ToRight", "Previous"); }

void SelectLevelPanel::OnClickNext() {
    Next();
    Click(SFX::clickSFX);
}

void SelectLevelPanel::OnClickPrevious() {
    Previous();
    Click(SFX::clickSFX);
}

// The middle page takes over the chapter that slid in, while the outer pages keep their old
// content until SetWait.
void SelectLevelPanel::Done() {
    if (anim) {
        anim->SetBool("ToLeft", false);
        anim->SetBool("ToRight", false);
    }
    SetUpPage(1, chapter);
}

void SelectLevelPanel::SetWait() {
    isWaitting = false;
    SetUpPage(0, prevChap);
    SetUpPage(2, nextChap);
}

void SelectLevelPanel::SetUpChap() {
    Around();
    ShowTitle();
    if (levelPlayTmp) levelPlayTmp->SetText(ScreenHelpers::LevelText(currentLevel));
}

void SelectLevelPanel::OnClickPlayBtn() {
    Click(SFX::homeClick);
    // With no life left the list stays open, since Close is not reached.
    if (!ScreenRoutes::OpenLivesIfNone()) return;
    if (auto* c = Controller::Instance()) c->PlayChallenge(currentLevel, GameMode::Mode0, false);
    Close();
}

void SelectLevelPanel::Close() {
    if (auto* sound = SoundManager::Instance()) sound->PlaySFX(SFX::popUpClose, 0.5f);
    Deactive();
}

void SelectLevelPanel::OnClickHome() {
    Click(SFX::clickSFX);
    if (auto* home = Home::Instance()) {
        home->SetUp();
        home->Show();
    }
    Deactive();
}

void SelectLevelPanel::ToShop() {
    Click(SFX::clickSFX);
    ScreenRoutes::OpenCoinShop(true);
    Deactive();
}
