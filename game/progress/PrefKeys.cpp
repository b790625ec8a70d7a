/*
 * Builds the keys whose text depends on a mode, level, kind or id, and ties each date key to the
 * function that supplies its default. A built key holds no stored value, so two calls with the
 * same arguments reach the same entry. Changing a text here would cut players off from what was
 * saved under the old one.
 */
#include "game/progress/PrefKeys.h"

#include "engine/os/DeviceClock.h"

#include <string>

namespace {
using std::to_string;

zv::DateTime Now(const DateTimePref&) { return zv::DeviceClock::Now(); }

zv::DateTime Earliest(const DateTimePref&) { return zv::DateTime::MinValue(); }

zv::DateTime Year1990(const DateTimePref&) { return zv::DateTime(1990, 1, 1); }

// Stored first, then read back, so the value returned is the one later reads see (whole seconds).
zv::DateTime StoreYesterday(const DateTimePref& self) {
    self.Set(zv::DeviceClock::Now().AddDays(-1));
    if (auto t = self.Read()) return *t;
    // Reached only when the date just written cannot be read back.
    return zv::DeviceClock::Now().AddDays(-1);
}
} // namespace

const DateTimePref PrefKeys::LastDieTime{"LastDieTime", Now};
const DateTimePref PrefKeys::TimeToShowAds{"TimeToShowAds", Year1990};
const DateTimePref PrefKeys::LastSpinTime{"LastSpinTime", StoreYesterday};
const DateTimePref PrefKeys::LastSpin{"LastSpin", Earliest};

FlagPref PrefKeys::HintPaid(GameMode mode, int level) {
    return {"Hint" + ModeName(mode) + to_string(level), 0, FlagTest::EqualsOne};
}

IntPref PrefKeys::TotalUnlockedLevel(GameMode mode) { return {"TotalUnlockedLevel_" + ModeName(mode), 1}; }

IntPref PrefKeys::TotalStar(GameMode mode) { return {"TotalStar_" + ModeName(mode), 0}; }

TextPref PrefKeys::LevelStats(int level, GameMode mode) {
    return {"Stats_" + to_string(level) + "_" + ModeName(mode), level == 1 ? "01" : "00"};
}

IntPref PrefKeys::Star(int level, GameMode mode) { return {"Star" + to_string(level) + "_" + ModeName(mode), 0}; }

// The final true makes a stored 1200 read as skin 0, not as 999.
IntPref PrefKeys::Skin(int type) { return {"Skin" + to_string(type), 0, 0, kMaxSkinId, true}; }

// Takes the kind before the id, the reverse of PrefInfo::IsUnlocked; both are ints, so swapped
// arguments would compile.
FlagPref PrefKeys::Lock(int type, int id) {
    return {"Lock_" + to_string(type) + "_" + to_string(id), 0, FlagTest::NonZero};
}

IntPref PrefKeys::SkinAds(int id) { return {"SkinAds" + to_string(id), 0, 0, kMaxSkinAds}; }

FlagPref PrefKeys::Equipment(int id) { return {"Equipment_" + to_string(id), 0, FlagTest::NonZero}; }

IntPref PrefKeys::PlayTime(int id) { return {"PlayTime" + to_string(id), 0}; }
