// The two level lists on the shipped layouts: the normal mode's pages of twelve (looks, wrap-around,
// the slide and the swipe) and a challenge mode's pages of twenty (paging, the locked notice, the
// one handler of a level button).
#include "MenuTestKit.h"

#include "game/screens/LevelChallengePanel.h"
#include "game/screens/SelectLevelPanel.h"

using namespace screentest;

namespace {

// The three page objects are the previous, the shown and the next page, in that order, so index 1
// is what the player sees.
struct LevelLists : MenuWorld {
    SelectLevelPanel* list = nullptr;
    void SetUp() override {
        MenuWorld::SetUp();
        list = Screen<SelectLevelPanel>("SelectLevelPanel");
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->listPages.size(), 3u);
    }
    LevelBtn* Btn(int page, int i) const { return list->listPages[page]->listBtns[size_t(i)].Get(); }
    // Exactly one of the three look objects may be active on a visible button. None or several at
    // once reads as "broken", so a look left on by an earlier refill fails the test.
    static const char* LookOf(const LevelBtn* b) {
        if (!b->GetObject()->ActiveSelf()) return "hidden";
        int shown = b->currentObj->ActiveSelf() + b->doneObj->ActiveSelf() + b->lockObj->ActiveSelf();
        if (shown != 1) return "broken";
        return b->currentObj->ActiveSelf() ? "current" : b->doneObj->ActiveSelf() ? "done" : "locked";
    }
};

TEST_F(LevelLists, PagesOf275LevelsWrapAroundAndShowTheLooksOfProgress) {
    // 275 levels in twelves make 22 full pages and one of 11. Level 15 falls on page 2 (13 to 24),
    // and 264 = 22 * 12 is still the last of page 22. With everything won the unlocked count is
    // 276, one past the end, and the current level must stay at 275.
    struct Case {
        int unlocked, chapter, prev, next, current;
    } cases[] = {{1, 1, 23, 2, 1}, {15, 2, 1, 3, 15}, {264, 22, 21, 23, 264}, {276, 23, 22, 1, 275}};
    for (auto c : cases) {
        SCOPED_TRACE(c.unlocked);
        PrefInfo::SetTotalUnlockedLevel(c.unlocked, GameMode::Mode0);
        list->SetUp(GameMode::Mode0);
        EXPECT_EQ(list->totalChap, 23);
        EXPECT_EQ(list->chapter, c.chapter);
        EXPECT_EQ(list->prevChap, c.prev);
        EXPECT_EQ(list->nextChap, c.next);
        EXPECT_EQ(list->currentLevel, c.current);
        EXPECT_EQ(list->listPages[1]->chap, c.chapter);
        EXPECT_EQ(list->levelPlayTmp->text, Text("/Common/LevelText") + " " + std::to_string(c.current));
        EXPECT_EQ(list->chapterTmp->text, Text("/Common/Page") + " " + std::to_string(c.chapter));
    }
    // Page 23 holds 265 to 275 and one hidden button.
    PrefInfo::SetTotalUnlockedLevel(1, GameMode::Mode0);
    list->SetUp(GameMode::Mode0);
    EXPECT_EQ(list->listPages[0]->chap, 23);
    // Page 23 starts at 22 * 12 + 1. The button at index 11 would be level 276, which does not
    // exist.
    EXPECT_EQ(Btn(0, 0)->level, 265);
    EXPECT_EQ(Btn(0, 10)->level, 275);
    EXPECT_STREQ(LookOf(Btn(0, 10)), "locked");
    EXPECT_STREQ(LookOf(Btn(0, 11)), "hidden");
    // The unlocked count is the current look, below it done, above it locked.
    PrefInfo::SetTotalUnlockedLevel(15, GameMode::Mode0);
    list->SetUp(GameMode::Mode0);
    // Page 2 starts at level 13, so the button at index 1 is 14.
    EXPECT_STREQ(LookOf(Btn(1, 1)), "done");    // 14
    EXPECT_STREQ(LookOf(Btn(1, 2)), "current"); // 15
    EXPECT_STREQ(LookOf(Btn(1, 3)), "locked");  // 16
    EXPECT_EQ(Btn(1, 2)->levelCurrentTmp->text, "15");
    // The button's target graphic has to follow the look, or the press effect would play on an
    // image that is hidden.
    EXPECT_EQ(Btn(1, 2)->btn->targetGraphic.Get(), Btn(1, 2)->currentObj->GetComponent<zv::Image>());
}

TEST_F(LevelLists, TheSlideRefusesASecondPressButClicksAndRefillsTheOuterPagesAtItsEnd) {
    list->SetUp(GameMode::Mode0);
    Frames(30); // the pages' pop-in
    int clicks = Clicks();
    list->OnClickNext();
    list->OnClickNext(); // during the slide
    // Both presses make the click sound, but the page moves only once, from 1 to 2.
    EXPECT_EQ(Clicks(), clicks + 2);
    EXPECT_EQ(list->chapter, 2);
    EXPECT_TRUE(list->isWaitting);
    Wait(0.6);
    EXPECT_FALSE(list->isWaitting);
    // The animator flag must be cleared at the end of the slide, and the outer pages refilled
    // around the new middle one, before the next press can slide correctly.
    EXPECT_FALSE(list->anim->GetBool("ToLeft"));
    EXPECT_EQ(list->chapter, 2);
    EXPECT_EQ(list->listPages[0]->chap, 1);
    EXPECT_EQ(list->listPages[1]->chap, 2);
    EXPECT_EQ(list->listPages[2]->chap, 3);
    // Back past the first page to the last.
    list->OnClickPrevious();
    // Each press has to wait for the slide before it, or it would be refused. The two presses go
    // from 2 to 1 and then from 1 round to 23.
    Wait(0.6);
    list->OnClickPrevious();
    Wait(0.6);
    EXPECT_EQ(list->chapter, 23);
    EXPECT_EQ(list->listPages[1]->chap, 23);
    EXPECT_EQ(list->listPages[2]->chap, 1);
}

TEST_F(LevelLists, ASwipeMustBeLongerThanItsThreshold) {
    list->SetUp(GameMode::Mode0);
    // The comparison is strict: exactly 0.8 either way does nothing.
    SwiftController::Swipe(0.8f);
    SwiftController::Swipe(-0.8f);
    EXPECT_FALSE(list->isWaitting);
    EXPECT_EQ(list->chapter, 1);
    SwiftController::Swipe(0.81f); // to the right: the previous page
    EXPECT_EQ(list->chapter, 23);
    // Without this wait the next swipe would fall into the running slide.
    Wait(0.6);
    SwiftController::Swipe(-2.0f);
    // The page number changes when the slide starts, so it can be checked without waiting: 23
    // wraps round to 1.
    EXPECT_EQ(list->chapter, 1);
}

TEST_F(LevelLists, ALockedLevelButtonSaysWhyAndAnOpenOneStartsItsLevel) {
    PrefInfo::SetTotalUnlockedLevel(3, GameMode::Mode0);
    list->SetUp(GameMode::Mode0);
    Btn(1, 5)->OnClick(); // level 6
    EXPECT_EQ(Message(), Text("/FinishMode/KeepPlayingText"));
    EXPECT_FALSE(Started("6 Mode0"));
    EXPECT_TRUE(Open(list));
    CloseMessage();
    // Level 2 lies below the unlocked count of 3, so a level already won can be played again.
    Btn(1, 1)->OnClick();
    EXPECT_TRUE(Started("2 Mode0"));
    EXPECT_FALSE(Open(list));
}

struct ChallengeList : MenuWorld {
    LevelChallengePanel* panel = nullptr;
    void SetUp() override {
        MenuWorld::SetUp();
        panel = Screen<LevelChallengePanel>("LevelChallengePanel");
        ASSERT_NE(panel, nullptr);
        ASSERT_EQ(panel->buttons.size(), 20u);
    }
    // Counts the visible buttons; a last page that is not full hides the rest of its twenty.
    int Shown() const {
        int n = 0;
        for (auto& b : panel->buttons) n += b->GetObject()->ActiveSelf();
        return n;
    }
};

TEST_F(ChallengeList, PagesOfTwentyOpenWhereTheModeHasGotToAndWrapAround) {
    PrefInfo::SetTotalUnlockedLevel(46, GameMode::Mode0); // three thresholds passed: 30 levels open
    // The opening page is the unlocked count divided by 20 in whole numbers, so 20 gives index 1
    // although level 20 itself is the last button of index 0.
    PrefInfo::SetTotalUnlockedLevel(20, GameMode::Mode1);
    panel->SetUp(GameMode::Mode1);
    EXPECT_EQ(panel->current, 1); // an unlocked count of 20 opens the second page
    EXPECT_TRUE(panel->unlockObj->ActiveSelf());
    EXPECT_FALSE(panel->lockObj->ActiveSelf());
    EXPECT_TRUE(panel->nextBtn->ActiveSelf());
    // Index 1 starts at 1 * 20 + 1.
    EXPECT_EQ(panel->buttons[0]->levelText->text, "Quiz 21");
    EXPECT_TRUE(panel->buttons[0]->lockStage->ActiveSelf()); // 21: above the unlocked count
    panel->Previous();
    EXPECT_EQ(panel->current, 0);
    EXPECT_TRUE(panel->buttons[19]->questionStage->ActiveSelf()); // Quiz 20
    // Level 19 is below the unlocked count and shows as complete, while 20 is the one to play
    // next.
    EXPECT_TRUE(panel->buttons[18]->completeStage->ActiveSelf());
    panel->Previous();
    // 70 levels in twenties make four pages, the last at index 3 with only ten levels.
    EXPECT_EQ(panel->current, 3); // from the first to the last: 61 to 70
    EXPECT_EQ(Shown(), 10);
    EXPECT_EQ(panel->buttons[9]->levelText->text, "Quiz 70");
    EXPECT_TRUE(panel->buttons[9]->lockStage->ActiveSelf());
    panel->Next();
    EXPECT_EQ(panel->current, 0);
    EXPECT_EQ(Shown(), 20);
}

TEST_F(ChallengeList, AModeNotYetOpenShowsHowFarNormalModeHasCome) {
    PrefInfo::SetTotalUnlockedLevel(15, GameMode::Mode0);
    panel->SetUp(GameMode::Mode2);
    EXPECT_TRUE(panel->lockObj->ActiveSelf());
    EXPECT_FALSE(panel->unlockObj->ActiveSelf());
    // The number shown is the progress of the normal mode, which is what opens a challenge, not
    // the progress of the challenge itself.
    EXPECT_EQ(panel->normalLevelText->text, Text("/Common/LevelText") + " 15");
    EXPECT_EQ(panel->modeNameText->text, "CAR ESCAPE");
}

TEST_F(ChallengeList, ALockedLevelButtonOnlySaysSoAndAnOpenOneStartsItsLevel) {
    PrefInfo::SetTotalUnlockedLevel(16, GameMode::Mode0); // ten levels of Mode1 open
    panel->SetUp(GameMode::Mode1);
    // Only ten levels are open, so index 14 is past them. The press must give the notice and leave
    // the list where it is.
    panel->buttons[14]->Select(); // Quiz 15: locked
    EXPECT_EQ(Message(), Text("/FinishMode/KeepPlayingText"));
    EXPECT_FALSE(Started("15 Mode1"));
    EXPECT_TRUE(Open(panel));
    CloseMessage();
    panel->buttons[0]->Select();
    EXPECT_TRUE(Started("1 Mode1"));
}

TEST_F(ChallengeList, TheBackKeyClosesIt) {
    PrefInfo::SetTotalUnlockedLevel(16, GameMode::Mode0);
    panel->SetUp(GameMode::Mode1);
    // The home screen's flag is raised while this panel is open. It has to fall again when the
    // back key closes the panel, not only when a button does.
    EXPECT_TRUE(home->isQuitActive);
    Wait(1.1);
    PressBack();
    Wait(1.0);
    EXPECT_FALSE(Open(panel));
    EXPECT_FALSE(home->isQuitActive);
}

} // namespace
