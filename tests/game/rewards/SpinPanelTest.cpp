// The lucky wheel on the settable device clock: the 24-hour free spin, the motion to a stop and
// its payout, x2, the countdown, and a wheel that is not eight sectors.
#include "RewardsTestKit.h"

#include <algorithm>

using namespace rewardtest;

namespace {

// Loads the panel without opening it, so a test can store the last spin time or change the prize
// list before panel->SetUp() reads them and chooses which spin button to show.
struct Wheel : RewardWorld {
    SpinPanel* panel = nullptr;
    void SetUp() override {
        RewardWorld::SetUp();
        panel = LoadPage<SpinPanel>("screens/SpinPanel");
        ASSERT_TRUE(panel);
        Frames(1);
    }
    // Spins by the free button and waits until the wheel has stopped and paid.
    void SpinToStop(bool free = true) {
        // canSpin is the signal for both ends of a spin: it drops as soon as a spin starts and
        // returns once the wheel has stopped and paid. Checking that it is false first matters,
        // because a refused spin would otherwise satisfy the wait at once.
        if (free) panel->Spin();
        else panel->AdSpin();
        ASSERT_FALSE(panel->canSpin);
        ASSERT_TRUE(RunUntil([&] { return panel->canSpin; }, 30)) << "the wheel never stopped";
    }
    // A skin has no balance and falls to the default 0, so skin prizes are checked through
    // PrefInfo::IsUnlocked instead.
    int Balance(Currency c) const {
        switch (c) {
        case Currency::Gold: return wallet->GetCoin();
        case Currency::Gem: return wallet->GetGem();
        case Currency::Hint: return wallet->GetHint();
        default: return 0;
        }
    }
};

TEST_F(Wheel, FreeSpinIsDueTwentyFourHoursAfterTheLastOne) {
    // A new player's first spin is free.
    panel->SetUp();
    EXPECT_TRUE(Shown(panel->freeSpinBtn));
    EXPECT_FALSE(Shown(panel->adSpinBtn));

    // The limit is inclusive: 86400 seconds is 24 * 3600 and the spin is due, while one second
    // less still waits.
    struct Case {
        const char* name;
        zv::TimeSpan sinceLast;
        bool free;
    } cases[] = {
        {"23:59:59 after the last spin", zv::TimeSpan::FromSeconds(86399), false},
        {"24:00:00 after it", zv::TimeSpan::FromSeconds(86400), true},
        {"two days after", zv::TimeSpan::FromDays(2), true},
        {"the clock set back an hour before the last spin", zv::TimeSpan::FromHours(-1), false},
    };
    // Order matters here: the check after the loop reads the label left by the last case, the
    // clock set back, so a new case belongs above that one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Subtracting the -1 hour span puts the last spin one hour into the future.
        PrefInfo::SetLastSpinTime(clock->Now() - c.sinceLast);
        // The buttons are chosen when the panel is set up, so each case closes it, gives the
        // closing some frames and opens it again.
        panel->Close();
        Frames(30);
        panel->SetUp();
        EXPECT_EQ(Shown(panel->freeSpinBtn), c.free);
        EXPECT_EQ(Shown(panel->adSpinBtn), !c.free);
        Frames(2);
        std::string text = panel->timeText->text;
        // A due spin leaves the label empty; otherwise the caption and the time stand on two
        // lines, which is why a line break is looked for.
        if (c.free) EXPECT_EQ(text, "");
        else EXPECT_NE(text.find("\n"), std::string::npos) << text;
    }
    // Set back: the wait never reads more than a day.
    EXPECT_NE(panel->timeText->text.find("24:00:00"), std::string::npos) << panel->timeText->text;
}

TEST_F(Wheel, CountdownCountsDownEachSecondAndEmptiesAtTwentyFourHours) {
    clock->Set(zv::DateTime(2026, 6, 1, 10, 0, 0));
    PrefInfo::SetLastSpinTime(zv::DateTime(2026, 6, 1, 10, 0, 0));
    // The third row checks the borrow across minutes and hours: from 10:00:00 to 08:59:05 the next
    // day is 22:59:05, and 24:00:00 less that is 01:00:55. The last row is exactly 24 hours, where
    // the text must be empty and not 00:00:00.
    struct Case {
        zv::DateTime now;
        const char* text;
    } cases[] = {
        {zv::DateTime(2026, 6, 1, 10, 0, 1), "Free spin in\n23:59:59"},
        {zv::DateTime(2026, 6, 1, 10, 0, 2), "Free spin in\n23:59:58"},
        {zv::DateTime(2026, 6, 2, 8, 59, 5), "Free spin in\n01:00:55"},
        {zv::DateTime(2026, 6, 2, 10, 0, 0), ""},
    };
    for (const Case& c : cases) {
        clock->Set(c.now);
        // CountdownText works from the stored last spin time and the device clock alone, so no
        // open panel is needed for these rows.
        EXPECT_EQ(SpinPanel::CountdownText(), c.text);
    }
    // On the open panel the label follows the clock, refreshed once a second.
    clock->Set(zv::DateTime(2026, 6, 1, 10, 0, 1));
    panel->SetUp();
    Frames(2);
    EXPECT_EQ(panel->timeText->text, "Free spin in\n23:59:59");
    clock->Set(zv::DateTime(2026, 6, 1, 10, 0, 2));
    // Setting the device clock does not redraw the label; frames have to run until the panel's
    // next refresh.
    Frames(61);
    EXPECT_EQ(panel->timeText->text, "Free spin in\n23:59:58");
}

TEST_F(Wheel, SectorUnderThePointer) {
    // Eight sectors are 45 degrees wide and centred on multiples of 45, so sector 0 reaches across
    // zero from 337.5 up to, but not including, 22.5. Half a sector is added before dividing:
    // (337.4 + 22.5) / 45 is just under 8 and gives 7, while 337.5 gives 8, which must wrap to 0.
    struct Case {
        float angle;
        int sector;
    } cases[] = {{0, 0}, {22.4f, 0}, {22.5f, 1}, {67.4f, 1}, {180, 4}, {337.4f, 7}, {337.5f, 0}, {350, 0}, {359.9f, 0}};
    for (const Case& c : cases) EXPECT_EQ(SpinPanel::SectorAt(c.angle, 8), c.sector) << c.angle;
}

TEST_F(Wheel, AFreeSpinStopsOnASectorAndPaysItsPrize) {
    panel->SetUp();
    SpinToStop();
    // What is paid is what stopped under the pointer, and that lane is lit.
    int b = SpinPanel::SectorAt(panel->wheelTransform->LocalRotation(), 8);
    EXPECT_EQ(panel->lastBlock, b);
    EXPECT_TRUE(panel->lanes[size_t(b)]->IsSelected());
    const RewardData& won = panel->currentResult;
    EXPECT_EQ(won.amount, panel->rewardDatas[size_t(b)].amount);
    // For a skin the amount is the skin's number, not a quantity. For the other prizes the balance
    // itself is compared, which relies on a fresh wallet holding one hint and no gold or gems.
    if (won.currency == Currency::Skin) EXPECT_TRUE(PrefInfo::IsUnlocked(won.amount, 0));
    else EXPECT_EQ(Balance(won.currency) - (won.currency == Currency::Hint ? 1 : 0), won.amount);
    // The free spin is used up now; every sector passed buzzed once.
    EXPECT_EQ(PrefInfo::GetLastSpinTime(), clock->Now());
    // More than eight pulses on eight sectors means that the wheel went past a full turn before it
    // stopped.
    EXPECT_GT(vibrator->Pulses(), 8);
    EXPECT_EQ(Shown(panel->x2RewardBtn), won.currency != Currency::Skin);
    EXPECT_FALSE(Shown(panel->freeSpinBtn));
    const auto& events = FireBaseManager::SentEvents();
    EXPECT_NE(std::find(events.begin(), events.end(), "SpinPanel_FreeSpin"), events.end());
}

TEST_F(Wheel, AVideoSpinLeavesTheFreeSpinClockAlone) {
    // Three hours is well short of a day, so the video button is the one on offer. If a video spin
    // stored its own time, the player's free spin would be pushed back by those three hours.
    zv::DateTime last = clock->Now() - zv::TimeSpan::FromHours(3);
    PrefInfo::SetLastSpinTime(last);
    panel->SetUp();
    ASSERT_TRUE(Shown(panel->adSpinBtn));
    SpinToStop(false);
    EXPECT_EQ(PrefInfo::GetLastSpinTime(), last);
}

TEST_F(Wheel, EachKindOfPrizePaysByItsCurrency) {
    struct Case {
        RewardData prize;
        Currency balance;
        int gain;
        int icons;
    } cases[] = {
        {{200, Currency::Gold, "", 0}, Currency::Gold, 200, 10},
        {{5, Currency::Gem, "", 0}, Currency::Gem, 5, 5},
        {{2, Currency::Hint, "", 0}, Currency::Hint, 2, 10},
        {{300, Currency::Gem, "", 0}, Currency::Gem, 300, RewardEffect::kMaxIcons},
    };
    panel->SetUp();
    for (const Case& c : cases) {
        SCOPED_TRACE(zv::EnumName(c.prize.currency) + std::to_string(c.prize.amount));
        // Icons left from the case before would be counted in this one, so the effect is emptied
        // and switched off first.
        fly->Clean();
        fly->isActive = false;
        // Gems are paid in two of the cases, so the gain is measured from the balance just before
        // each payout.
        int was = Balance(c.balance);
        // Setting the result by hand and calling Reward skips the spin, so amounts that need not
        // be on the wheel can be paid.
        panel->currentResult = c.prize;
        panel->Reward();
        EXPECT_EQ(Balance(c.balance) - was, c.gain);
        EXPECT_EQ(MostIcons(3), c.icons);
        EXPECT_EQ(ActiveIcons(), 0) << "the icons reach the counter and go";
    }
    // A skin the player does not own is granted, and shows no icons.
    fly->isActive = false;
    panel->currentResult = {3, Currency::Skin, "", 0};
    panel->Reward();
    EXPECT_TRUE(PrefInfo::IsUnlocked(3, 0));
    EXPECT_EQ(MostIcons(1), 0);
}

TEST_F(Wheel, AnOwnedSkinIsShownAndPaidAsAThousandCoins) {
    // Ownership has to be stored before the panel is set up, because the skin prize is swapped for
    // coins there.
    PrefInfo::SetUnlocked(1, 1, 0);
    panel->SetUp();
    int skins = 0, thousands = 0;
    for (size_t i = 0; i < panel->rewardDatas.size(); ++i) {
        const RewardData& r = panel->rewardDatas[i];
        if (r.currency == Currency::Skin) ++skins;
        if (r.currency == Currency::Gold && r.amount == 1000) {
            ++thousands;
            // The whole prize is replaced, icon and lane text included, so what the player sees
            // agrees with what is paid.
            EXPECT_EQ(r.icon, panel->coinSprite);
            EXPECT_EQ(panel->lanes[i]->rewardText->text, "+1000<sprite=0>");
        }
    }
    EXPECT_EQ(skins, 0);
    EXPECT_EQ(thousands, 1);
}

TEST_F(Wheel, LanesShowTheirPrizesAndTheSkinLaneReadsFreeHero) {
    panel->SetUp();
    for (size_t i = 0; i < 8; ++i) {
        const RewardData& r = panel->rewardDatas[i];
        std::string text = panel->lanes[i]->rewardText->text;
        if (r.currency == Currency::Skin) EXPECT_EQ(text, "Free Hero");
        else EXPECT_EQ(text, SpinLane::PrizeText(r));
    }
    EXPECT_EQ(SpinLane::PrizeText({5, Currency::Gem, "", 0}), "+5<sprite=3>");
    EXPECT_EQ(SpinLane::PrizeText({2, Currency::Hint, "", 0}), "+2<sprite=1>");
}

TEST_F(Wheel, DoubleAfterAGemPrizePaysItOnceMore) {
    panel->SetUp();
    SpinToStop();
    // The spin may have landed on any sector, even a skin that hides the double button, so the
    // result and the button are both put in a known state.
    panel->currentResult = {5, Currency::Gem, "", 0};
    panel->x2RewardBtn->SetActive(true);
    fly->isActive = false;
    // Read after the spin, which may have paid gems itself.
    int gems = wallet->GetGem();
    panel->X2Reward();
    EXPECT_EQ(wallet->GetGem() - gems, 5);
    EXPECT_FALSE(Shown(panel->x2RewardBtn));
    EXPECT_FALSE(Shown(panel->noThankBtn));
    EXPECT_TRUE(Shown(panel->adSpinBtn));
    EXPECT_EQ(MostIcons(3), 5);
    // The offer is gone with its button: asking again pays nothing.
    panel->X2Reward();
    EXPECT_EQ(wallet->GetGem() - gems, 5);
}

TEST_F(Wheel, CloseShopAndBackDoNothingWhileTheWheelTurns) {
    panel->SetUp();
    Frames(70);
    panel->Spin();
    Frames(40);
    // Makes sure that the refusals below are tried on a turning wheel and not on one that has
    // already stopped.
    ASSERT_TRUE(panel->isSpinning);
    panel->Close();
    panel->ToShop();
    PressBack();
    Frames(30);
    EXPECT_TRUE(panel->IsOpen());
    EXPECT_TRUE(panel->isSpinning);
    // A second spin cannot start either.
    panel->AdSpin();
    ASSERT_TRUE(RunUntil([&] { return panel->canSpin; }, 30));
    Frames(70);
    PressBack();
    Frames(40);
    EXPECT_FALSE(panel->IsOpen()) << "once stopped, the back key closes it";
}

TEST_F(Wheel, AWheelThatIsNotEightSectorsKeepsItsSpinButtonsHidden) {
    for (int count : {7, 9}) {
        SCOPED_TRACE(count);
        // Going from 7 to 9 appends default prizes; only the count matters, one short and one
        // over.
        panel->rewardDatas.resize(size_t(count));
        panel->SetUp();
        EXPECT_FALSE(Shown(panel->freeSpinBtn));
        EXPECT_FALSE(Shown(panel->adSpinBtn));
        // Called directly because hiding the button is not enough: Spin itself must refuse, and
        // canSpin staying true shows that no spin began.
        panel->Spin();
        EXPECT_TRUE(panel->canSpin);
        Frames(5);
        panel->Close();
        Frames(30);
    }
    EXPECT_GE(log.Count(zv::LogLevel::Error, {"SpinPanel", "8 prizes and 8 lanes"}), 1);
}

} // namespace
