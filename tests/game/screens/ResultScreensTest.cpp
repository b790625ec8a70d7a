// The win and lose screens on the real catalogue: one way out per screen however fast the player
// presses, the actions after the close clip, the lives check, the watched life and its retry, and
// NEXT after the first win of a level that opens a mode.
#include "HudKit.h"

#include <functional>
#include <vector>

using namespace screentest;

namespace {

struct Seen {
    int levelsSetUp;
    bool homeShown;
    bool shopShown;
};

struct WinGuardCase {
    const char* name;
    std::vector<std::function<void(ResultPanel&)>> presses;
    Seen expected; // after the first press's effect only
};
void PrintTo(const WinGuardCase& c, std::ostream* os) { *os << c.name; }

void NextP(ResultPanel& p) { p.Next(); }
void HomeP(ResultPanel& p) { p.ToHome(); }
void ReplayP(ResultPanel& p) { p.Retry(); }
void NormalP(ResultPanel& p) { p.PlayNormalMode(); }
void ShopP(ResultPanel& p) { p.ToShop(); }
void BackP(ResultPanel& p) { p.OnBack(); }

struct WinGuards : HudWorld, ::testing::WithParamInterface<WinGuardCase> {};

TEST_P(WinGuards, OnlyTheFirstWayOutIsTaken) {
    const WinGuardCase& c = GetParam();
    PrefInfo::SetTotalUnlockedLevel(16, GameMode::Mode0); // Mode1 levels 1 to 10 open
    Start(3, GameMode::Mode1); // outside Mode0 every button is there
    Win();
    const int before = gc->playCount;
    for (auto& press : c.presses) press(*win);
    Wait(1.0); // the close clip and whatever it leads to
    EXPECT_EQ(gc->playCount - before, c.expected.levelsSetUp);
    EXPECT_EQ(Open(home), c.expected.homeShown);
    EXPECT_EQ(Open(shop), c.expected.shopShown);
    EXPECT_FALSE(Open(win));
}

const WinGuardCase kWinGuards[] = {
    {"NEXT then HOME in the close clip: only the next level", {NextP, HomeP}, {1, false, false}},
    {"NEXT then PLAY NORMAL: set up once", {NextP, NormalP}, {1, false, false}},
    {"REPLAY then NEXT", {ReplayP, NextP}, {1, false, false}},
    {"HOME then the back key", {HomeP, BackP}, {0, true, false}},
    {"the back key then NEXT", {BackP, NextP}, {0, true, false}},
    {"SHOP then NEXT", {ShopP, NextP}, {0, false, true}},
    {"PLAY NORMAL then HOME", {NormalP, HomeP}, {1, false, false}},
    {"NEXT pressed twice", {NextP, NextP}, {1, false, false}},
};
INSTANTIATE_TEST_SUITE_P(Presses, WinGuards, ::testing::ValuesIn(kWinGuards));

TEST_F(HudWorld, WinScreenNextOpensTheNewModePanelAfterTheFirstWinOfLevel15Only) {
    PrefInfo::SetTotalUnlockedLevel(15, GameMode::Mode0);
    Start(15);
    Win();
    win->Next();
    Wait(0.6);
    ASSERT_TRUE(Open(newMode));
    EXPECT_EQ(newMode->currentMode, GameMode::Mode1);
    EXPECT_EQ(gc->currentLevel, 15) << "nothing else started under it";
    // Its back key changes nothing.
    Wait(1.1);
    PressBack();
    Wait(0.5);
    EXPECT_TRUE(Open(newMode));
    // PLAY NOW starts the new mode where Mode0 progress allows.
    newMode->PlayNow();
    Wait(0.5);
    EXPECT_EQ(gc->currentMode, GameMode::Mode1);
    EXPECT_EQ(gc->currentLevel, 1);
    EXPECT_EQ(Count("NEWCHALLENGEPANEL_Mode1_PLAYNOW"), 1);

    // A second win of 15 goes straight on.
    Start(15);
    Win();
    win->Next();
    Wait(0.6);
    EXPECT_FALSE(Open(newMode));
    EXPECT_EQ(gc->currentLevel, 16);
}

TEST_F(HudWorld, TheNewModeButtonStartsOnlyWhatMode0ProgressHasOpened) {
    // The record says Mode1 has 14 unlocked, but Mode0 progress has opened its first ten only.
    PrefInfo::SetTotalUnlockedLevel(15, GameMode::Mode0);
    PrefInfo::SetTotalUnlockedLevel(14, GameMode::Mode1);
    Start(15);
    Win(); // Mode0 now at 16 unlocked: Mode1 levels 1 to 10 are open
    win->PlayChallengeMode();
    Wait(0.6);
    EXPECT_EQ(gc->currentMode, GameMode::Mode1);
    EXPECT_EQ(gc->currentLevel, 10);
}

TEST_F(HudWorld, NewAndFinishedModePanelsIgnoreMode0) {
    newMode->SetUp(GameMode::Mode0);
    modeDone->SetUp(GameMode::Mode0);
    Frames(2);
    EXPECT_FALSE(Open(newMode));
    EXPECT_FALSE(Open(modeDone));
    EXPECT_EQ(log.Count(zv::LogLevel::Error, {"Mode0", "not a challenge"}), 2);
}

TEST_F(HudWorld, EndPanelsLeaveTheBackStackWhenTheyGoHomeOrToTheShop) {
    Start(3, GameMode::Mode1);
    modeDone->SetUp(GameMode::Mode1);
    Frames(2);
    ASSERT_TRUE(back->Contains(modeDone));
    modeDone->OnClickHome();
    EXPECT_FALSE(back->Contains(modeDone));
    EXPECT_TRUE(Open(home));
    newMode->SetUp(GameMode::Mode2);
    Frames(2);
    newMode->OnClickShop();
    EXPECT_FALSE(back->Contains(newMode));
    EXPECT_TRUE(Open(shop));
}

TEST_F(HudWorld, ChallengeNextLevelEndsAtTheModesEndOrWhereMode0ProgressStops) {
    PrefInfo::SetTotalUnlockedLevel(16, GameMode::Mode0); // Mode1 1..10 open
    Start(10, GameMode::Mode1);
    gc->NextLevel();
    Frames(2);
    EXPECT_TRUE(Open(home)) << "level 11 is not open yet";
    EXPECT_TRUE(Open(message));

    PrefInfo::SetTotalUnlockedLevel(275, GameMode::Mode0);
    Start(70, GameMode::Mode1);
    gc->NextLevel();
    Frames(2);
    EXPECT_TRUE(Open(modeDone));
}

// ---- the lose screen ----

TEST_F(HudWorld, LoseScreenRetryWithAndWithoutLives) {
    Start(4);
    Lose();
    hearts->currentHeart = 0;
    lose->Retry();
    Frames(2);
    EXPECT_TRUE(Open(lives)) << "no life: the lives dialog";
    EXPECT_TRUE(Open(lose));
    // The guard opened again: a second press works once a life has come.
    hearts->AddHeart(1);
    const int before = gc->playCount;
    lose->Retry();
    lose->ToHome(); // in the close clip: refused
    Wait(1.0);
    EXPECT_EQ(gc->playCount - before, 1);
    EXPECT_FALSE(Open(home));
}

TEST_F(HudWorld, LoseScreenOneWayOutAndNormalModeNeedsALife) {
    Start(3, GameMode::Mode2);
    Lose();
    const int before = gc->playCount;
    lose->ToHome();
    lose->Retry();
    lose->PlayNormalMode();
    Wait(1.0);
    EXPECT_EQ(gc->playCount, before);
    EXPECT_TRUE(Open(home));

    Start(3, GameMode::Mode2);
    Lose();
    hearts->currentHeart = 0;
    lose->PlayNormalMode();
    Frames(2);
    EXPECT_EQ(gc->currentMode, GameMode::Mode2) << "no Mode0 start without a life";
    EXPECT_TRUE(Open(lives));
}

TEST_F(HudWorld, AWatchedLifeRetriesAfterAMomentOnlyWhileTheScreenIsUp) {
    Start(4);
    Lose();
    hearts->currentHeart = 0;
    lose->WatchAd();
    VideoEnds(true);
    EXPECT_EQ(hearts->currentHeart, 1);
    const int before = gc->playCount;
    Wait(0.5);
    EXPECT_EQ(gc->playCount, before) << "not before 0.6 s";
    Wait(0.2);
    EXPECT_EQ(gc->playCount - before, 1);
    EXPECT_EQ(Count("REWARDAD_ENDGAMEMORELIVE"), 1);

    // HOME within the 0.6 s: no level starts on the home screen.
    Lose();
    lose->WatchAd();
    VideoEnds(true);
    lose->canClick = true; // the video's own end hands the screen back (as a failed one does)
    lose->ToHome();
    const int afterHome = gc->playCount;
    Wait(1.5);
    EXPECT_EQ(gc->playCount, afterHome);
    EXPECT_TRUE(Open(home));

    // A failed video changes nothing and leaves the screen usable.
    Start(4);
    Lose();
    int heartsBefore = hearts->currentHeart;
    lose->WatchAd();
    VideoEnds(false);
    Wait(1.0);
    EXPECT_EQ(hearts->currentHeart, heartsBefore);
    EXPECT_TRUE(lose->canClick);
    EXPECT_TRUE(Open(lose));
}

TEST_F(HudWorld, LoseScreenBackKeyWithNoLifeOpensTheLivesDialogOverIt) {
    Start(4);
    Lose();
    hearts->currentHeart = 0;
    PrefInfo::SetHeart(0);
    Wait(1.1);
    PressBack();
    Frames(2);
    EXPECT_TRUE(Open(lose));
    EXPECT_TRUE(Open(lives));
    EXPECT_TRUE(back->Contains(lose)) << "under the dialog, reachable again once it has closed";
}

TEST_F(HudWorld, LoseScreenTitlesPadTheLevelNumber) {
    EXPECT_EQ(ResultPanelFail::PaddedTitle("LEVEL", 7), "LEVEL 007");
    EXPECT_EQ(ResultPanelFail::PaddedTitle("LEVEL", 42), "LEVEL 042");
    EXPECT_EQ(ResultPanelFail::PaddedTitle("LEVEL", 123), "LEVEL 123");
}

} // namespace
