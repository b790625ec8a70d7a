/*
 * Reads and writes single values of the player record through zv::Prefs, with one small struct per
 * kind of value. Bounded integers are checked on the way out of the store; dates and lists are
 * decoded from text and give their default when that fails. Bad values pass through reporting
 * functions that share one mutex-guarded set of what was already logged. No value is cached here,
 * so each Get asks the store again, and bringing a number into range on read leaves the stored one
 * as it is.
 */
#include "game/progress/PrefKey.h"

#include "engine/store/Prefs.h"
#include "game/flow/MyDebug.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <climits>
#include <mutex>
#include <set>
#include <string_view>
#include <utility>

namespace {
zv::PrefsStore& Store() { return zv::Prefs::Get(); }
} // namespace

namespace {
// What was already logged. Unreadable texts are entered as key and text, so a different bad text
// under the same key is logged again; range reports use the fixed word "bounds" instead.
struct Reported {
    std::mutex mutex;
    std::set<std::pair<std::string, std::string>> seen;
};
Reported& ReportedPrefs() {
    static Reported r;
    return r;
}
} // namespace

void ForgetReportedPrefs() {
    auto& r = ReportedPrefs();
    std::lock_guard lock(r.mutex);
    r.seen.clear();
}

void ReportUnreadablePref(const std::string& key, const std::string& text, const char* expected) {
    auto& r = ReportedPrefs();
    {
        std::lock_guard lock(r.mutex);
        // emplace gives false in second when the pair is already there. The lock covers only this
        // set, so the logger is called with the mutex released.
        if (!r.seen.emplace(key, text).second) return;
    }
    MyDebug::LogError("player record: \"" + key + "\" holds \"" + text + "\", which is not " + expected +
                      "; reading it as absent");
}

namespace {
void ReportOutOfBounds(const std::string& key, const std::string& text, const std::string& range,
                       const std::string& readAs = "at the nearest bound") {
    auto& r = ReportedPrefs();
    {
        std::lock_guard lock(r.mutex);
        // The value is not part of the entry: if a key holds 9 and later 12, both out of range,
        // only the 9 is logged.
        if (!r.seen.emplace(key, "bounds").second) return;
    }
    MyDebug::LogWarning("player record: \"" + key + "\" holds " + text + ", outside " + range +
                        "; reading it " + readAs);
}
} // namespace

int WithinBounds(const std::string& key, int value, int lo, int hi) {
    if (value >= lo && value <= hi) return value;
    ReportOutOfBounds(key, std::to_string(value), std::to_string(lo) + " to " + std::to_string(hi));
    // std::clamp requires lo to be no greater than hi, so callers with computed bounds must keep
    // them in that order.
    return std::clamp(value, lo, hi);
}

int WithinBoundsOr(const std::string& key, int value, int lo, int hi, int otherwise) {
    if (value >= lo && value <= hi) return value;
    ReportOutOfBounds(key, std::to_string(value), std::to_string(lo) + " to " + std::to_string(hi),
                      "as " + std::to_string(otherwise));
    // For 0 to 6 with otherwise 0, a stored 9 reads as 0, where WithinBounds would give 6.
    return otherwise;
}

float WithinBounds(const std::string& key, float value, float lo, float hi) {
    if (value >= lo && value <= hi) return value;
    ReportOutOfBounds(key, std::to_string(value), std::to_string(lo) + " to " + std::to_string(hi));
    // NaN compares false with both bounds, which brings it down here, and clamping could not bring
    // it into range.
    return std::isnan(value) ? lo : std::clamp(value, lo, hi);
}

// ---- IntPref

int IntPref::Get() const { return GetOr(fallback); }
// otherDefault stands in only for a missing value. With outsideReadsAsDefault set, a number out of
// range reads as the key's own fallback instead.
int IntPref::GetOr(int otherDefault) const {
    int v = Store().GetInt(key, otherDefault);
    if (lo == INT_MIN && hi == INT_MAX) return v;
    return outsideReadsAsDefault ? WithinBoundsOr(key, v, lo, hi, fallback) : WithinBounds(key, v, lo, hi);
}
void IntPref::Set(int value) const { Store().SetInt(key, value); }
void IntPref::Add(int delta) const {
    // Starts from the bounded reading. A balance of 2147483647 plus 1 gives 2147483648 here, which
    // is above hi, so 2147483647 is stored.
    long long sum = (long long)Get() + delta;
    if (sum < lo || sum > hi) MyDebug::LogWarning("player record: \"" + key + "\" would pass " + std::to_string(lo) + " to " + std::to_string(hi) + "; kept at its limit");
    Set(int(std::clamp<long long>(sum, lo, hi)));
}
bool IntPref::Has() const { return Store().HasKey(key); }
void IntPref::Delete() const { Store().DeleteKey(key); }

// ---- FlagPref

bool FlagPref::IsOn() const {
    int v = Get();
    // A stored 2 is off under EqualsOne and on under NonZero.
    return test == FlagTest::EqualsOne ? v == 1 : v != 0;
}
int FlagPref::Get() const { return Store().GetInt(key, fallback); }
void FlagPref::Set(int value) const { Store().SetInt(key, value); }
bool FlagPref::Has() const { return Store().HasKey(key); }
void FlagPref::Delete() const { Store().DeleteKey(key); }

// ---- FloatPref

float FloatPref::Get() const { return Store().GetFloat(key, fallback); }
void FloatPref::Set(float value) const { Store().SetFloat(key, value); }
bool FloatPref::Has() const { return Store().HasKey(key); }

// ---- TextPref

std::string TextPref::Get() const { return Store().GetString(key, fallback); }
void TextPref::Set(const std::string& value) const { Store().SetString(key, value); }
bool TextPref::Has() const { return Store().HasKey(key); }
void TextPref::Delete() const { Store().DeleteKey(key); }

// ---- DateTimePref

std::optional<zv::DateTime> DateTimePref::Read() const {
    auto kind = Store().KindOf(key);
    if (!kind) return std::nullopt;
    // Another kind under the key: the store warns and hands back the empty default.
    std::string text = Store().GetString(key, "");
    // Leaves before Parse, because the text is then only the default passed above and nothing the
    // record holds.
    if (kind != zv::PrefKind::String) return std::nullopt;
    if (auto t = zv::DateTime::Parse(text)) return t;
    ReportUnreadablePref(key, text, "a date-time (yyyy-MM-dd HH:mm:ss)");
    return std::nullopt;
}

zv::DateTime DateTimePref::Get() const {
    if (auto t = Read()) return *t;
    // The fallback receives this key and may write to it, so a Get can change the record. Without
    // a fallback the earliest date is returned.
    return fallback ? fallback(*this) : zv::DateTime::MinValue();
}

void DateTimePref::Set(zv::DateTime value) const { Store().SetString(key, value.Format()); }
bool DateTimePref::Has() const { return Store().HasKey(key); }
void DateTimePref::Delete() const { Store().DeleteKey(key); }

// ---- ListPref

std::optional<std::vector<int>> ListPref::Parse(const std::string& text) {
    std::vector<int> out;
    size_t start = 0;
    while (true) {
        // find gives npos when no comma is left; min turns that into the text's size, which marks
        // the last entry.
        size_t end = std::min(text.find(',', start), text.size());
        std::string_view entry(text.data() + start, end - start);
        // Tolerate blanks around an entry: remote values are typed by hand.
        while (!entry.empty() && entry.front() == ' ') entry.remove_prefix(1);
        while (!entry.empty() && entry.back() == ' ') entry.remove_suffix(1);
        int v = 0;
        auto [p, ec] = std::from_chars(entry.data(), entry.data() + entry.size(), v);
        // The whole entry must be consumed: "12a" stops at the 'a' and is refused, as are an empty
        // entry and a number too large for int. "3," fails too, since an empty entry follows its
        // comma.
        if (ec != std::errc() || p != entry.data() + entry.size()) return std::nullopt;
        out.push_back(v);
        if (end == text.size()) return out;
        start = end + 1;
    }
}

// Puts commas only between values, so 3 and 15 give "3,15". An empty list gives an empty text,
// which Parse refuses, so Get then returns the default list.
std::string ListPref::Join(const std::vector<int>& values) {
    std::string s;
    for (size_t i = 0; i < values.size(); ++i) {
        if (i) s += ',';
        s += std::to_string(values[i]);
    }
    return s;
}

std::vector<int> ListPref::Get() const {
    std::string text = Text();
    if (auto list = Parse(text)) return *list;
    ReportUnreadablePref(key, text, "a comma list of integers");
    // If the default text does not parse either, the list is empty, so callers should not assume a
    // first element.
    return Parse(fallback).value_or(std::vector<int>{});
}

std::string ListPref::Text() const { return Store().GetString(key, fallback); }
void ListPref::Set(const std::vector<int>& values) const { Store().SetString(key, Join(values)); }
void ListPref::SetText(const std::string& text) const { Store().SetString(key, text); }
bool ListPref::Has() const { return Store().HasKey(key); }
