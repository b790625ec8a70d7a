/*
 * Does calendar arithmetic on a single count of milliseconds since 0001-01-01. Two conversions
 * carry it: DaysFromCivil turns a date into a day number and CivilFromDays turns it back, both
 * counting from 1970, with kDaysTo0001 shifting between the two origins. Every computed moment
 * passes through FromRaw, which keeps the count in range. The constructor rolls odd parts over,
 * while FromParts refuses them, and both parsers end in FromParts.
 */
#include "engine/os/DateTime.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace zv {
namespace {

// Days since 1970-01-01 of a proleptic Gregorian date, and back (H. Hinnant's algorithms).
constexpr int64_t DaysFromCivil(int64_t y, int m, int d) {
    // Counts January and February to the previous year, so years start in March and the leap day
    // comes last.
    y -= m <= 2;
    // Division truncates toward zero, so negative years are shifted first to round down to their
    // 400-year era.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // Days before the month, counted from March: April gives (153 * 1 + 2) / 5 = 31, the length of
    // March.
    const int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years has 146097 days; the last term moves day 0 from 0000-03-01 to
    // 1970-01-01.
    return era * 146097 + doe - 719468;
}

struct Civil {
    int year, month, day;
};

constexpr Civil CivilFromDays(int64_t z) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int d = int(doy - (153 * mp + 2) / 5 + 1);
    // `mp` counts months from March, so 0 is March and 10 is January, which already belongs to the
    // next calendar year; the return adds that year.
    const int m = int(mp < 10 ? mp + 3 : mp - 9);
    return {int(yoe + era * 400 + (m <= 2)), m, d};
}

constexpr int64_t kDaysTo0001 = DaysFromCivil(1, 1, 1); // negative: before 1970
// The last millisecond of 9999-12-31.
constexpr int64_t kMaxMs = (DaysFromCivil(10000, 1, 1) - kDaysTo0001) * TimeSpan::kMsPerDay - 1;

static_assert(CivilFromDays(DaysFromCivil(2024, 2, 29)).day == 29);
static_assert(DaysFromCivil(1970, 1, 1) == 0);

// Must keep the order of DayOfWeek, whose values index this table.
constexpr std::array<const char*, 7> kDayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                  "Thursday", "Friday", "Saturday"};
constexpr std::array<const char*, 12> kMonthNames = {"January", "February", "March",     "April",
                                                     "May",     "June",     "July",      "August",
                                                     "September", "October", "November", "December"};

// Rounds down where C++ rounds toward zero: FloorDiv(-1, 12) is -1, leaving month index 11,
// December of the year before.
int64_t FloorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Reads exactly `count` ASCII digits at `pos`.
bool ReadDigits(std::string_view text, size_t pos, size_t count, int& out) {
    if (pos + count > text.size()) return false;
    int v = 0;
    for (size_t i = pos; i < pos + count; ++i) {
        char c = text[i];
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    out = v;
    return true;
}

// Moves `pos` only on a match, so callers can try several words at the same place. `pos` must not
// lie past the end, where substr throws.
bool Expect(std::string_view text, size_t& pos, std::string_view word) {
    if (text.substr(pos, word.size()) != word) return false;
    pos += word.size();
    return true;
}

} // namespace

DateTime DateTime::FromRaw(int64_t milliseconds) {
    DateTime t;
    if (milliseconds < 0 || milliseconds > kMaxMs) {
        Log::Warning("DateTime: moment outside years 1..9999, clamped");
        t.ms = milliseconds < 0 ? 0 : kMaxMs;
    } else {
        t.ms = milliseconds;
    }
    return t;
}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond) {
    int64_t months = int64_t(year) * 12 + (month - 1);
    int64_t y = FloorDiv(months, 12);
    int m = int(months - y * 12) + 1;
    // Years far outside the calendar would overflow the day count; they clamp anyway.
    if (y < -1'000'000) y = -1'000'000;
    if (y > 1'000'000) y = 1'000'000;
    // The day is added as an offset from the first of the month, so 30 February 2024 becomes 1
    // March and day 0 is the last day of the month before.
    int64_t days = DaysFromCivil(y, m, 1) - kDaysTo0001 + (int64_t(day) - 1);
    int64_t raw = days * TimeSpan::kMsPerDay + int64_t(hour) * TimeSpan::kMsPerHour +
                  int64_t(minute) * TimeSpan::kMsPerMinute + int64_t(second) * 1000 + millisecond;
    ms = FromRaw(raw).ms;
}

std::optional<DateTime> DateTime::FromParts(int year, int month, int day, int hour, int minute, int second,
                                            int millisecond) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) ||
        hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
        millisecond > 999)
        return std::nullopt;
    return DateTime(year, month, day, hour, minute, second, millisecond);
}

DateTime DateTime::MaxValue() { return FromRaw(kMaxMs); }

int DateTime::Year() const { return CivilFromDays(DayNumber() + kDaysTo0001).year; }
int DateTime::Month() const { return CivilFromDays(DayNumber() + kDaysTo0001).month; }
int DateTime::Day() const { return CivilFromDays(DayNumber() + kDaysTo0001).day; }

DayOfWeek DateTime::Weekday() const {
    // 1970-01-01 was a Thursday; day numbers before 1970 are negative.
    int64_t z = DayNumber() + kDaysTo0001;
    // z % 7 can be as low as -6; adding 7 makes it positive and 4 is Thursday. For 1969-12-31, z
    // is -1 and (-1 + 7 + 4) % 7 = 3, Wednesday.
    return static_cast<DayOfWeek>(((z % 7) + 7 + 4) % 7);
}

int DateTime::DayOfYear() const {
    int64_t z = DayNumber() + kDaysTo0001;
    return int(z - DaysFromCivil(CivilFromDays(z).year, 1, 1)) + 1;
}

DateTime DateTime::Date() const { return FromRaw(DayNumber() * TimeSpan::kMsPerDay); }

DateTime DateTime::Add(TimeSpan span) const {
    int64_t d = span.WholeMilliseconds();
    // Saturate before adding so extreme spans cannot overflow the count.
    if (d > kMaxMs - ms) return FromRaw(kMaxMs + 1);
    // The values just outside the range are passed on purpose, so that FromRaw clamps them and
    // logs the warning.
    if (d < -ms) return FromRaw(-1);
    return FromRaw(ms + d);
}

DateTime DateTime::AddMonths(int months) const {
    Civil c = CivilFromDays(DayNumber() + kDaysTo0001);
    // Counts months from year 0, then splits them again. 31 January 2024 plus 1 gives 24289, so
    // year 2024, month 2, and the day drops from 31 to 29.
    int64_t total = int64_t(c.year) * 12 + (c.month - 1) + months;
    int64_t y = FloorDiv(total, 12);
    int m = int(total - y * 12) + 1;
    if (y < 1 || y > 9999) return FromRaw(y < 1 ? -1 : kMaxMs + 1);
    int day = std::min(c.day, DaysInMonth(int(y), m));
    DateTime t(int(y), m, day);
    return FromRaw(t.ms + TimeOfDayMs());
}

bool DateTime::IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DateTime::DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

std::string DateTime::Format() const {
    Civil c = CivilFromDays(DayNumber() + kDaysTo0001);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", c.year, c.month, c.day, Hour(), Minute(),
                  Second());
    return buf;
}

std::optional<DateTime> DateTime::Parse(std::string_view text) {
    // yyyy-MM-dd HH:mm:ss, nothing before or after.
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' ||
        text[16] != ':')
        return std::nullopt;
    int y, mo, d, h, mi, s;
    // Only digits are checked here; "2026-02-30 00:00:00" gets through and is refused by
    // FromParts.
    if (!ReadDigits(text, 0, 4, y) || !ReadDigits(text, 5, 2, mo) || !ReadDigits(text, 8, 2, d) ||
        !ReadDigits(text, 11, 2, h) || !ReadDigits(text, 14, 2, mi) || !ReadDigits(text, 17, 2, s))
        return std::nullopt;
    return FromParts(y, mo, d, h, mi, s);
}

std::string DateTime::FormatLongDate() const {
    Civil c = CivilFromDays(DayNumber() + kDaysTo0001);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s, %02d %s %04d", kDayNames[size_t(Weekday())], c.day,
                  kMonthNames[size_t(c.month - 1)], c.year);
    return buf;
}

std::optional<DateTime> DateTime::ParseLongDate(std::string_view text) {
    size_t pos = 0;
    int weekday = -1;
    // Stops at the first match, which is enough because no day name begins with another; the same
    // holds for the months below.
    for (size_t i = 0; i < kDayNames.size() && weekday < 0; ++i)
        if (Expect(text, pos, kDayNames[i])) weekday = int(i);
    int day, month = -1, year;
    if (weekday < 0 || !Expect(text, pos, ", ") || !ReadDigits(text, pos, 2, day)) return std::nullopt;
    pos += 2;
    if (!Expect(text, pos, " ")) return std::nullopt;
    for (size_t i = 0; i < kMonthNames.size() && month < 0; ++i)
        if (Expect(text, pos, kMonthNames[i])) month = int(i) + 1;
    // `pos` still stands before the year, so pos + 4 must be the end of the text; anything after
    // it is refused.
    if (month < 0 || !Expect(text, pos, " ") || !ReadDigits(text, pos, 4, year) || pos + 4 != text.size())
        return std::nullopt;
    auto date = FromParts(year, month, day);
    // "Thursday, 23 December 2026" is a real date but falls on a Wednesday, so 3 differs from 4
    // and it is refused.
    if (!date || int(date->Weekday()) != weekday) return std::nullopt;
    return date;
}

std::optional<DateTime> DateTime::ParseDateOrDateTime(std::string_view text) {
    // No text fits both forms: one starts with a digit, the other with a day name.
    if (auto t = Parse(text)) return t;
    return ParseLongDate(text);
}

} // namespace zv
