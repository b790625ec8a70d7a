// The older wheel: its weighted draw over a seeded random source, the day's free spin and its
// countdown, and the faults of a midnight during a spin, the shop or close during a spin, and a
// wheel whose weights and labels do not agree.
#include "RewardsTestKit.h"

#include <map>

using namespace rewardtest;

namespace {

struct OldWheel : RewardWorld {
    SpinPanelOld* panel = nullptr;
    void SetUp() override {
        RewardWorld::SetUp();
        clock->Set(zv::DateTime(2026, 6, 1, 12, 0, 0));
        panel = LoadPage<SpinPanelOld>("screens/SpinPanelOld");
        // A fatal failure in SetUp keeps the test body from running, so the tests use panel
        // without checking it.
        ASSERT_TRUE(panel);
        Frames(1);
    }
    bool SpinEnds(double seconds = 20) { return RunUntil([&] { return !panel->spinning; }, seconds); }
};

TEST_F(OldWheel, WeightedDrawFollowsTheWeights) {
    // The expected slots, 65, 1, 10, 20 and 5, add up to 101 and not 100, because fractional
    // weights such as 64.8 and 0.2 take whole slots, 65 and 1.
    EXPECT_EQ(panel->weightedList.size(), 101u);
    zv::Random::Seed(7);
    std::map<int, int> seen;
    const int draws = 200000;
    for (int i = 0; i < draws; ++i) ++seen[panel->GetRandomNumber()];
    // Indexing a map adds a zero entry for a missing key, so a prize that was not drawn reads as
    // 0.
    EXPECT_EQ(seen[1], 0) << "a weight of 0 never comes";
    // With 200000 draws the likeliest prize has a standard deviation of about 0.001, so the 0.005
    // tolerance leaves more than four of them.
    std::map<int, double> odds = {{2, 65 / 101.0}, {3, 1 / 101.0}, {4, 10 / 101.0}, {5, 20 / 101.0}, {6, 5 / 101.0}};
    for (auto [prize, p] : odds) EXPECT_NEAR(seen[prize] / double(draws), p, 0.005) << "prize " << prize;
    EXPECT_EQ(SpinPanelOld::FormatOdds(64.8f), "64.80 %");
    EXPECT_EQ(SpinPanelOld::FormatOdds(0.2f), "0.20 %");
}

TEST_F(OldWheel, SectorLabelsShowTheirHints) {
    for (size_t k = 0; k < panel->coinTextList.size(); ++k)
        EXPECT_EQ(panel->coinTextList[k]->text, "x" + std::to_string(k + 1));
}

TEST_F(OldWheel, AFreeSpinTurnsToItsPrizeAndPaysItsHints) {
    panel->SetUp();
    ASSERT_TRUE(panel->freeSpin->GetObject()->ActiveSelf());
    int hints = wallet->GetHint();
    panel->OnClickFreeSpin();
    EXPECT_TRUE(panel->spinning);
    ASSERT_TRUE(SpinEnds());
    // The prize is drawn, so the payment is compared with what the panel says it drew and not with
    // a fixed number.
    EXPECT_EQ(wallet->GetHint() - hints, panel->coinReward);
    // The wheel stops with the prize's sector under the pointer.
    int index = 0;
    while (panel->rewardList[size_t(index)] != panel->coinReward) ++index;
    // A sector further round needs the wheel turned back by as much: at 60 degrees a sector, index
    // 2 rests at -120. Normalizing puts the angle in the form LocalRotation reports.
    float rest = zv::Object::NormalizeAngle(-panel->anglePerItem * float(index));
    EXPECT_NEAR(panel->spinObj->LocalRotation(), rest, 0.01f);
    EXPECT_EQ(PrefKeys::LastSpin.Get(), clock->Now().Date());
    EXPECT_FALSE(panel->freeSpin->GetObject()->ActiveSelf());
    EXPECT_TRUE(panel->adsSpin->GetObject()->ActiveSelf());
    // The same day the panel offers the video spin and counts down to midnight.
    panel->Close();
    Frames(30);
    panel->SetUp();
    EXPECT_FALSE(panel->freeSpin->GetObject()->ActiveSelf());
    EXPECT_TRUE(panel->maskBtn1->ActiveSelf());
    // Only 20 hours after the spin at noon, so the free spin must depend on the calendar day and
    // not on 24 hours having passed.
    clock->Set(zv::DateTime(2026, 6, 2, 8, 0, 0));
    panel->Close();
    Frames(30);
    panel->SetUp();
    EXPECT_TRUE(panel->freeSpin->GetObject()->ActiveSelf()) << "a new day, a new free spin";
}

TEST_F(OldWheel, CountdownAfterASpinAtOneMinuteToMidnight) {
    clock->Set(zv::DateTime(2026, 6, 1, 23, 59, 0));
    panel->SetUp();
    panel->OnClickFreeSpin();
    ASSERT_TRUE(SpinEnds());
    Frames(2);
    // Comparing as text works because the fields are zero-padded to a fixed width; the length
    // check below rules out a blank label, which would also compare as less.
    EXPECT_LE(panel->onCountdownText->text, std::string("00:01:00"));
    EXPECT_EQ(panel->onCountdownText->text.size(), 8u);
    clock->Set(zv::DateTime(2026, 6, 2, 0, 0, 1));
    // 61 frames are just over a second, enough for a once-a-second refresh. Past midnight the
    // label must stay at zero and not start on the next day's count.
    Frames(61);
    EXPECT_EQ(panel->onCountdownText->text, "00:00:00");
}

TEST_F(OldWheel, MidnightDuringAVideoSpinStopsOnlyTheCountdown) {
    clock->Set(zv::DateTime(2026, 6, 1, 23, 59, 55));
    // Marks today's free spin as used, so the panel opens with the video spin.
    PrefKeys::LastSpin.Set(clock->Now().Date());
    panel->SetUp();
    ASSERT_TRUE(panel->adsSpin->GetObject()->ActiveSelf());
    int hints = wallet->GetHint();
    panel->OnClickAdsSpin();
    ASSERT_TRUE(panel->spinning);
    Frames(60);
    clock->Set(zv::DateTime(2026, 6, 2, 0, 0, 1));
    // About two seconds of the spin have passed by now, so it is still running when the countdown
    // reaches zero.
    Frames(62);
    EXPECT_EQ(panel->onCountdownText->text, "00:00:00");
    EXPECT_TRUE(panel->spinning) << "the spin goes on";
    ASSERT_TRUE(SpinEnds());
    EXPECT_EQ(wallet->GetHint() - hints, panel->coinReward);
    // Without this, a spin that drew nothing and paid nothing would pass the comparison above.
    EXPECT_GT(panel->coinReward, 0);
    Frames(70);
    EXPECT_FALSE(panel->maskBtn2->ActiveSelf());
    EXPECT_TRUE(panel->adsSpin->interactable);
}

TEST_F(OldWheel, CloseShopBackAndASecondSpinAreIgnoredWhileSpinning) {
    panel->SetUp();
    Frames(70);
    panel->OnClickFreeSpin();
    Frames(10);
    // Kept to show later that the wheel really went on turning, not just that the spinning flag
    // stayed set.
    float angle = panel->spinObj->LocalRotation();
    panel->Close();
    panel->OnclickShopCoin();
    PressBack();
    panel->OnClickAdsSpin();
    Frames(30);
    EXPECT_TRUE(panel->IsOpen());
    EXPECT_TRUE(panel->spinning);
    EXPECT_NE(panel->spinObj->LocalRotation(), angle);
    // Read in mid-spin, before the prize is paid, so the difference holds the whole payment and
    // would show a second one.
    int hints = wallet->GetHint();
    ASSERT_TRUE(SpinEnds());
    EXPECT_EQ(wallet->GetHint() - hints, panel->coinReward) << "paid once";
}

TEST_F(OldWheel, WeightsAndLabelsThatDisagreeTurnTheSpinsOff) {
    struct Case {
        const char* name;
        std::vector<WeightedValue> weights;
        size_t labels;
    } cases[] = {
        {"no weights", {}, 6},
        {"every weight 0", {{1, 0}, {2, 0}}, 6},
        {"fewer labels than weights", {{1, 0}, {2, 64.8f}, {3, 0.2f}, {4, 10}, {5, 20}, {6, 5}}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zv::Object* o = world->CreateObject("Broken", canvas);
        // Kept inactive while its fields are filled, so the panel checks its weights and labels on
        // activation with everything in place.
        o->SetActive(false);
        auto* b = o->AddComponent<SpinPanelOld>();
        b->PricesWithWeights = c.weights;
        b->rewardList = {1, 2, 3, 4, 5, 6};
        for (size_t k = 0; k < c.labels; ++k)
            b->coinTextList.emplace_back(world->CreateObject("L", o)->AddComponent<zv::Label>());
        auto* freeBtn = world->CreateObject("Free", o)->AddComponent<zv::Button>();
        auto* adBtn = world->CreateObject("Ad", o)->AddComponent<zv::Button>();
        b->freeSpin = zv::Ref<zv::Button>(freeBtn);
        b->adsSpin = zv::Ref<zv::Button>(adBtn);
        o->SetActive(true);
        EXPECT_FALSE(b->IsValid());
        EXPECT_FALSE(freeBtn->interactable);
        EXPECT_FALSE(adBtn->interactable);
        // Opening the panel and pressing both buttons must not turn the spins back on, so the
        // button is checked again afterwards.
        b->SetUp();
        b->OnClickFreeSpin();
        b->OnClickAdsSpin();
        EXPECT_FALSE(b->spinning);
        EXPECT_FALSE(freeBtn->interactable);
        world->Destroy(o);
        Frames(1);
    }
    // One error per broken wheel: opening it and pressing its buttons adds no further reports.
    EXPECT_EQ(log.Count(zv::LogLevel::Error, {"SpinPanelOld", "spins are off"}), 3);
}

} // namespace
