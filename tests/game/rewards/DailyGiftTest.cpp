// The daily gift on the settable device clock: a whole cycle and into the next, one claim per
// calendar day with the game kept open across midnight and across a restart, the countdown, the
// double, and the faults of a finished cycle, a non-hint gift and a bad stored day.
#include "RewardsTestKit.h"

using namespace rewardtest;

namespace {

struct Daily : RewardWorld {
    UIDailyGiftPanel* panel = nullptr;
    DailyRewardManager* manager = nullptr;

    void SetUp() override {
        RewardWorld::SetUp();
        clock->Set(zv::DateTime(2026, 3, 5, 9, 0, 0));
        Build();
    }
    // The page and its manager as the game scene wires them; called again for a "restart".
    void Build() {
        panel = LoadPage<UIDailyGiftPanel>("screens/UIDailyGiftPanel");
        ASSERT_TRUE(panel);
        zv::Object* page = panel->GetObject();
        zv::Object* m = world->CreateObject("DailyRewardManager");
        m->SetActive(false);
        manager = m->AddComponent<DailyRewardManager>();
        int gifts[] = {1, 1, 2, 2, 3, 3, 5};
        for (int k = 0; k < 7; ++k) {
            manager->dailyGiftsList.push_back({gifts[k], Currency::Hint, "sprites/ui/icons/hint.svg", 0});
            manager->groupRewardList.emplace_back(
                page->FindPath("Board/Day" + std::to_string(k + 1))->GetComponent<UIDailyBtnGroup>());
        }
        manager->clampBtn = zv::Ref<zv::Button>(page->FindPath("Footer/Claim")->GetComponent<zv::Button>());
        manager->x2RewardBtn = zv::Ref<zv::Button>(page->FindPath("Footer/X2")->GetComponent<zv::Button>());
        manager->normalSprite = "sprites/ui/button_green.svg";
        manager->claimedSprite = "sprites/rewards/button_claimed.svg";
        notice = world->CreateObject("Dot");
        manager->notiClaimReward = zv::Ref<zv::Object>(notice);
        m->SetActive(true);
        Frames(1);
    }
    void Restart() {
        world->Destroy(panel->GetObject());
        world->Destroy(manager->GetObject());
        world->Destroy(notice);
        Frames(1);
        Build();
    }
    zv::Object* notice = nullptr;

    bool Claimable() const { return manager->CanClaim() && manager->clampBtn->interactable; }
    // Opens the page, claims and closes it; the hints the claim paid.
    int OpenAndClaim() {
        panel->SetUp();
        Frames(2);
        int was = wallet->GetHint();
        manager->OnClickClaimBtn();
        Frames(2);
        panel->Close();
        Frames(30);
        return wallet->GetHint() - was;
    }
    UIDailyBtnGroup::Look Tile(int k) const { return manager->groupRewardList[size_t(k)]->CurrentLook(); }
};

TEST_F(Daily, AWholeCycleAndIntoTheNext) {
    // First launch: gift 1 waits and the cycle starts today.
    EXPECT_TRUE(Claimable());
    EXPECT_TRUE(notice->ActiveSelf());
    EXPECT_TRUE(PrefInfo::LastDayLoginDate()->IsSameDay(clock->Now()));
    std::vector<int> paid;
    for (int day = 0; day < 9; ++day) {
        SCOPED_TRACE(day);
        panel->SetUp();
        ASSERT_TRUE(Claimable());
        EXPECT_EQ(Tile(day % 7), UIDailyBtnGroup::Look::Today);
        paid.push_back(OpenAndClaim());
        EXPECT_FALSE(notice->ActiveSelf());
        clock->AdvanceDays(1);
        Frames(2);
    }
    EXPECT_EQ(paid, (std::vector<int>{1, 1, 2, 2, 3, 3, 5, 1, 1}));
    EXPECT_TRUE(PrefInfo::Complete7Day());
    EXPECT_EQ(PrefInfo::GetDayClaim(), 9);
    EXPECT_EQ(PrefInfo::CurrentDailyIndex(), 2);
}

TEST_F(Daily, OneClaimPerCalendarDayWithTheGameKeptOpenAcrossMidnight) {
    clock->Set(zv::DateTime(2026, 3, 5, 23, 59, 0));
    EXPECT_EQ(OpenAndClaim(), 1);
    // A second claim the same day pays nothing.
    EXPECT_EQ(OpenAndClaim(), 0);
    EXPECT_FALSE(Claimable());
    // Past midnight, without a restart: the next gift waits, its button usable, the dot back.
    clock->Set(zv::DateTime(2026, 3, 6, 0, 0, 1));
    Frames(2);
    EXPECT_TRUE(Claimable());
    EXPECT_TRUE(notice->ActiveSelf());
    EXPECT_EQ(OpenAndClaim(), 1);
    EXPECT_EQ(OpenAndClaim(), 0);
}

TEST_F(Daily, TheRuleRunsAgainWhenTheAppComesBack) {
    EXPECT_EQ(OpenAndClaim(), 1);
    clock->AdvanceDays(1);
    // The clock moves while the app is away; the frame check is not what finds the new day here.
    manager->OnAppPause(true);
    manager->OnAppPause(false);
    EXPECT_TRUE(Claimable());
}

TEST_F(Daily, OneClaimPerDayAcrossARestart) {
    EXPECT_EQ(OpenAndClaim(), 1);
    Restart();
    EXPECT_FALSE(Claimable());
    EXPECT_EQ(OpenAndClaim(), 0);
    clock->AdvanceDays(1);
    Restart();
    EXPECT_TRUE(Claimable());
    EXPECT_EQ(OpenAndClaim(), 1);
}

TEST_F(Daily, MissedDaysAreNeitherLostNorPaid) {
    for (int d = 0; d < 3; ++d) {
        EXPECT_GT(OpenAndClaim(), 0);
        clock->AdvanceDays(1);
        Frames(2);
    }
    // Gift 3 was claimed on 7 March; the next opening is on 7 April, the same day of the month.
    clock->Set(zv::DateTime(2026, 4, 7, 12, 0, 0));
    Restart();
    EXPECT_TRUE(Claimable());
    EXPECT_EQ(Tile(3), UIDailyBtnGroup::Look::Today);
    EXPECT_EQ(Tile(2), UIDailyBtnGroup::Look::Claimed);
    EXPECT_EQ(OpenAndClaim(), 2);
}

TEST_F(Daily, AfterAFinishedCycleASecondOpeningOnALaterDayStillHasTheGift) {
    // Seven days claimed; the seventh today.
    for (int d = 0; d < 7; ++d) {
        if (d > 0) clock->AdvanceDays(1);
        Frames(2);
        OpenAndClaim();
    }
    Restart();
    EXPECT_FALSE(Claimable()) << "the seventh gift was claimed today";
    EXPECT_FALSE(notice->ActiveSelf());
    // A later day: the first opening starts a new cycle, and a second one that day must not find
    // "claimed today" in the date the first one wrote.
    clock->AdvanceDays(2);
    Restart();
    EXPECT_TRUE(Claimable());
    Restart();
    EXPECT_TRUE(Claimable());
    EXPECT_EQ(OpenAndClaim(), 1);
}

TEST_F(Daily, DoubleAfterATwoHintGiftAddsFourMore) {
    PrefKeys::CurrentDailyIndex.Set(2);
    PrefInfo::SaveTimeLastLogin(zv::DateTime(2026, 3, 4).FormatLongDate());
    Restart();
    panel->SetUp();
    int was = wallet->GetHint();
    manager->OnClickClaimBtn();
    EXPECT_TRUE(manager->x2RewardBtn->GetObject()->ActiveSelf());
    fly->isActive = false;
    manager->OnClickX2RewardBtn();
    EXPECT_EQ(wallet->GetHint() - was, 6);
    EXPECT_FALSE(manager->x2RewardBtn->GetObject()->ActiveSelf());
    // Only once.
    manager->OnX2Reward();
    EXPECT_EQ(wallet->GetHint() - was, 6);
}

TEST_F(Daily, AGiftInAnotherCurrencyPaysInThatCurrency) {
    manager->dailyGiftsList[0] = {50, Currency::Gold, "sprites/ui/icons/coin.svg", 0};
    manager->dailyGiftsList[1] = {3, Currency::Gem, "sprites/ui/icons/gem.svg", 0};
    int coins = wallet->GetCoin();
    OpenAndClaim();
    EXPECT_EQ(wallet->GetCoin() - coins, 50);
    clock->AdvanceDays(1);
    Frames(2);
    int gems = wallet->GetGem();
    OpenAndClaim();
    EXPECT_EQ(wallet->GetGem() - gems, 3);
}

TEST_F(Daily, AStoredDayOutsideTheCycleStartsAgainAtDayOne) {
    for (int bad : {7, 12, -3}) {
        SCOPED_TRACE(bad);
        PrefKeys::CurrentDailyIndex.Set(bad);
        PrefInfo::SaveTimeLastLogin(clock->Now().AddDays(-1).FormatLongDate());
        Restart();
        EXPECT_EQ(PrefInfo::CurrentDailyIndex(), 0);
        EXPECT_TRUE(Claimable());
        EXPECT_EQ(Tile(0), UIDailyBtnGroup::Look::Today);
    }
    EXPECT_EQ(log.Count(zv::LogLevel::Error, {"stored day index", "outside 0 to 6"}), 3);
}

TEST_F(Daily, CountdownToMidnightAndTheNextGiftWhenItComes) {
    clock->Set(zv::DateTime(2026, 3, 5, 23, 59, 57));
    panel->SetUp();
    Frames(1);
    manager->OnClickClaimBtn();
    Frames(1);
    ASSERT_TRUE(panel->countdownText->GetObject()->ActiveSelf());
    EXPECT_EQ(panel->countdownText->text, "00:00:03");
    EXPECT_TRUE(panel->notiText->ActiveSelf());
    EXPECT_FALSE(panel->claimText->ActiveSelf());
    clock->Set(zv::DateTime(2026, 3, 5, 23, 59, 59));
    Frames(61);
    EXPECT_EQ(panel->countdownText->text, "00:00:01");
    clock->Set(zv::DateTime(2026, 3, 6, 0, 0, 0));
    Frames(2);
    // Midnight on the open page: the countdown gives way to the next gift.
    EXPECT_FALSE(panel->countdownText->GetObject()->ActiveSelf());
    EXPECT_TRUE(panel->claimText->ActiveSelf());
    EXPECT_TRUE(Claimable());
    EXPECT_EQ(UIDailyGiftPanel::FormatCountdown(zv::TimeSpan::FromSeconds(12 * 3600 + 5 * 60 + 9)), "12:05:09");
}

} // namespace
