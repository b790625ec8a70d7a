// The level controller: what a win, a replay and a skip write to the player record, the way on
// after a result (rating offer, end of the catalogue, random play), and leaving a level.
#include "LevelFlowKit.h"

#include "engine/core/Input.h"
#include "engine/script/TouchScript.h"

#include <numeric>
#include <set>

using namespace flowtest;
using zv::LogLevel;

namespace {

constexpr GameMode M0 = GameMode::Mode0;

TEST_F(LevelFlow, SettingUpALevelStartsTheAttempt) {
    zv::TouchScript script;
    ASSERT_TRUE(script.Parse("0.5 down 540 1500\n0.6 up 540 1500\n", nullptr));
    // The slot holds a plain pointer to a local variable, so it is set back to null once Start has
    // used it.
    zv::TouchScript::Active() = &script;
    world->RunFor(1);
    // One second has passed and the script's last touch is at 0.6 s, so this feeds both lines.
    // Only a finished script can show that Start rewinds it.
    script.FeedAt(zv::Time::UnscaledSinceStart()); // played out before this level
    ASSERT_TRUE(script.Finished());
    Start(3, M0);
    zv::TouchScript::Active() = nullptr;

    EXPECT_EQ(Logged(LogLevel::Info, {"SET UP GAME 3 Mode0"}), 1);
    // Compares the whole list, so a second or repeated event would fail as well.
    EXPECT_EQ(FireBaseManager::SentEvents(), std::vector<std::string>{"LEVEL_0_003"});
    EXPECT_TRUE(gc->isPlaying);
    EXPECT_TRUE(gc->canTap);
    EXPECT_FALSE(gc->isLevelDone);
    EXPECT_EQ(gc->playCount, 1);
    EXPECT_EQ(gc->currentLevel, 3);
    EXPECT_TRUE(Shown(GameUI::Instance()));
    EXPECT_EQ(GameUI::Instance()->challengeLevelText->text, "LEVEL 3");
    EXPECT_TRUE(Shown(Map()));
    // Scripted touches count from the level's start, not from the run's.
    EXPECT_FALSE(script.Finished()) << "rewound";
    // At 0.55 s after the level's start the press at 0.5 has been fed and the release at 0.6 is
    // still to come, so the script is not finished until the next feed.
    script.FeedAt(zv::Time::UnscaledSinceStart() + 0.55);
    EXPECT_FALSE(script.Finished());
    script.FeedAt(zv::Time::UnscaledSinceStart() + 0.6);
    EXPECT_TRUE(script.Finished());
    // The fed touches went into the shared input state, which must not reach the next test.
    zv::Input::Reset();
}

TEST_F(LevelFlow, AFirstWinRecordsTheLevel) {
    struct Case {
        const char* nextBefore; // statistics of level 4 before the win
        const char* nextAfter;
    };
    // A win turns the next level's "00" into "01", but a next level already at "31" keeps it, so
    // replaying an earlier level cannot wipe later progress.
    for (Case c : {Case{"00", "01"}, Case{"31", "31"}}) {
        TearDown();
        SetUp();
        PrefInfo::SetTotalUnlockedLevel(3, M0);
        // Each digit character becomes its number by subtracting '0', so "31" is stored as 3 and
        // 1.
        PrefInfo::SetLevelStats(4, M0, c.nextBefore[0] - '0', c.nextBefore[1] - '0');
        PrefInfo::SetCoin(100);
        float iq = PrefInfo::GetIQ();
        Start(3, M0);
        Map()->Finish();

        EXPECT_EQ(PrefInfo::GetTotalUnlockedLevel(M0), 4);
        EXPECT_EQ(PrefInfo::GetLevelStats(3, M0), "31");
        EXPECT_EQ(PrefInfo::GetLevelStats(4, M0), c.nextAfter);
        EXPECT_EQ(PrefInfo::GetLevelStar(3, M0), 3);
        EXPECT_EQ(PrefInfo::GetTotalStar(M0), 3);
        EXPECT_EQ(gc->currentEarnedCoin, 30);
        // The record began at 100 coins, and a first win with three stars adds 30.
        EXPECT_EQ(PrefInfo::GetCoin(), 130) << "the win pays its coins at once";
        ResultPanel::SkipEndGame();
        EXPECT_EQ(PrefInfo::GetCoin(), 130) << "and going on afterwards pays nothing twice";
        EXPECT_GE(PrefInfo::GetIQ() - iq, 0.35f - 1e-4f);
        EXPECT_LE(PrefInfo::GetIQ() - iq, 0.45f + 1e-4f);
        EXPECT_TRUE(Sent("LEVEL_WIN_003"));
        EXPECT_TRUE(Sent("LEVEL_WIN_MODE_Mode0_LV_003"));
        EXPECT_EQ(Logged(LogLevel::Info, {"FINISH LEVEL 3"}), 1);
        // The interstitial is queued by method name, which the compiler cannot check; the warning
        // count at the end of the case catches a name that matches no method.
        EXPECT_TRUE(gc->IsInvoking("ShowAdsInter"));
        // The win screen opens after the controller's and the HUD's pauses, 0.5 s each.
        world->RunFor(0.95);
        // The runs reach 0.95 s, 1.05 s and 1.25 s after the win, so they bracket the two
        // half-second pauses and then pass the 1.2 s mark of the interstitial.
        EXPECT_FALSE(Shown(ResultPanel::Instance()));
        world->RunFor(0.1);
        EXPECT_TRUE(Shown(ResultPanel::Instance()));
        world->RunFor(0.2);
        EXPECT_FALSE(gc->IsInvoking("ShowAdsInter")) << "the interstitial was asked for 1.2 s after the win";
        EXPECT_EQ(Logged(LogLevel::Warning, {"ShowAdsInter"}), 0) << "and the call by name found its method";
    }
}

TEST_F(LevelFlow, TheIQGainShrinksWithTheLevelNumber) {
    struct Case {
        int level;
        float lo, hi;
    };
    // The cases sit on both sides of each step: 99 and 100, then 199 and 200. The first step
    // matches the seeding of a fresh record, where 99 levels count at the higher rate.
    for (Case c : {Case{99, 0.35f, 0.45f}, Case{100, 0.15f, 0.25f}, Case{199, 0.15f, 0.25f}, Case{200, 0.05f, 0.10f},
                   Case{275, 0.05f, 0.10f}}) {
        // No map is loaded; the fields are put by hand into the state of a running attempt, so
        // FinishLevel is tested alone. IQ builds up from case to case, so only the difference is
        // compared.
        gc->currentLevel = c.level;
        gc->currentMode = M0;
        gc->isLevelDone = false;
        float iq = PrefInfo::GetIQ();
        gc->FinishLevel();
        EXPECT_GE(PrefInfo::GetIQ() - iq, c.lo - 1e-4f) << c.level;
        EXPECT_LE(PrefInfo::GetIQ() - iq, c.hi + 1e-4f) << c.level;
    }
}

TEST_F(LevelFlow, AReplayPaysOnlyForStarsItAdds) {
    struct Case {
        // Each star gained pays 10 coins: a stored 1 raised to 3 pays 20, and a stored 0 pays 30.
        // With 3 already stored no star is added, and the replay pays 2.
        int storedStar;
        int coins;
        int totalStar; // what the record holds under TotalStar_Mode0 afterwards
    };
    for (Case c : {Case{3, 2, 7}, Case{1, 20, 2}, Case{0, 30, 3}}) {
        TearDown();
        SetUp();
        // With ten levels unlocked and level 3 already at "31", finishing level 3 is a replay and
        // not a first win.
        PrefInfo::SetTotalUnlockedLevel(10, M0);
        PrefInfo::SetLevelStats(3, M0, 3, 1);
        PrefInfo::SetLevelStar(3, M0, c.storedStar);
        PrefInfo::SetTotalStar(7, M0);
        float iq = PrefInfo::GetIQ();
        Start(3, M0);
        Map()->Finish();
        EXPECT_EQ(gc->currentEarnedCoin, c.coins) << c.storedStar;
        EXPECT_EQ(PrefInfo::GetTotalStar(M0), c.totalStar) << c.storedStar;
        EXPECT_EQ(PrefInfo::GetLevelStar(3, M0), 3);
        EXPECT_EQ(PrefInfo::GetTotalUnlockedLevel(M0), 10) << "a replay unlocks nothing";
        // Compared with the value from before the start, because a replay must add no IQ at all.
        EXPECT_FLOAT_EQ(PrefInfo::GetIQ(), iq);
        EXPECT_EQ(PrefInfo::GetLevelStats(3, M0), "31");
    }
}

TEST_F(LevelFlow, TheRatingOfferComesAfterLevelFiveOnce) {
    enum Answer { Later, Rate, AlreadyRated };
    for (Answer a : {Later, Rate, AlreadyRated}) {
        TearDown();
        SetUp();
        // Set after SetUp, since each case begins with a new record, and before the level is
        // played.
        if (a == AlreadyRated) zv::Prefs::Get().SetInt("Rate", 1);
        // The level after the offer is the next in order even when random play is on.
        home->isRandom = a != AlreadyRated;
        Start(5, M0);
        gc->NextLevel();
        if (a == AlreadyRated) {
            EXPECT_FALSE(Shown(RatePanel::Instance()));
            EXPECT_EQ(gc->currentLevel, 6);
            continue;
        }
        ASSERT_TRUE(Shown(RatePanel::Instance())) << a;
        // A whole second passes with the panel open, which shows that only an answer, and no
        // timer, leads on.
        world->RunFor(1);
        EXPECT_EQ(gc->currentLevel, 5) << "waits for the answer";
        if (a == Rate) RatePanel::Instance()->RateNow();
        else RatePanel::Instance()->Later();
        // The next level is looked for after a frame, not directly after the button. Rating puts a
        // thank-you message in between, and level 6 has to wait until that is closed as well.
        world->Frame();
        if (a == Rate) {
            ASSERT_TRUE(Shown(MessagePanel::Instance()));
            world->RunFor(0.5);
            EXPECT_EQ(gc->currentLevel, 5) << "the thanks come first";
            MessagePanel::Instance()->Close();
            world->Frame();
        }
        EXPECT_EQ(gc->currentLevel, 6) << a;
        EXPECT_TRUE(Shown(Map()));
    }
}

TEST_F(LevelFlow, PastTheLastLevelTheEndPanelShowsAndHomeComesBack) {
    // Shortening the Mode0 catalogue to four levels makes level 4 the last, so the end is reached
    // without playing up to 275.
    lm->totalLevels[0] = 4;
    world->RunFor(2);
    Start(4, M0);
    // Hidden first, so that finding it shown afterwards is the work of NextLevel.
    home->Hide();
    gc->NextLevel();
    EXPECT_TRUE(Shown(FinishEndlessPanel::Instance()));
    EXPECT_TRUE(Shown(home));
    EXPECT_EQ(gc->currentLevel, 4) << "no level beyond the catalogue was set up";
    EXPECT_FALSE(gc->isPlaying);
    EXPECT_FALSE(Shown(Map()));
}

TEST_F(LevelFlow, ASkipUnlocksPaysAtOnceAndNamesTheLevelThatFollows) {
    struct Case {
        int level;
        const char* event; // after level 5 the rating offer comes first, so the skipped level is named
    };
    // After level 3 the event names level 4, which follows at once. After level 5 the rating offer
    // stands in between, so the event names 5 itself.
    for (Case c : {Case{3, "LEVEL_SKIP_004"}, Case{5, "LEVEL_SKIP_005"}}) {
        TearDown();
        SetUp();
        PrefInfo::SetTotalUnlockedLevel(c.level, M0);
        PrefInfo::SetCoin(10);
        float iq = PrefInfo::GetIQ();
        Start(c.level, M0);
        Map()->Lose();
        // Passes the 0.2 s after which a loss is recorded, so the skip starts from a failed
        // attempt as it would in play.
        world->RunFor(0.3);
        gc->QuickSkip();
        EXPECT_TRUE(Sent(c.event)) << c.level;
        EXPECT_EQ(PrefInfo::GetTotalUnlockedLevel(M0), c.level + 1);
        EXPECT_EQ(PrefInfo::GetLevelStats(c.level, M0), "31");
        EXPECT_EQ(PrefInfo::GetLevelStats(c.level + 1, M0), "01");
        // A skip writes the same "31" as a win but leaves the star count at 0, so the statistics
        // alone do not tell the two apart.
        EXPECT_EQ(PrefInfo::GetLevelStar(c.level, M0), 0);
        // The skip pays 2 coins on top of the 10 stored.
        EXPECT_EQ(PrefInfo::GetCoin(), 12);
        EXPECT_FLOAT_EQ(PrefInfo::GetIQ(), iq) << "a skip gives no IQ";
    }
    // Skipping a level finished before unlocks nothing more.
    PrefInfo::SetTotalUnlockedLevel(9, M0);
    // Marks level 3 as finished, which makes the skip below a repeat; the unlocked count must stay
    // at 9.
    PrefInfo::SetLevelStats(3, M0, 3, 1);
    Start(3, M0);
    gc->QuickSkip();
    EXPECT_EQ(PrefInfo::GetTotalUnlockedLevel(M0), 9);
}

TEST_F(LevelFlow, RandomPlayDrawsEachPoolLevelOncePerPass) {
    std::vector<int> all(273);
    std::iota(all.begin(), all.end(), 1);
    std::vector<std::vector<int>> passes;
    for (int pass = 0; pass < 3; ++pass) {
        std::vector<int> drawn;
        for (int i = 0; i < 273; ++i) drawn.push_back(gc->RandomLevelIndex());
        // Saved before the sort, because the comparisons between passes need the order in which
        // the levels were drawn.
        passes.push_back(drawn);
        std::sort(drawn.begin(), drawn.end());
        EXPECT_EQ(drawn, all) << "pass " << pass << ": 1 to 273, each once; 274 and 275 never";
    }
    EXPECT_NE(passes[0], passes[1]) << "each pass is shuffled afresh";
    EXPECT_NE(passes[1], passes[2]);
    EXPECT_NE(passes[0], all) << "and shuffled at all";

    // A pool that cannot hold a level plays level 1.
    for (int index : {274, 300}) {
        // Both values lie outside the pool of 273. Each call must fall back to level 1 and log its
        // own error, which gives the two counted below.
        gc->randomIndex = index;
        EXPECT_EQ(gc->RandomLevelIndex(), 1);
    }
    EXPECT_EQ(Logged(LogLevel::Error, {"RandomIndex no valid!!! CHECK AGAIN"}), 2);
}

TEST_F(LevelFlow, LeavingALevelHidesItAndOpensWhereThePlayerGoes) {
    // Inside this test Home means the enumerator and hides the class of that name, so the screen
    // is reached through the fixture's home.
    enum Way { Home, LevelList, Nowhere };
    for (Way w : {Home, LevelList, Nowhere}) {
        TearDown();
        SetUp();
        world->RunFor(2);
        Start(3, GameMode::Mode0);
        home->Hide();
        zv::Time::SetTimeScale(0); // a pause panel was open
        if (w == Home) gc->Close();
        if (w == LevelList) gc->ToLevelMenu();
        if (w == Nowhere) gc->ToIQPackMenu();
        // No frame runs after the call, so the time scale, the panels and the map must all be
        // settled when it returns.
        EXPECT_EQ(zv::Time::TimeScale(), 1.0f);
        EXPECT_FALSE(gc->isPlaying);
        EXPECT_FALSE(Shown(GameUI::Instance()));
        EXPECT_FALSE(Shown(Map()));
        EXPECT_TRUE(Map()) << "hidden, not destroyed";
        // Each way out opens only its own screen, and the third opens neither of these two.
        EXPECT_EQ(Shown(home), w == Home);
        EXPECT_EQ(Shown(SelectLevelPanel::Instance()), w == LevelList);
        if (w == LevelList) {
            EXPECT_EQ(SelectLevelPanel::Instance()->mode, GameMode::Mode0);
        }
    }
}

} // namespace
