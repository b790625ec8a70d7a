#pragma once
// A local calendar date-time (proleptic Gregorian, years 1..9999, millisecond resolution).
// It carries no time zone: it is whatever the device's wall clock said. The calendar maths is
// our own, so results never depend on the machine's zone or C library.
#include "engine/os/TimeSpan.h"

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zv {

enum class DayOfWeek { Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

class DateTime {
public:
    // 0001-01-01 00:00:00, the earliest representable moment.
    constexpr DateTime() = default;
    // Out-of-range parts roll over (month 13 is January of the next year, day 32 of December is
    // 1 January); a result outside years 1..9999 is clamped with a warning.
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0);
    // Strict: nullopt unless every part is in range for its calendar.
    static std::optional<DateTime> FromParts(int year, int month, int day, int hour = 0, int minute = 0,
                                             int second = 0, int millisecond = 0);

    static DateTime MinValue() { return {}; }
    static DateTime MaxValue();

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return int(TimeOfDayMs() / TimeSpan::kMsPerHour); }
    int Minute() const { return int(TimeOfDayMs() / TimeSpan::kMsPerMinute % 60); }
    int Second() const { return int(TimeOfDayMs() / 1000 % 60); }
    int Millisecond() const { return int(TimeOfDayMs() % 1000); }
    DayOfWeek Weekday() const;
    int DayOfYear() const;

    // Midnight of the same calendar day.
    DateTime Date() const;
    TimeSpan TimeOfDay() const { return TimeSpan::FromMilliseconds(TimeOfDayMs()); }
    // Whole days since 0001-01-01; equal numbers mean the same calendar day.
    int64_t DayNumber() const { return ms / TimeSpan::kMsPerDay; }
    bool IsSameDay(DateTime other) const { return DayNumber() == other.DayNumber(); }

    // Arithmetic saturates at MinValue/MaxValue (with a warning) instead of wrapping.
    DateTime Add(TimeSpan span) const;
    DateTime AddMilliseconds(int64_t milliseconds) const { return Add(TimeSpan::FromMilliseconds(milliseconds)); }
    DateTime AddSeconds(double seconds) const { return Add(TimeSpan::FromSeconds(seconds)); }
    DateTime AddMinutes(double minutes) const { return Add(TimeSpan::FromMinutes(minutes)); }
    DateTime AddHours(double hours) const { return Add(TimeSpan::FromHours(hours)); }
    DateTime AddDays(double days) const { return Add(TimeSpan::FromDays(days)); }
    // Keeps the day of the month where it exists, else the month's last day (31 Jan + 1 = 28/29 Feb).
    DateTime AddMonths(int months) const;
    DateTime AddYears(int years) const { return AddMonths(years * 12); }

    DateTime operator+(TimeSpan span) const { return Add(span); }
    DateTime operator-(TimeSpan span) const { return Add(-span); }
    TimeSpan operator-(DateTime other) const { return TimeSpan::FromMilliseconds(ms - other.ms); }
    constexpr auto operator<=>(const DateTime&) const = default;

    // The one date-time text of the game, "yyyy-MM-dd HH:mm:ss" (milliseconds are dropped).
    std::string Format() const;
    // Strict inverse of Format: exactly that pattern and a real calendar moment, else nullopt.
    static std::optional<DateTime> Parse(std::string_view text);

    // The long date, "dddd, dd MMMM yyyy" with English names: "Wednesday, 23 December 2026".
    std::string FormatLongDate() const;
    // Strict; the weekday must be the right one for the date. The result is at midnight.
    static std::optional<DateTime> ParseLongDate(std::string_view text);
    // Either of the two forms above, for values written sometimes with and sometimes without a time.
    static std::optional<DateTime> ParseDateOrDateTime(std::string_view text);

    static bool IsLeapYear(int year);
    // 0 for a month outside 1..12.
    static int DaysInMonth(int year, int month);

private:
    int64_t TimeOfDayMs() const { return ms % TimeSpan::kMsPerDay; }
    static DateTime FromRaw(int64_t milliseconds);

    // Milliseconds since 0001-01-01 00:00:00; never negative.
    int64_t ms = 0;
};

} // namespace zv
