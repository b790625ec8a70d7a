/*
 * Checks how dates, comma lists and enum names pass between their typed accessors and the text
 * held in the store. The date tests share one table that pairs a key with its setter, its getter
 * and the value expected when nothing usable is stored, so a key added there is covered by both
 * the round trip and the bad-text test. The table loops open a fresh store per case, because
 * stored text and remembered errors would otherwise carry over. A log catcher scoped to the case
 * then separates a missing value, which is silent, from a malformed one, which is an error.
 */
#include "game/audio/SFX.h"
#include "PrefTestKit.h"

#include "game/progress/PrefInfo.h"
#include "game/progress/PrefKeys.h"

#include <functional>
#include <optional>

using zv::DateTime;

namespace {

// absent is fixed when the table is built, so a row whose default follows the clock matches only
// while the clock still stands at kNow.
struct DateTimeRow {
    const char* key;
    std::function<void(DateTime)> set;
    std::function<DateTime()> get;
    DateTime absent;
};

std::vector<DateTimeRow> DateTimeKeys() {
    return {
        {"LastDieTime", PrefInfo::SetLastDieTime, PrefInfo::GetLastDieTime, PrefFixture::kNow},
        // The key itself: PrefInfo's reader also takes a time after now as now (a meaning, not an encoding).
        {"LastSpinTime", PrefInfo::SetLastSpinTime, [] { return PrefKeys::LastSpinTime.Get(); },
         PrefFixture::kNow.AddDays(-1)},
        {"LastSpin", [](DateTime t) { PrefKeys::LastSpin.Set(t); }, [] { return PrefKeys::LastSpin.Get(); },
         DateTime::MinValue()},
        {"TimeToShowAds", [](DateTime t) { PrefKeys::TimeToShowAds.Set(t); },
         [] { return PrefKeys::TimeToShowAds.Get(); }, DateTime(1990, 1, 1)},
    };
}

TEST_F(PrefFixture, DateTimeKeysRoundTripInOnePatternToWholeSeconds) {
    // The 750 ms tell cutting from rounding: rounding would give second 59, and the test expects
    // 58.
    const DateTime moment(2027, 2, 28, 23, 59, 58, 750);
    for (const DateTimeRow& row : DateTimeKeys()) {
        SCOPED_TRACE(row.key);
        FreshStore();
        row.set(moment);
        EXPECT_EQ(Store().KindOf(row.key), zv::PrefKind::String);
        // The raw text is compared as well, since a writer and reader that changed together would
        // still pass the round trip while records already saved became unreadable.
        EXPECT_EQ(Store().GetString(row.key), "2027-02-28 23:59:58");
        EXPECT_EQ(row.get(), DateTime(2027, 2, 28, 23, 59, 58)) << "milliseconds are not kept";
        // Midnight and the far ends of the calendar survive too.
        for (DateTime t : {DateTime(2026, 12, 23), DateTime::MinValue(), DateTime(9999, 12, 31, 23, 59, 59)}) {
            row.set(t);
            EXPECT_EQ(row.get(), t) << t.Format();
        }
    }
}

TEST_F(PrefFixture, AnUnparseableDateTimeReadsAsAbsentAndNamesItsKey) {
    // The second text has the right pattern but names a day that does not exist; the last differs
    // from the stored form by the T between date and time.
    const char* badTexts[] = {"23/12/2026 14:05:09", "2026-02-30 10:00:00", "", "2026-12-23T14:05:09"};
    for (const DateTimeRow& row : DateTimeKeys()) {
        for (const char* bad : badTexts) {
            SCOPED_TRACE(testing::Message() << row.key << " holding \"" << bad << "\"");
            FreshStore();
            Store().SetString(row.key, bad);
            LogCatcher log;
            EXPECT_EQ(row.get(), row.absent);
            // The quotes are part of the search, so an error about "LastSpinTime" is not counted
            // for "LastSpin".
            EXPECT_EQ(log.Count(zv::LogLevel::Error, std::string("\"") + row.key + "\""), 1);
            // A reader polled every frame must not flood the log.
            row.get();
            EXPECT_EQ(log.Count(zv::LogLevel::Error, row.key), 1);
        }
    }
    // The wheel treats the bad text as absent all the way: a fresh "now minus one day" replaces it.
    EXPECT_EQ(Store().GetString("TimeToShowAds"), "2026-12-23T14:05:09") << "other keys keep what they hold";
    FreshStore();
    Store().SetString("LastSpinTime", "garbage");
    // Called for its side effect: the getter writes its default back, here 23 December 14:05:09
    // less one day.
    PrefInfo::GetLastSpinTime();
    EXPECT_EQ(Store().GetString("LastSpinTime"), "2026-12-22 14:05:09");
}

TEST_F(PrefFixture, AbsentDateTimesFollowTheClock) {
    clock->AdvanceDays(3);
    EXPECT_EQ(PrefInfo::GetLastDieTime(), kNow.AddDays(3));
    EXPECT_FALSE(Store().HasKey("LastDieTime")) << "reading now is not storing it";
    // The first read happens on 26 December and stores the 25th, so the read on the 31st still
    // gives the 25th.
    EXPECT_EQ(PrefInfo::GetLastSpinTime(), kNow.AddDays(2));
    clock->AdvanceDays(5);
    EXPECT_EQ(PrefInfo::GetLastSpinTime(), kNow.AddDays(2)) << "the first read's value stays";
}

TEST_F(PrefFixture, TheLastDailyLoginIsReadAsACalendarDay) {
    struct Case {
        std::optional<std::string> stored;
        std::optional<DateTime> day;
        bool error;
    };
    // Absent and malformed records both give no day, so the error flag is what tells them apart. A
    // stored 18:30 on the 24th must come back as the 24th at midnight.
    const Case cases[] = {
        {{}, {}, false},
        {"Wednesday, 23 December 2026", DateTime(2026, 12, 23), false},
        {"2026-12-24 18:30:00", DateTime(2026, 12, 24), false},
        {"Tuesday, 23 December 2026", {}, true}, // wrong weekday
        {"", {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.value_or("(absent)"));
        FreshStore();
        if (c.stored) PrefInfo::SaveTimeLastLogin(*c.stored);
        LogCatcher log;
        EXPECT_EQ(PrefInfo::LastDayLoginDate(), c.day);
        EXPECT_EQ(log.Count(zv::LogLevel::Error, "\"LastDayLogin\""), c.error ? 1 : 0);
    }
}

TEST_F(PrefFixture, CommaListsReadBackOrFallBackWhole) {
    struct Case {
        const char* stored;
        std::vector<int> expected;
        bool error;
    };
    const std::vector<int> fallback = {3, 15, 35, 60, 100};
    const Case cases[] = {
        {"1,2,3", {1, 2, 3}, false},
        {"7", {7}, false},
        {"-4, 5", {-4, 5}, false},
        {"1,,3", fallback, true},
        {"1,2,", fallback, true},
        {"1.5,2", fallback, true},
        {"", fallback, true},
        {"ten", fallback, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        FreshStore();
        // SetText puts the string under the key as it is, which lets malformed lists in; Set would
        // format a proper one.
        PrefKeys::AdSettingLevel.SetText(c.stored);
        LogCatcher log;
        EXPECT_EQ(PrefKeys::AdSettingLevel.Get(), c.expected);
        EXPECT_EQ(log.Count(zv::LogLevel::Error, "\"AdSetting_level\""), c.error ? 1 : 0);
    }
    PrefKeys::AdSettingPlay.Set({4, 3, 2});
    EXPECT_EQ(Store().GetString("AdSetting_play"), "4,3,2");
}

TEST(GameTypesEnums, ValuesPrintByTheirNames) {
    EXPECT_EQ(ModeName(GameMode::Mode0), "Mode0");
    EXPECT_EQ(ModeName(GameMode::Mode3), "Mode3");
    // EnumName's result is compared by characters here, because EXPECT_EQ on two C strings would
    // compare addresses.
    EXPECT_STREQ(zv::EnumName(Currency::Skin), "Skin");
    EXPECT_STREQ(zv::EnumName(HintType::GameObject), "GameObject");
    EXPECT_STREQ(zv::EnumName(AdsState::UnlockAll), "UnlockAll");
    EXPECT_STREQ(zv::EnumName(SFX::clickSFX), "clickSFX");
    EXPECT_STREQ(zv::EnumName(SFX::openGame), "openGame");
    EXPECT_EQ(int(SFX::openGame), 12);
    EXPECT_EQ(zv::EnumNames<SFX>::Names().size(), 13u);
}

} // namespace
