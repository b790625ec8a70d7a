/*
 * Checks the accessors of the player record against the raw preference store beneath them. Most
 * tests write raw values under hand-spelled keys and read them through PrefInfo or PrefKeys, or
 * call an operation and inspect the keys it wrote. One table drives the defaults, spellings and
 * flag tests of the keys it lists, while the other tests cover rules such as clamping, best-of,
 * cycles and events. Cases that share a test call FreshStore first, so that values left by one do
 * not reach the next. Where messages matter, a LogCatcher is created just before the step whose
 * log is counted.
 */
#include "PrefTestKit.h"

#include "engine/core/Text.h"
#include "game/flow/Controller.h"
#include "game/progress/PrefInfo.h"
#include "game/progress/PrefKeys.h"

#include <climits>
#include <cmath>
#include <limits>
#include <functional>
#include <optional>

using zv::PrefKind;
using M = GameMode;

namespace {

// These overloads turn the accessors' different result types into text, so that one row type can
// hold them all. The expected strings in the table must follow this formatting, for example "True"
// for a flag and "85" for a whole float.
std::string T(int v) { return std::to_string(v); }
std::string T(float v) { return zv::ToText(v); }
std::string T(bool v) { return zv::ToText(v); }
std::string T(const std::string& v) { return v; }
std::string T(zv::DateTime v) { return v.Format(); }
std::string T(const std::vector<int>& v) { return ListPref::Join(v); }

// The kind picks the setter, and it has to match the accessor because a value of another kind
// reads as absent. Numeric text must parse, since std::stoi and std::stof throw otherwise.
void StoreAs(const std::string& key, PrefKind kind, const std::string& text) {
    auto& s = zv::Prefs::Get();
    if (kind == PrefKind::Int) s.SetInt(key, std::stoi(text));
    else if (kind == PrefKind::Float) s.SetFloat(key, std::stof(text));
    else s.SetString(key, text);
}

// One row per key of the player record. `key` is spelled by hand as the game's key table has it
// (composed keys at the table's own examples) and `read` goes through the game's accessor, so a
// misspelt key, a wrong default or a wrong flag test all show up here.
struct KeyRow {
    std::string key;
    PrefKind kind;
    std::string fresh;
    // Runs the accessor anew at each call, so a row can be read before and after the store
    // changes.
    std::function<std::string()> read;
    // Text stored under the key, then what the accessor must read.
    std::vector<std::pair<std::string, std::string>> stored;
    // Set for a row whose first read writes its default back; the key count after the read depends
    // on it.
    bool storesOnRead = false;
};

// Wraps the expression in a lambda, so it is evaluated when the row is read and not when the
// static table is built. Nothing is captured, so the expression may use only globals, statics and
// constants.
#define READ(expr) [] { return T(expr); }

const std::vector<KeyRow>& KeyTable() {
    // The "2" entries tell two kinds of flag apart. UnlimitedHeart and SoundOn are on only for
    // exactly 1, so 2 reads as False, while IQTest and LowSettings read 2 as True. Stats of level
    // 1 start as "01" and those of level 12 as "00", because only the first is open on a fresh
    // record. The fresh LastSpinTime lies exactly one day before the fresh LastDieTime.
    static const std::vector<KeyRow> rows = {
        {"Coin", PrefKind::Int, "0", READ(PrefInfo::GetCoin()), {{"12", "12"}}},
        {"Gem", PrefKind::Int, "0", READ(PrefInfo::GetGem()), {{"7", "7"}}},
        {"Hint", PrefKind::Int, "1", READ(PrefInfo::TotalHint()), {{"4", "4"}}},
        {"HintMode012", PrefKind::Int, "False", READ(PrefKeys::HintPaid(M::Mode0, 12).IsOn()), {{"1", "True"}, {"2", "False"}}},
        {"Heart", PrefKind::Int, "5", READ(PrefInfo::GetHeart()), {{"3", "3"}}},
        {"TotalExtraLife", PrefKind::Int, "5", READ(PrefInfo::TotalExtraLife()), {{"7", "7"}}},
        {"UnlimitedHeart", PrefKind::Int, "False", READ(PrefInfo::IsUnlimited()), {{"1", "True"}, {"2", "False"}}},
        {"AdEnabled", PrefKind::Int, "True", READ(PrefInfo::IsUsingAd()), {{"0", "False"}, {"2", "False"}}},
        {"LastDieTime", PrefKind::String, "2026-12-23 14:05:09", READ(PrefInfo::GetLastDieTime()),
         {{"2025-01-02 03:04:05", "2025-01-02 03:04:05"}}},
        {"IQ", PrefKind::Float, "85", READ(PrefInfo::GetIQ()), {{"101.5", "101.5"}}},
        {"IQTest", PrefKind::Int, "False", READ(PrefKeys::IQTest.IsOn()), {{"2", "True"}}},
        {"TotalUnlockedLevel_Mode2", PrefKind::Int, "1", READ(PrefInfo::GetTotalUnlockedLevel(M::Mode2)), {{"11", "11"}}},
        {"TotalStar_Mode1", PrefKind::Int, "0", READ(PrefInfo::GetTotalStar(M::Mode1)), {{"9", "9"}}},
        {"Stats_1_Mode3", PrefKind::String, "01", READ(PrefInfo::GetLevelStats(1, M::Mode3)), {{"31", "31"}}},
        {"Stats_12_Mode0", PrefKind::String, "00", READ(PrefInfo::GetLevelStats(12, M::Mode0)), {{"30", "30"}}},
        {"Star12_Mode0", PrefKind::Int, "0", READ(PrefInfo::GetLevelStar(12, M::Mode0)), {{"2", "2"}}},
        {"Rate", PrefKind::Int, "0", READ(PrefKeys::Rate.Get()), {{"1", "1"}}},
        {"level_show_rate", PrefKind::Int, "5", READ(PrefKeys::LevelShowRate.Get()), {{"8", "8"}}},
        {"RandomLevel", PrefKind::Int, "True", READ(PrefKeys::RandomLevel.IsOn()), {{"0", "False"}, {"2", "False"}}},
        {"level_update_coming_soon", PrefKind::Int, "False", READ(PrefKeys::LevelUpdateComingSoon.IsOn()), {{"2", "True"}}},
        {"LastSpinTime", PrefKind::String, "2026-12-22 14:05:09", READ(PrefInfo::GetLastSpinTime()),
         {{"2025-01-02 03:04:05", "2025-01-02 03:04:05"}}, true},
        {"LastSpin", PrefKind::String, "0001-01-01 00:00:00", READ(PrefKeys::LastSpin.Get()),
         {{"2026-12-20 00:00:00", "2026-12-20 00:00:00"}}},
        {"Skin0", PrefKind::Int, "0", READ(PrefInfo::GetCurrentSkin(0)), {{"2", "2"}}},
        {"Lock_0_3", PrefKind::Int, "False", READ(PrefInfo::IsUnlocked(3, 0)), {{"2", "True"}}},
        {"SkinAds4", PrefKind::Int, "0", READ(PrefKeys::SkinAds(4).Get()), {{"1", "1"}}},
        {"CurrentDailyIndex", PrefKind::Int, "0", READ(PrefInfo::CurrentDailyIndex()), {{"4", "4"}}},
        {"DayClaimed", PrefKind::Int, "0", READ(PrefInfo::GetDayClaim()), {{"9", "9"}}},
        {"Complete7Day", PrefKind::Int, "False", READ(PrefInfo::Complete7Day()), {{"2", "True"}}},
        {"LastDayLogin", PrefKind::String, "", READ(PrefInfo::TimeLastDayLogin()),
         {{"Wednesday, 23 December 2026", "Wednesday, 23 December 2026"}}},
        {"SoundOn", PrefKind::Int, "True", READ(PrefKeys::SoundOn.IsOn()), {{"0", "False"}, {"2", "False"}}},
        {"MusicOn", PrefKind::Int, "True", READ(PrefKeys::MusicOn.IsOn()), {{"0", "False"}, {"2", "False"}}},
        {"Vibration", PrefKind::Int, "True", READ(PrefKeys::Vibration.IsOn()), {{"0", "False"}, {"2", "False"}}},
        {"LowSettings", PrefKind::Int, "False", READ(PrefKeys::LowSettings.IsOn()), {{"2", "True"}}},
        {"Language", PrefKind::String, "en", READ(PrefKeys::Language.Get()), {{"fr", "fr"}}},
        {"FirstLang", PrefKind::Int, "False", READ(PrefKeys::FirstLang.IsOn()), {{"1", "True"}}},
        {"TimeToShowAds", PrefKind::String, "1990-01-01 00:00:00", READ(PrefKeys::TimeToShowAds.Get()),
         {{"2026-12-23 14:00:00", "2026-12-23 14:00:00"}}},
        {"CountGameToShowAds", PrefKind::Int, "0", READ(PrefKeys::CountGameToShowAds.Get()), {{"3", "3"}}},
        {"AdSetting_level", PrefKind::String, "3,15,35,60,100", READ(PrefKeys::AdSettingLevel.Get()), {{"1,2", "1,2"}}},
        {"AdSetting_play", PrefKind::String, "3,2,2,2,2", READ(PrefKeys::AdSettingPlay.Get()), {{"4", "4"}}},
        {"AdSetting_time_normal", PrefKind::String, "45,45,50,55,55", READ(PrefKeys::AdSettingTimeNormal.Get()),
         {{"30,30", "30,30"}}},
        {"AdSetting_time_reward", PrefKind::Int, "15", READ(PrefKeys::AdSettingTimeReward.Get()), {{"20", "20"}}},
        {"HeartRegenRate", PrefKind::String, "", READ(PrefKeys::HeartRegenRate.Get()), {{"[1,2]", "[1,2]"}}},
        {"Equipment_2", PrefKind::Int, "False", READ(PrefInfo::GetItemStatus(2)), {{"2", "True"}}},
        {"PlayerName", PrefKind::String, "You", READ(PrefInfo::GetName()), {{"Ann", "Ann"}}},
        {"Sensitivity", PrefKind::Float, "0.5", READ(PrefInfo::GetSensitivity()), {{"0.75", "0.75"}}},
        {"Spin", PrefKind::Int, "0", READ(PrefInfo::GetSpin()), {{"3", "3"}}},
        {"PlayTime3", PrefKind::Int, "0", READ(PrefInfo::GetPlayTime(3)), {{"6", "6"}}},
    };
    return rows;
}

#undef READ

TEST_F(PrefFixture, EveryKeyReadsItsDefaultOnAFreshStoreAndIsSpelledAsTheTableSays) {
    for (const KeyRow& row : KeyTable()) {
        SCOPED_TRACE(row.key);
        FreshStore();
        EXPECT_EQ(row.read(), row.fresh);
        // Reading leaves the record alone, except the wheel's first read, which stores its default.
        EXPECT_EQ(Store().Count(), row.storesOnRead ? 1u : 0u);
        // Together with the count above, this shows that the one key written by a first read is
        // the row's own and not a misspelt neighbour.
        EXPECT_EQ(Store().HasKey(row.key), row.storesOnRead);
        EXPECT_EQ(row.read(), row.fresh) << "a second read agrees";

        // The texts are written over one another without a fresh store, so the accessor also has
        // to follow a changed value and not keep an earlier one.
        for (auto& [text, expected] : row.stored) {
            StoreAs(row.key, row.kind, text);
            EXPECT_EQ(row.read(), expected) << "stored " << text;
        }

        // Another kind under the key reads as absent, never as garbage.
        FreshStore();
        // Text keys get a number and numeric keys get text, so the stored kind is wrong for either
        // sort of row.
        if (row.kind == PrefKind::String) Store().SetInt(row.key, 7);
        else Store().SetString(row.key, "x");
        // Created after the write, so it counts only what the read below logs.
        LogCatcher log;
        EXPECT_EQ(row.read(), row.fresh) << "wrong kind stored";
        EXPECT_EQ(log.Count(zv::LogLevel::Warning, row.key), 1) << "the store names the key";
        EXPECT_EQ(log.Count(zv::LogLevel::Error, row.key), 0) << "not mistaken for unreadable text";
    }
}

TEST_F(PrefFixture, TheDailyGiftKeyFieldsNameTheKeysTheOperationsWrite) {
    EXPECT_EQ(PrefInfo::CurrentDailyIndexStr, "CurrentDailyIndex");
    EXPECT_EQ(PrefInfo::DayClaimed, "DayClaimed");
    EXPECT_EQ(PrefInfo::Complete7DayStr, "Complete7Day");
    EXPECT_EQ(PrefInfo::LastDayLoginStr, "LastDayLogin");
    // Index 6 is the last day of the cycle, so a single claim touches all three gift keys: the
    // index, the claimed count and the completion flag.
    Store().SetInt(PrefInfo::CurrentDailyIndexStr, 6);
    PrefInfo::SetCurrentDailyGiftIndex();
    PrefInfo::SaveTimeLastLogin("Wednesday, 23 December 2026");
    EXPECT_EQ(Store().GetInt(PrefInfo::DayClaimed, -1), 1);
    EXPECT_EQ(Store().GetInt(PrefInfo::Complete7DayStr, -1), 1);
    EXPECT_EQ(Store().GetString(PrefInfo::LastDayLoginStr), "Wednesday, 23 December 2026");
    // The three gift keys and the login day make four. A write under any other name would raise
    // the count.
    EXPECT_EQ(Store().Count(), 4u) << "nothing written under other names";
}

TEST_F(PrefFixture, HeartsFollowUnlimitedAndNeverGoNegative) {
    struct Case {
        const char* name;
        // An empty value leaves the key absent, which is not the same as storing zero: an absent
        // Heart falls back to the total, a stored 0 stays 0.
        std::optional<int> unlimited, heart, totalExtraLife;
        int expected;
    };
    // With UnlimitedHeart at exactly 1 the count is ignored and the total returned, so a count of
    // 2 with a total of 8 reads 8. Otherwise the stored count is used, raised to 0 if negative,
    // and without one the total stands in, as in the row that reads 7.
    const Case cases[] = {
        {"fresh", {}, {}, {}, 5},
        {"unlimited with none left", 1, 0, {}, 5},
        {"unlimited reports the total", 1, 2, 8, 8},
        {"negative count", 0, -2, {}, 0},
        {"plain count", 0, 3, {}, 3},
        {"absent follows the total", {}, {}, 7, 7},
        {"unlimited is tested against 1", 2, 0, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshStore();
        if (c.unlimited) Store().SetInt("UnlimitedHeart", *c.unlimited);
        if (c.heart) Store().SetInt("Heart", *c.heart);
        if (c.totalExtraLife) Store().SetInt("TotalExtraLife", *c.totalExtraLife);
        EXPECT_EQ(PrefInfo::GetHeart(), c.expected);
    }
    FreshStore();
    PrefInfo::SetUnlimited(true);
    EXPECT_EQ(Store().GetInt("UnlimitedHeart"), 1);
    // Unlimited is on at this point, yet the setter still stores the count it was given.
    PrefInfo::SetHeart(-2);
    EXPECT_EQ(Store().GetInt("Heart"), -2) << "the raw count is kept; only the read clamps";
}

TEST_F(PrefFixture, LevelStarKeepsTheBest) {
    struct Case {
        std::optional<int> stored;
        int set;
        int expected;
        // Whether the key exists afterwards. It is true for the rows that began with a stored
        // star, even when the new result is lower; only a 0 on an absent key, which beats nothing,
        // leaves the store empty.
        bool written;
    };
    const Case cases[] = {
        {3, 2, 3, true}, {3, 3, 3, true}, {1, 3, 3, true}, {{}, 2, 2, true}, {{}, 0, 0, false},
    };
    for (const Case& c : cases) {
        // An absent star is shown as -1 in the trace, to keep it apart from a stored 0.
        SCOPED_TRACE(testing::Message() << "stored " << c.stored.value_or(-1) << ", set " << c.set);
        FreshStore();
        if (c.stored) Store().SetInt("Star3_Mode0", *c.stored);
        PrefInfo::SetLevelStar(3, M::Mode0, c.set);
        EXPECT_EQ(PrefInfo::GetLevelStar(3, M::Mode0), c.expected);
        EXPECT_EQ(Store().HasKey("Star3_Mode0"), c.written);
    }
}

TEST_F(PrefFixture, LevelStatsAreCompletionThenUnlockedDigit) {
    // The completion comes before the unlocked flag in the call as well as in the text, so 3 and 1
    // are stored as "31".
    PrefInfo::SetLevelStats(12, M::Mode1, 3, 1);
    EXPECT_EQ(Store().GetString("Stats_12_Mode1"), "31");
    EXPECT_EQ(PrefInfo::GetLevelCompletion(12, M::Mode1), 3);
    // The leading zero matters: the pair is kept as text, since a number would turn "01" into 1
    // and lose the completion digit.
    PrefInfo::SetLevelStats(13, M::Mode1, 0, 1);
    EXPECT_EQ(PrefInfo::GetLevelStats(13, M::Mode1), "01");
    EXPECT_EQ(PrefInfo::GetLevelCompletion(13, M::Mode1), 0);
    EXPECT_EQ(PrefInfo::GetLevelCompletion(1, M::Mode2), 0) << "absent level 1: \"01\"";

    LogCatcher log;
    // The first character is no digit, so the completion falls back to 0 and the error names the
    // key in quotes.
    Store().SetString("Stats_14_Mode1", "x1");
    EXPECT_EQ(PrefInfo::GetLevelCompletion(14, M::Mode1), 0);
    EXPECT_EQ(log.Count(zv::LogLevel::Error, "\"Stats_14_Mode1\""), 1);
}

TEST_F(PrefFixture, TheSeventhDailyGiftCompletesTheCycle) {
    struct Case {
        int index;
        // Empty means that no cycle has been finished yet. Only then does the seventh claim log
        // the completion; with 1 already stored the flag stays and the log is silent.
        std::optional<int> complete;
        int claimed;
        int nextIndex;
        int completeAfter;
        int completeLogs;
    };
    const Case cases[] = {
        {0, {}, 0, 1, 0, 0},  // an ordinary day
        {5, {}, 5, 6, 0, 0},  // the sixth claim: one day to go
        {6, {}, 10, 0, 1, 1}, // the seventh: cycle done, back to the first day
        {6, 1, 20, 0, 1, 0},  // a later cycle: already marked, not logged again
    };
    // The claimed count runs on across cycles while the index wraps. In the third row index 6 goes
    // to 0 and the claims go from 10 to 11.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "index " << c.index);
        FreshStore();
        Store().SetInt("CurrentDailyIndex", c.index);
        Store().SetInt("DayClaimed", c.claimed);
        if (c.complete) Store().SetInt("Complete7Day", *c.complete);
        LogCatcher log;
        PrefInfo::SetCurrentDailyGiftIndex();
        EXPECT_EQ(Store().GetInt("CurrentDailyIndex", -1), c.nextIndex);
        // The fallback is 0, so on an ordinary day an absent flag and a stored 0 both pass. The
        // index and the claimed count use -1, so they have to be present.
        EXPECT_EQ(Store().GetInt("Complete7Day", 0), c.completeAfter);
        EXPECT_EQ(Store().GetInt("DayClaimed", -1), c.claimed + 1);
        EXPECT_EQ(log.Count(zv::LogLevel::Info, "Complete 7 day"), c.completeLogs);
    }
}

TEST_F(PrefFixture, UnlockingASkinWritesItsFlagAndSendsItsEvent) {
    LogCatcher log;
    // The call takes skin, value, kind, while the key is spelled kind first: skin 4 of kind 0 is
    // Lock_0_4. The event counts skins from one, hence the 5.
    PrefInfo::SetUnlocked(4, 1, 0);
    EXPECT_EQ(Store().GetInt("Lock_0_4", -1), 1);
    EXPECT_TRUE(PrefInfo::IsUnlocked(4, 0));
    // Comparing the whole list also rules out a second event. ASSERT stops here on a mismatch,
    // before back() is used further down.
    ASSERT_EQ(FireBaseManager::SentEvents(), std::vector<std::string>{"CHARACTER_UNLOCK_5"});
    EXPECT_EQ(log.Count(zv::LogLevel::Info, "LOG CHARACTER_UNLOCK_5"), 1);

    PrefInfo::SetUnlocked(0, 0, 2);
    EXPECT_EQ(Store().GetInt("Lock_2_0", -1), 0);
    EXPECT_FALSE(PrefInfo::IsUnlocked(0, 2));
    EXPECT_EQ(FireBaseManager::SentEvents().back(), "CHARACTER_UNLOCK_1");

    // The first skin of the first kind is owned whatever the record says; no other is.
    Store().SetInt("Lock_0_0", 0);
    EXPECT_TRUE(PrefInfo::IsUnlocked(0, 0));
    // Skin 0 of kind 1 and skin 1 of kind 0 each share one index with the owned skin, so the
    // exception must test both indices.
    EXPECT_FALSE(PrefInfo::IsUnlocked(0, 1));
    EXPECT_FALSE(PrefInfo::IsUnlocked(1, 0));
    // Equipment 0 likewise.
    Store().SetInt("Equipment_0", 0);
    EXPECT_TRUE(PrefInfo::GetItemStatus(0));
    PrefInfo::SetItemStatus(5, true);
    EXPECT_EQ(Store().GetInt("Equipment_5"), 1);
}

TEST_F(PrefFixture, EventLevelsHaveThreeDigits) {
    const std::pair<int, const char*> cases[] = {{0, "000"}, {7, "007"}, {9, "009"}, {10, "010"},
                                                 {99, "099"}, {100, "100"}, {275, "275"}, {1000, "1000"}};
    // Shorter numbers are padded to three digits and longer ones are kept whole, so 7 becomes 007
    // and 1000 keeps its four digits.
    for (auto [level, text] : cases) EXPECT_EQ(FireBaseManager::GetLevel(level), text) << level;
}

TEST_F(PrefFixture, CountersAddToWhatIsStored) {
    struct Case {
        const char* name;
        std::function<void()> act;
        std::function<int()> read;
        int expected;
    };
    // The play-time row passes the amount first and the id second: 2 and 3 for id 7 add up to 5
    // under PlayTime7, read straight from the store to check the key as well. Coins near the top
    // stop at INT_MAX, since INT_MAX - 1 + 5 does not fit an int.
    const Case cases[] = {
        {"coins", [] { PrefInfo::AddCoin(5); PrefInfo::AddCoin(7); }, [] { return PrefInfo::GetCoin(); }, 12},
        {"coins clamp instead of wrapping", [] { PrefInfo::SetCoin(INT_MAX - 1); PrefInfo::AddCoin(5); },
         [] { return PrefInfo::GetCoin(); }, INT_MAX},
        {"gems may go negative", [] { PrefInfo::AddGem(-3); }, [] { return PrefInfo::GetGem(); }, -3},
        {"play time per id", [] { PrefInfo::IncreasePlayTime(2, 7); PrefInfo::IncreasePlayTime(3, 7); },
         [] { return zv::Prefs::Get().GetInt("PlayTime7"); }, 5},
        {"claimed days", [] { PrefInfo::SetDayClaimed(); PrefInfo::SetDayClaimed(); },
         [] { return PrefInfo::GetDayClaim(); }, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshStore();
        c.act();
        EXPECT_EQ(c.read(), c.expected);
    }
}

} // namespace

// A record edited by hand or damaged: every value is read within its meaning, logged once per key,
// and nothing loops or overflows on it.
TEST_F(PrefFixture, TamperedValuesAreReadWithinTheirMeaningAndLoggedOncePerKey) {
    struct Case {
        const char* key;
        int stored;
        // A plain function pointer is enough, because the lambdas in the table capture nothing.
        int (*read)();
        int expected;
    };
    // Out-of-range values are treated in two ways. Amounts go to the nearest bound: 1000 stars
    // read as 3 and -5 hearts as 0. Indices go back to the start: a daily index of 99 or a skin of
    // INT_MAX reads as 0, not as the last valid one. An unlocked level may be one past the last,
    // which stands for every level passed.
    const Case cases[] = {
        {"TotalUnlockedLevel_Mode0", INT_MAX, [] { return PrefInfo::GetTotalUnlockedLevel(M::Mode0); }, kMaxLevelsPerMode + 1},
        {"TotalUnlockedLevel_Mode1", INT_MIN, [] { return PrefInfo::GetTotalUnlockedLevel(M::Mode1); }, 1},
        {"Star1_Mode0", INT_MIN, [] { return PrefInfo::GetLevelStar(1, M::Mode0); }, 0},
        {"Star2_Mode0", 1000, [] { return PrefInfo::GetLevelStar(2, M::Mode0); }, 3},
        {"Heart", 1000000, [] { return PrefInfo::GetHeart(); }, kMaxLives},
        {"Heart", -5, [] { return PrefInfo::GetHeart(); }, 0},
        {"TotalExtraLife", INT_MAX, [] { return PrefInfo::TotalExtraLife(); }, kMaxExtraLives},
        // An index outside the seven-day cycle starts it again (day 7's prize is not for the taking).
        {"CurrentDailyIndex", 99, [] { return PrefInfo::CurrentDailyIndex(); }, 0},
        {"CurrentDailyIndex", -1, [] { return PrefInfo::CurrentDailyIndex(); }, 0},
        {"TotalStar_Mode2", -7, [] { return PrefInfo::GetTotalStar(M::Mode2); }, 0},
        {"DayClaimed", -9, [] { return PrefInfo::GetDayClaim(); }, 0},
        {"Skin0", -4, [] { return PrefInfo::GetCurrentSkin(0); }, 0},
        {"Skin1", INT_MAX, [] { return PrefInfo::GetCurrentSkin(1); }, 0},
        {"SkinAds3", INT_MAX, [] { return PrefKeys::SkinAds(3).Get(); }, PrefKeys::kMaxSkinAds},
        {"level_show_rate", -100, [] { return PrefKeys::LevelShowRate.Get(); }, 0},
        {"AdSetting_time_reward", INT_MAX, [] { return PrefKeys::AdSettingTimeReward.Get(); }, 3600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key + std::string(" = ") + std::to_string(c.stored));
        // Heart appears in two rows and expects a warning in both, so the fresh store must also
        // clear the memory of keys already reported.
        FreshStore();
        LogCatcher log;
        Store().SetInt(c.key, c.stored);
        EXPECT_EQ(c.read(), c.expected);
        // The repeated read must give the same value without adding a second warning to the count
        // below.
        EXPECT_EQ(c.read(), c.expected);
        EXPECT_EQ(log.Count(zv::LogLevel::Warning, c.key), 1) << "logged once per key";
    }

    FreshStore();
    // NaN needs its own check because comparisons with it are false, so a clamp built on less-than
    // and greater-than can let it through. The bounds alone would handle infinity and -1e30.
    for (float iq : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), -1e30f}) {
        Store().SetFloat("IQ", iq);
        float read = PrefInfo::GetIQ();
        EXPECT_TRUE(std::isfinite(read) && read >= kMinIQ && read <= kMaxIQ) << iq << " read as " << read;
    }
    // A last free spin after now would hold the next one back for as long: the day counts from now.
    FreshStore();
    Store().SetString("LastSpinTime", "9999-12-31 23:59:59");
    EXPECT_EQ(PrefInfo::GetLastSpinTime(), clock->Now());
    // The corrected time has to be written back. If it were only returned, a later read would
    // again find the far future, answer with its own current time, and the waiting day would never
    // run out.
    EXPECT_EQ(Store().GetString("LastSpinTime"), clock->Now().Format()) << "mended once, so the day really passes";
    // Counts saturate at the int range instead of wrapping when a grant or a spend is added.
    FreshStore();
    // INT_MAX + 5 would overflow a signed int, which is undefined behaviour in C++, so the sum
    // must be limited before it is stored.
    Store().SetInt("Hint", INT_MAX);
    PrefInfo::AddHint(5);
    EXPECT_EQ(PrefInfo::TotalHint(), INT_MAX);
    // The lower end works the same way: INT_MIN + 1 - 5 stops at INT_MIN. The hint count is read
    // back as it stands, without the floor of 0 that hearts have.
    Store().SetInt("Hint", INT_MIN + 1);
    PrefInfo::AddHint(-5);
    EXPECT_EQ(PrefInfo::TotalHint(), INT_MIN);
    // The raw value is above the limit before the add. Afterwards the stored number itself is
    // kMaxSkinAds, so the limit holds in the record and not just in the read.
    Store().SetInt("SkinAds2", INT_MAX);
    PrefKeys::SkinAds(2).Add(1);
    EXPECT_EQ(Store().GetInt("SkinAds2"), PrefKeys::kMaxSkinAds);
    // Unlocking past the end stops one past the last level; the first-run IQ seeding is bounded.
    FreshStore();
    // The setter limits the value too, so the raw key is checked here and not the accessor, which
    // would hide an oversized number.
    PrefInfo::SetTotalUnlockedLevel(INT_MAX, M::Mode3);
    EXPECT_EQ(Store().GetInt("TotalUnlockedLevel_Mode3"), kMaxLevelsPerMode + 1);
    // The largest level count is the extreme input for the seed. The result must stay finite and
    // strictly between 80 and kMaxIQ.
    float seeded = Controller::SeedIQ(INT_MAX);
    EXPECT_TRUE(std::isfinite(seeded) && seeded > 80 && seeded < kMaxIQ) << seeded;
}
