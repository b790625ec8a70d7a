// The lives stock on the settable device clock and the virtual frame clock: start-up credit,
// the band table, the countdown, spending, and the counters that follow.
#include "../screens/PanelTestKit.h"

#include "game/progress/HeartIcon.h"
#include "game/progress/HeartManager.h"
#include "game/progress/PrefInfo.h"
#include "game/progress/PrefKeys.h"
#include "game/progress/TimeCounter.h"

using namespace screentest;
using zv::DateTime;
using zv::TimeSpan;

namespace {

// Unlocked Mode0 level that puts the player in a band of the built-in table.
constexpr int kOneMinute = 41;   // 40 passed
constexpr int kThree = 61;       // 60 passed
constexpr int kTen = 251;        // 250 passed

// Fixture for the tests below. They write the saved record first and only then call Start, because
// the start-up credit is worked out from what is stored at that moment.
struct Lives : ScreenWorld {
    HeartManager* hearts = nullptr;
    DateTime now() const { return clock->Now(); }
    // ago is taken back from the device clock, so a negative span puts the stamp in the future.
    // With nullopt no stamp is written, which is how a record without a running period looks.
    void Seed(int heart, std::optional<TimeSpan> ago, int unlocked) {
        PrefInfo::SetHeart(heart);
        if (ago) PrefInfo::SetLastDieTime(now() - *ago);
        PrefInfo::SetTotalUnlockedLevel(unlocked, GameMode::Mode0);
    }
    HeartManager* Start(StateDropdown counter = StateDropdown::On) {
        zv::Object* o = world->CreateObject("HeartManager");
        // The object stays inactive while the component is added and set up, so start-up already
        // sees the chosen UseHeartCounter. The frame after activation lets it run.
        o->SetActive(false);
        hearts = o->AddComponent<HeartManager>();
        hearts->UseHeartCounter = counter;
        o->SetActive(true);
        Frames(1);
        return hearts;
    }
    HeartIcon* Icon() {
        zv::Object* o = world->CreateObject("Lives", canvas);
        // Inactive until the labels and panels are wired, so the icon does not wake with empty
        // references.
        o->SetActive(false);
        auto* icon = o->AddComponent<HeartIcon>();
        icon->amountText = zv::Ref<zv::Label>(Make<zv::Label>("Amount", o));
        icon->timeText = zv::Ref<zv::Label>(Make<zv::Label>("Time", o));
        icon->timePanel = zv::Ref<zv::Object>(world->CreateObject("TimePanel", o));
        icon->unlimitedIcon = zv::Ref<zv::Object>(world->CreateObject("Unlimited", o));
        icon->moreIcon = zv::Ref<zv::Object>(world->CreateObject("More", o));
        o->SetActive(true);
        Frames(1);
        return icon;
    }
    // The fallback of -99 is no valid count, so a missing key cannot pass for a stored zero.
    static int StoredHeart() { return zv::Prefs::Get().GetInt("Heart", -99); }
    static std::optional<DateTime> StoredPeriod() { return PrefKeys::LastDieTime.Read(); }
};

TEST_F(Lives, AFreshRecordHasFiveLivesAndNoCountdown) {
    Start();
    HeartIcon* icon = Icon();
    EXPECT_EQ(hearts->currentHeart, 5);
    EXPECT_FALSE(StoredPeriod());
    EXPECT_EQ(icon->amountText->text, "5");
    EXPECT_EQ(icon->timeText->text, "<size=34>Lives</size>");
    EXPECT_FALSE(icon->timePanel->ActiveSelf());
    EXPECT_FALSE(icon->moreIcon->ActiveSelf());
    // No level is passed here, so the band is one minute. Two minutes would bring a life if a
    // countdown ran at full, and the count would leave five.
    Wait(120);
    EXPECT_EQ(hearts->currentHeart, 5);
}

// What start-up makes of a stored stock, a stored period start and the progress.
struct StartCase {
    const char* name;
    int heart;
    std::optional<double> agoMinutes; // "LastDieTime" this long ago (negative: in the future)
    int unlocked;
    int lives;                        // after start-up
    // Measured from the seeded stamp. Rows without a seeded stamp have nothing to measure from,
    // and expect the period to start at the current time.
    std::optional<double> periodMovedMinutes; // how far "LastDieTime" moved forward; nullopt: untouched
    std::optional<double> leftSeconds;        // the countdown; nullopt: none
};
// googletest finds this overload by argument type and prints the row's name instead of its raw
// bytes.
void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

// Whole periods are credited and the stamp moves by exactly those. In the second row 7 minutes
// hold two 3-minute periods, so 1 life becomes 3, the stamp moves 6 minutes, and the 1 minute left
// over leaves 120 seconds to go. In the fourth row a week is 10080 minutes, or 1008 periods, but
// the count stops at five. The first and fourth rows reach full and still expect a stored stamp.
const StartCase kStartCases[] = {
    {"3 lives, 25 min into a 10-min band: two come back, the period moves 20 min", 3, 25, kTen, 5, 20, {}},
    {"1 life, 7 min into a 3-min band: two come back, 2 min to the next", 1, 7, kThree, 3, 6, 120},
    {"1 life, 40 s into a 1-min band: none yet, 20 s to go", 1, 40.0 / 60, kOneMinute, 1, 0, 20},
    {"4 lives after a week away: full, and no more than full", 4, 7 * 24 * 60, kTen, 5, 7 * 24 * 60, {}},
    {"a clock set back: nothing is taken, the period starts again now", 2, -30, kTen, 2, -30, 600},
    {"below full with no period stored: it starts now, and is stored", 3, {}, kTen, 3, {}, 600},
};

class LivesAtStart : public Lives, public ::testing::WithParamInterface<StartCase> {};

TEST_P(LivesAtStart, CreditWholePeriodsAndCarryTheRest) {
    const StartCase& c = GetParam();
    DateTime before = now();
    if (c.agoMinutes) Seed(c.heart, TimeSpan::FromMinutes(*c.agoMinutes), c.unlocked);
    else Seed(c.heart, std::nullopt, c.unlocked);
    Start();
    EXPECT_EQ(hearts->currentHeart, c.lives);
    EXPECT_GE(StoredHeart(), 0) << "never a negative count";
    // The stored count is compared only where start-up changed it; for the other rows the check
    // above merely needs a stored, non-negative value.
    if (c.lives != c.heart) {
        EXPECT_EQ(StoredHeart(), c.lives);
    }
    if (c.periodMovedMinutes) {
        ASSERT_TRUE(StoredPeriod());
        // For the row that starts 7 minutes back, the new stamp lies 1 minute back, and the
        // difference is the expected 6. A future stamp of 30 minutes moves by -30, which is the
        // current time.
        EXPECT_EQ(*StoredPeriod() - (before - TimeSpan::FromMinutes(*c.agoMinutes)), TimeSpan::FromMinutes(*c.periodMovedMinutes));
    } else {
        ASSERT_TRUE(StoredPeriod()) << "a period below full is kept for the next start";
        EXPECT_EQ(*StoredPeriod(), before);
    }
    if (c.leftSeconds) {
        EXPECT_EQ(hearts->span, TimeSpan::FromSeconds(*c.leftSeconds));
    }
}

INSTANTIATE_TEST_SUITE_P(Lives, LivesAtStart, ::testing::ValuesIn(kStartCases));

TEST_F(Lives, TheBandFollowsTheLevelsPassed) {
    struct Case {
        int unlocked;
        float minutes;
    };
    Start();
    // The number passed is the unlocked level minus one, and a bound belongs to its own band: 51
    // means 50 passed and still gives 1 minute, 52 means 51 passed and gives 3. The same edge
    // shows at 301 and 302.
    for (Case c : {Case{1, 1}, Case{41, 1}, Case{51, 1}, Case{52, 3}, Case{61, 3}, Case{150, 5}, Case{251, 10},
                   Case{301, 10}, Case{302, 15}, Case{1001, 15}}) {
        PrefInfo::SetTotalUnlockedLevel(c.unlocked, GameMode::Mode0);
        hearts->CheckRefillTime();
        EXPECT_EQ(HeartManager::REFILL_TIME, c.minutes) << c.unlocked - 1 << " passed";
    }
    // Past every bound the value stays as it was (the unlocked level never passes the level count,
    // so a table shorter than the catalogue shows it).
    TearDown();
    // Rebuilds the world inside the test, so the second half starts from a fresh record and a new
    // manager.
    SetUp();
    HeartManager::REFILL_TIMES = "50-1,100-3";
    Start();
    PrefInfo::SetTotalUnlockedLevel(200, GameMode::Mode0);
    // Neither table holds a 7, so finding it again proves that the check wrote nothing for 199
    // passed, beyond the last bound of 100.
    HeartManager::REFILL_TIME = 7;
    hearts->CheckRefillTime();
    EXPECT_EQ(HeartManager::REFILL_TIME, 7);
    // The table is static and outlives the fixture, so it is put back for the tests that run
    // later.
    HeartManager::REFILL_TIMES = HeartManager::kBuiltInRefillTimes;
}

TEST_F(Lives, ABandTableThatIsNotWholeIsRefusedForTheBuiltInOne) {
    // One bad entry refuses the whole table, even when another is good, as in "50-1,100". The rows
    // cover an empty table, a missing separator, zero, negative and non-finite minutes, an empty
    // entry, a bound that is no number and text after the number.
    for (const char* table : {"", "abc", "50-1,100", "50-0", "50-1,100--3", "50-1,,100-3", "x-3", "50-nan", "50-1.5x"}) {
        TearDown();
        SetUp();
        HeartManager::REFILL_TIMES = table;
        // 60 passed falls in the built-in 3-minute band, so 5 minutes hold one whole period and 2
        // lives become 3. That shows the built-in table is in force during the start-up credit,
        // not just afterwards.
        Seed(2, TimeSpan::FromMinutes(5), kThree);
        Start();
        EXPECT_EQ(HeartManager::REFILL_TIME, 3) << table;
        EXPECT_EQ(hearts->currentHeart, 3) << table << ": one 3-minute period passed";
        EXPECT_EQ(log.Count(zv::LogLevel::Error, {"life table", "refused"}), 1) << table;
    }
    // A space after the comma is accepted.
    HeartManager::REFILL_TIMES = "10-2, 2000-4";
    std::vector<int> bounds;
    std::vector<float> minutes;
    ASSERT_TRUE(HeartManager::ParseBands(HeartManager::REFILL_TIMES, bounds, minutes, nullptr));
    EXPECT_EQ(bounds, (std::vector<int>{10, 2000}));
    EXPECT_EQ(minutes, (std::vector<float>{2, 4}));
    HeartManager::REFILL_TIMES = HeartManager::kBuiltInRefillTimes;
}

TEST_F(Lives, TheCountdownRunsOnGameTimeAndBringsALifeBack) {
    Seed(3, TimeSpan::FromSeconds(0), kOneMinute);
    Start();
    HeartIcon* icon = Icon();
    EXPECT_EQ(icon->timeText->text, "01:00");
    // About 29.5 seconds are left, and the label still shows 30.
    Wait(30.5);
    EXPECT_EQ(icon->timeText->text, "00:30");
    EXPECT_TRUE(icon->timePanel->ActiveSelf());
    EXPECT_TRUE(icon->moreIcon->ActiveSelf());
    zv::Time::SetTimeScale(0);
    Wait(60);
    EXPECT_EQ(icon->timeText->text, "00:30") << "frozen with the game";
    zv::Time::SetTimeScale(1);
    // Wait moves only the frame clock. The device clock is moved by hand, so the stamp written
    // when the life returns can be told from the seeded one.
    clock->Advance(TimeSpan::FromSeconds(30));
    // 30.5 and 31 seconds of running time make 61.5, just past the one-minute period; the 60
    // frozen seconds do not count.
    Wait(31);
    EXPECT_EQ(hearts->currentHeart, 4);
    EXPECT_EQ(icon->amountText->text, "4");
    EXPECT_EQ(StoredHeart(), 4);
    EXPECT_EQ(*StoredPeriod(), now()) << "the next period starts now";
    Wait(60.1);
    EXPECT_EQ(hearts->currentHeart, 5);
    EXPECT_FALSE(StoredPeriod()) << "deleted when full";
    EXPECT_EQ(icon->timeText->text, "<size=34>Lives</size>");
    EXPECT_FALSE(icon->moreIcon->ActiveSelf());
}

TEST_F(Lives, WhatWasEarnedInTheBackgroundIsCreditedOnReturn) {
    Seed(2, TimeSpan::FromSeconds(0), kTen);
    Start();
    ASSERT_EQ(hearts->currentHeart, 2);
    world->SetAppPaused(true);
    clock->Advance(TimeSpan::FromMinutes(25));
    world->SetAppPaused(false);
    // No frame runs after the return, so the credit has to come from the resume itself. 25 minutes
    // hold two 10-minute periods, which makes 2 lives into 4, and the 5 minutes left over leave 5
    // to go.
    EXPECT_EQ(hearts->currentHeart, 4);
    EXPECT_EQ(hearts->span, TimeSpan::FromMinutes(5));
}

TEST_F(Lives, ALossSpendsOneLifeAndStartsThePeriodFromFull) {
    PrefInfo::SetTotalUnlockedLevel(kThree, GameMode::Mode0);
    Start();
    gc->currentMode = GameMode::Mode2;
    gc->currentLevel = 7;
    hearts->UseHeart();
    EXPECT_EQ(hearts->currentHeart, 4);
    EXPECT_EQ(StoredHeart(), 4);
    EXPECT_EQ(*StoredPeriod(), now());
    EXPECT_EQ(hearts->span, TimeSpan::FromMinutes(3));
    const auto& sent = FireBaseManager::SentEvents();
    // The event name carries the mode and the level padded to three digits, so level 7 becomes
    // 007.
    EXPECT_NE(std::find(sent.begin(), sent.end(), "LOSEHEART_LEVEL_Mode2_007"), sent.end());
    clock->Advance(TimeSpan::FromMinutes(1));
    hearts->UseHeart();
    EXPECT_EQ(*StoredPeriod(), now() - TimeSpan::FromMinutes(1)) << "a running period goes on";
    // Three lives are left, so the last two of these five calls find none to spend.
    for (int i = 0; i < 5; ++i) hearts->UseHeart();
    EXPECT_EQ(hearts->currentHeart, 0) << "never below none";
    EXPECT_EQ(StoredHeart(), 0);
    EXPECT_FALSE(HeartManager::CanPlay());
}

TEST_F(Lives, UnlimitedAndUncountedLivesAreNeverSpent) {
    // A stored zero would show through as no lives if the switched-off counter still read the
    // record.
    PrefInfo::SetHeart(0);
    Start(StateDropdown::Off);
    EXPECT_EQ(hearts->currentHeart, 5) << "not counted means five, not none";
    hearts->UseHeart();
    EXPECT_EQ(hearts->currentHeart, 5);
    EXPECT_TRUE(HeartManager::CanPlay());

    TearDown();
    SetUp();
    PrefInfo::SetUnlimited(true);
    PrefInfo::SetHeart(1);
    Start();
    HeartIcon* icon = Icon();
    EXPECT_EQ(hearts->currentHeart, 5);
    hearts->UseHeart();
    EXPECT_EQ(hearts->currentHeart, 5);
    EXPECT_EQ(icon->amountText->text, "");
    EXPECT_EQ(icon->timeText->text, "<size=34>Lives</size>");
    EXPECT_TRUE(icon->unlimitedIcon->ActiveSelf());
    EXPECT_FALSE(icon->timePanel->ActiveSelf());

    zv::Object* o = world->CreateObject("HiddenWhenUnlimited", canvas);
    o->SetActive(false);
    // Only the flag is set and no label is wired; with unlimited lives the icon switches off its
    // own object.
    o->AddComponent<HeartIcon>()->willHideWhenUnlimited = true;
    o->SetActive(true);
    Frames(1);
    EXPECT_FALSE(o->ActiveSelf());
}

TEST_F(Lives, TheCountdownShowsTotalMinutes) {
    EXPECT_EQ(HeartIcon::FormatSpan(TimeSpan(0, 0, 2, 5)), "02:05");
    EXPECT_EQ(HeartIcon::FormatSpan(TimeSpan(0, 0, 75, 0)), "75:00") << "not 15:00";
    EXPECT_EQ(HeartIcon::FormatSpan(TimeSpan(0, 2, 0, 9)), "120:09");
    EXPECT_EQ(HeartIcon::FormatSpan(TimeSpan::FromSeconds(-3)), "00:00");
}

TEST_F(Lives, TheNewYearCountdownFillsItsFourLabels) {
    // From here to midnight on 1 January there are 1 day, 1 hour, 1 minute and 30 seconds, so the
    // first three labels read 01 and a leading zero is checked too.
    clock->Set(DateTime(2026, 12, 30, 22, 58, 30));
    zv::Object* o = world->CreateObject("NewYear", canvas);
    o->SetActive(false);
    auto* t = o->AddComponent<TimeCounter>();
    zv::Label* labels[4];
    const char* names[] = {"D", "H", "M", "S"};
    for (int i = 0; i < 4; ++i) labels[i] = Make<zv::Label>(names[i], o);
    t->dayText = zv::Ref<zv::Label>(labels[0]);
    t->hourText = zv::Ref<zv::Label>(labels[1]);
    t->minuteText = zv::Ref<zv::Label>(labels[2]);
    t->secondText = zv::Ref<zv::Label>(labels[3]);
    o->SetActive(true);
    Frames(2);
    EXPECT_EQ(t->newYear, DateTime(2027, 1, 1));
    EXPECT_EQ(labels[0]->text + ":" + labels[1]->text + ":" + labels[2]->text + ":" + labels[3]->text, "01:01:01:30");
    clock->Advance(TimeSpan::FromSeconds(5));
    // Gives the labels time to refresh. The value comes from the device clock, 30 - 5 = 25, and
    // the 1.1 seconds of frame time take nothing off it.
    Wait(1.1);
    EXPECT_EQ(labels[3]->text, "25");
}

TEST_F(Lives, ADamagedUnlockedLevelReadsAsOne) {
    zv::Prefs::Get().SetInt("TotalUnlockedLevel_Mode0", -5); // as a damaged record holds it
    EXPECT_EQ(PrefInfo::GetTotalUnlockedLevel(GameMode::Mode0), 1);
    EXPECT_EQ(log.Count(zv::LogLevel::Warning, {"TotalUnlockedLevel_Mode0", "-5"}), 1);
}

} // namespace
