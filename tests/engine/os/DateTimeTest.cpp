/*
 * Checks calendar arithmetic, text formats and time spans against fixed tables of expected
 * results. Most tests parse or build a DateTime, apply one operation and compare the formatted
 * text or the parts, with SCOPED_TRACE naming the row that failed. The tables lean on the edges:
 * leap years, month and year ends, both ends of the calendar, and texts that are almost right. One
 * test walks day by day through eight centuries to catch gaps that a table would miss.
 */
#include "engine/os/DateTime.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace zv {
namespace {

// A plain aggregate, so the table rows can be written as brace lists. It has no milliseconds,
// because the text form has none.
struct Parts {
    int y, mo, d, h, mi, s;
};

DateTime Make(Parts p) { return DateTime(p.y, p.mo, p.d, p.h, p.mi, p.s); }

TEST(DateTime, FormatAndParseRoundTrip) {
    struct Case {
        Parts parts;
        const char* text;
    };
    // Covers the first and last representable seconds, leap days of a fourth and a 400th year, and
    // a moment just before 1970, where a count from the Unix epoch would turn negative.
    const Case cases[] = {
        {{2026, 12, 23, 14, 5, 9}, "2026-12-23 14:05:09"},
        {{1, 1, 1, 0, 0, 0}, "0001-01-01 00:00:00"},
        {{9999, 12, 31, 23, 59, 59}, "9999-12-31 23:59:59"},
        {{2024, 2, 29, 12, 0, 0}, "2024-02-29 12:00:00"},
        {{2000, 2, 29, 0, 0, 1}, "2000-02-29 00:00:01"},
        {{1969, 12, 31, 23, 59, 59}, "1969-12-31 23:59:59"},
        {{1990, 1, 1, 0, 0, 0}, "1990-01-01 00:00:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        DateTime t = Make(c.parts);
        EXPECT_EQ(t.Format(), c.text);
        auto parsed = DateTime::Parse(c.text);
        ASSERT_TRUE(parsed.has_value());
        // Compares whole values, so a parse that left stray milliseconds would fail here even
        // though the text matched.
        EXPECT_EQ(*parsed, t);
        EXPECT_EQ(parsed->Year(), c.parts.y);
        EXPECT_EQ(parsed->Month(), c.parts.mo);
        EXPECT_EQ(parsed->Day(), c.parts.d);
        EXPECT_EQ(parsed->Hour(), c.parts.h);
        EXPECT_EQ(parsed->Minute(), c.parts.mi);
        EXPECT_EQ(parsed->Second(), c.parts.s);
    }
    // Milliseconds are not part of the text: the round trip is to whole seconds.
    DateTime withMs(2026, 12, 23, 14, 5, 9, 750);
    EXPECT_EQ(withMs.Millisecond(), 750);
    // The 750 ms are cut off, not rounded: 14:05:09.750 comes back as 14:05:09.
    EXPECT_EQ(DateTime::Parse(withMs.Format()), DateTime(2026, 12, 23, 14, 5, 9));
}

// Parse is strict where the constructor is lenient: 2026-02-30 is refused here instead of rolling
// into March.
TEST(DateTime, ParseRejectsBadTexts) {
    const char* bad[] = {
        "",
        "2026-13-01 00:00:00",   // month 13
        "2026-00-10 00:00:00",   // month 0
        "2026-02-30 10:00:00",   // no such day
        "2023-02-29 10:00:00",   // not a leap year
        "2100-02-29 10:00:00",   // century, not a leap year
        "2026-12-00 10:00:00",   // day 0
        "0000-01-01 00:00:00",   // year 0
        "2026-12-23 24:00:00",   // hour 24
        "2026-12-23 14:60:00",   // minute 60
        "2026-12-23 14:05:60",   // leap seconds are not written by us
        "2026-12-23 14:05:09x",  // trailing garbage
        "2026-12-23 14:05:09 ",  // trailing space
        " 2026-12-23 14:05:09",  // leading space
        "2026-12-23T14:05:09",   // ISO separator
        "2026/12/23 14:05:09",   // other date separator
        "2026-1-23 14:05:09",    // missing zero padding
        "2026-12-23 14:05",      // no seconds
        "+026-12-23 14:05:09",   // sign in a digit place
        "2026-12-23 14:0 :09",   // blank in a digit place
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(DateTime::Parse(text).has_value());
    }
    // A string_view that stops short of trailing bytes parses only what it covers.
    std::string longer = "2026-12-23 14:05:09garbage";
    // The date, the space and the time take 10 + 1 + 8 = 19 characters. The parser has to respect
    // the view's length, as no terminator follows at that point.
    EXPECT_TRUE(DateTime::Parse(std::string_view(longer).substr(0, 19)).has_value());
}

TEST(DateTime, ArithmeticRollsOverMonthsAndYears) {
    struct Case {
        const char* start;
        double days;
        double seconds;
        const char* expected;
    };
    // The expected dates follow the Gregorian rule: 2024 and 2000 have a 29 February, 2100 does
    // not. A 400-year cycle is 400 * 365 + 97 leap days = 146097 days. Half a day is 43200
    // seconds, which takes noon to the next midnight.
    const Case cases[] = {
        {"2026-12-31 10:00:00", 1, 0, "2027-01-01 10:00:00"},
        {"2027-01-01 10:00:00", -1, 0, "2026-12-31 10:00:00"},
        {"2024-02-28 08:00:00", 1, 0, "2024-02-29 08:00:00"},  // leap year
        {"2024-02-29 08:00:00", 1, 0, "2024-03-01 08:00:00"},
        {"2023-02-28 08:00:00", 1, 0, "2023-03-01 08:00:00"},  // common year
        {"2000-02-28 08:00:00", 1, 0, "2000-02-29 08:00:00"},  // divisible by 400
        {"2100-02-28 08:00:00", 1, 0, "2100-03-01 08:00:00"},  // divisible by 100 only
        {"2024-03-01 00:00:00", -1, 0, "2024-02-29 00:00:00"},
        {"2026-12-31 23:59:59", 0, 1, "2027-01-01 00:00:00"},
        {"2026-03-01 00:00:00", 0, -1, "2026-02-28 23:59:59"},
        {"2026-04-30 23:00:00", 0, 3600, "2026-05-01 00:00:00"},
        {"2024-01-01 00:00:00", 365, 0, "2024-12-31 00:00:00"},
        {"2023-01-01 00:00:00", 365, 0, "2024-01-01 00:00:00"},
        {"2000-01-01 00:00:00", 146097, 0, "2400-01-01 00:00:00"},  // one 400-year cycle
        {"2026-06-15 12:00:00", 0.5, 0, "2026-06-16 00:00:00"},
        {"2026-06-15 12:00:00", -1, 86400, "2026-06-15 12:00:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " + " + std::to_string(c.days) + " d " + std::to_string(c.seconds) +
                     " s");
        auto start = DateTime::Parse(c.start);
        ASSERT_TRUE(start.has_value());
        // Days are applied first and seconds second, so the row with -1 day and 86400 seconds ends
        // where it began.
        EXPECT_EQ(start->AddDays(c.days).AddSeconds(c.seconds).Format(), c.expected);
    }

    // Parts out of range roll over the same way, like mktime.
    EXPECT_EQ(DateTime(2026, 13, 1).Format(), "2027-01-01 00:00:00");
    EXPECT_EQ(DateTime(2026, 12, 32).Format(), "2027-01-01 00:00:00");
    EXPECT_EQ(DateTime(2026, 3, 0).Format(), "2026-02-28 00:00:00");
    EXPECT_EQ(DateTime(2026, 0, 1).Format(), "2025-12-01 00:00:00");
    // Carries run upward from the seconds: 61 s is 1 min 1 s, 62 min is 1 h 2 min, and 26 h is one
    // day and 2 h, giving 02:02:01 on the 2nd.
    EXPECT_EQ(DateTime(2026, 1, 1, 25, 61, 61).Format(), "2026-01-02 02:02:01");
    // FromParts is the checked way in: parts the constructor would roll over give an empty result.
    EXPECT_FALSE(DateTime::FromParts(2026, 12, 32).has_value());
    EXPECT_EQ(DateTime::FromParts(2024, 2, 29), DateTime(2024, 2, 29));
}

TEST(DateTime, AddMonthsKeepsTheDayWhereItExists) {
    struct Case {
        const char* start;
        int months;
        const char* expected;
    };
    // A day missing in the target month becomes that month's last day. For example, 25 months
    // before March 2026 is February 2024, so day 31 becomes 29.
    const Case cases[] = {
        {"2024-01-31 09:30:00", 1, "2024-02-29 09:30:00"},
        {"2023-01-31 09:30:00", 1, "2023-02-28 09:30:00"},
        {"2026-12-15 09:30:00", 1, "2027-01-15 09:30:00"},
        {"2026-01-15 09:30:00", -1, "2025-12-15 09:30:00"},
        {"2024-02-29 00:00:00", 12, "2025-02-28 00:00:00"},
        {"2026-03-31 00:00:00", -25, "2024-02-29 00:00:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        EXPECT_EQ(DateTime::Parse(c.start)->AddMonths(c.months).Format(), c.expected);
    }
}

TEST(DateTime, ArithmeticSaturatesAtTheCalendarEnds) {
    int warnings = 0;
    // Adds one for each warning logged while the hook is installed; the comparison yields 0 or 1.
    int hook = Log::AddHook([&](LogLevel level, std::string_view) { warnings += level == LogLevel::Warning; });
    EXPECT_EQ(DateTime::MinValue().AddDays(-1), DateTime::MinValue());
    EXPECT_EQ(DateTime::MaxValue().AddSeconds(1), DateTime::MaxValue());
    EXPECT_EQ(DateTime::MaxValue().AddYears(1), DateTime::MaxValue());
    // 1e300 seconds does not fit a 64-bit integer, so the limit has to be applied before any
    // conversion to one.
    EXPECT_EQ(DateTime(2026, 1, 1).AddSeconds(1e300), DateTime::MaxValue());
    EXPECT_EQ(DateTime::MaxValue().Format(), "9999-12-31 23:59:59");
    EXPECT_EQ(DateTime().Format(), "0001-01-01 00:00:00");
    // The hook refers to a local variable, so it must be removed before the test returns.
    Log::RemoveHook(hook);
    // One warning for each of the four operations that hit an end. Formatting the end values adds
    // none.
    EXPECT_EQ(warnings, 4);
}

// Walks every day of eight centuries: each day is the successor of the one before, the weekday
// steps by one, and the day number counts up without gaps.
TEST(DateTime, CalendarWalkIsContinuous) {
    DateTime day(1600, 1, 1);
    // A separate year, month and day count, stepped by hand, that the class is compared with. It
    // still takes month lengths from DaysInMonth, which the leap year rows of the other tests
    // check through their results.
    int y = 1600, m = 1, d = 1;
    int weekday = int(day.Weekday());
    int64_t number = day.DayNumber();
    while (y < 2400) {
        if (++d > DateTime::DaysInMonth(y, m)) {
            d = 1;
            if (++m > 12) {
                m = 1;
                ++y;
            }
        }
        day = day.AddDays(1);
        // Needs the weekday values to be 0 to 6 in calendar order, so that 6 wraps to 0.
        weekday = (weekday + 1) % 7;
        ++number;
        // Assertions stop at the first wrong day; otherwise one slip would be reported for each of
        // the many days after it.
        ASSERT_EQ(day.Year(), y);
        ASSERT_EQ(day.Month(), m);
        ASSERT_EQ(day.Day(), d);
        ASSERT_EQ(int(day.Weekday()), weekday);
        ASSERT_EQ(day.DayNumber(), number);
    }
    // The walk proves only that days follow each other. These known dates fix the absolute
    // weekday, which could otherwise be shifted by a constant.
    EXPECT_EQ(DateTime(2026, 12, 23).Weekday(), DayOfWeek::Wednesday);
    EXPECT_EQ(DateTime(1970, 1, 1).Weekday(), DayOfWeek::Thursday);
    EXPECT_EQ(DateTime(1, 1, 1).Weekday(), DayOfWeek::Monday);
    EXPECT_EQ(DateTime(2024, 12, 31).DayOfYear(), 366);
    // Day 60 of a common year is 31 + 28 + 1; in a leap year 1 March would be day 61.
    EXPECT_EQ(DateTime(2023, 3, 1).DayOfYear(), 60);
}

TEST(TimeSpan, PartsTruncateTowardZero) {
    struct Case {
        TimeSpan span;
        int64_t days;
        int hours, minutes, seconds;
        double totalSeconds;
    };
    // Parts share the sign of the span and drop fractions toward zero. For example, -25.5 hours is
    // -91800 s: minus one day leaves -5400 s, which is -1 hour and -30 minutes. Likewise -0.5 s
    // has a seconds part of 0, not -1, and 59.999 s stays at 59.
    const Case cases[] = {
        {TimeSpan::FromSeconds(-0.5), 0, 0, 0, 0, -0.5},
        {TimeSpan::FromSeconds(-1), 0, 0, 0, -1, -1},
        {TimeSpan(1, 2, 3, 4), 1, 2, 3, 4, 93784},
        {-TimeSpan(1, 2, 3, 4), -1, -2, -3, -4, -93784},
        {TimeSpan::FromSeconds(59.999), 0, 0, 0, 59, 59.999},
        {TimeSpan::FromHours(-25.5), -1, -1, -30, 0, -91800},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.totalSeconds);
        EXPECT_EQ(c.span.Days(), c.days);
        EXPECT_EQ(c.span.Hours(), c.hours);
        EXPECT_EQ(c.span.Minutes(), c.minutes);
        EXPECT_EQ(c.span.Seconds(), c.seconds);
        // The total keeps the fraction that the parts lose.
        EXPECT_DOUBLE_EQ(c.span.TotalSeconds(), c.totalSeconds);
    }
}

TEST(TimeSpan, DifferenceOfTwoDateTimes) {
    DateTime a(2026, 12, 23, 14, 5, 9);
    DateTime b(2026, 12, 24, 16, 8, 13);
    EXPECT_EQ(b - a, TimeSpan(1, 2, 3, 4));
    EXPECT_EQ(a - b, -TimeSpan(1, 2, 3, 4));
    EXPECT_EQ(a + (b - a), b);
    // Across a year end and a leap day.
    EXPECT_DOUBLE_EQ((DateTime(2025, 3, 1) - DateTime(2024, 2, 28)).TotalDays(), 367.0);
    // The earlier moment is 500 ms into the last second of the year, so half a second remains.
    EXPECT_DOUBLE_EQ((DateTime(2026, 1, 1) - DateTime(2025, 12, 31, 23, 59, 59, 500)).TotalSeconds(), 0.5);
    // Converting NaN to an integer is undefined in C++, so it has to be caught first; the result
    // is a zero span.
    EXPECT_EQ(TimeSpan::FromSeconds(std::numeric_limits<double>::quiet_NaN()), TimeSpan());
}

TEST(DateTime, DateAndCalendarDayComparison) {
    DateTime t(2026, 12, 23, 14, 5, 9, 300);
    EXPECT_EQ(t.Date(), DateTime(2026, 12, 23));
    EXPECT_EQ(t.TimeOfDay(), TimeSpan(0, 14, 5, 9, 300));

    struct Case {
        DateTime a, b;
        bool sameDay;
    };
    // What counts is the calendar date, not the distance: nearly 24 hours apart can be the same
    // day, while one second across midnight is not.
    const Case cases[] = {
        {DateTime(2026, 12, 23, 0, 0, 0), DateTime(2026, 12, 23, 23, 59, 59), true},
        {DateTime(2026, 12, 23, 23, 59, 59), DateTime(2026, 12, 24, 0, 0, 0), false},
        {DateTime(2026, 3, 5, 10, 0, 0), DateTime(2026, 4, 5, 10, 0, 0), false},  // same day of month
        {DateTime(2025, 12, 23), DateTime(2026, 12, 23), false},                 // same date, other year
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.a.Format() + " vs " + c.b.Format());
        EXPECT_EQ(c.a.IsSameDay(c.b), c.sameDay);
        // IsSameDay must agree with comparing the dates after the time is removed.
        EXPECT_EQ(c.a.Date() == c.b.Date(), c.sameDay);
    }
    EXPECT_LT(DateTime(2026, 12, 23, 23, 0, 0).Date(), DateTime(2026, 12, 24, 1, 0, 0).Date());
}

TEST(DateTime, LongDateFormatAndParse) {
    struct Case {
        DateTime date;
        const char* text;
    };
    // The day is padded to two digits and the year to four, which the parser below also insists
    // on.
    const Case cases[] = {
        {DateTime(2026, 12, 23), "Wednesday, 23 December 2026"},
        {DateTime(2024, 2, 29), "Thursday, 29 February 2024"},
        {DateTime(2026, 3, 5), "Thursday, 05 March 2026"},
        {DateTime(1, 1, 1), "Monday, 01 January 0001"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.date.FormatLongDate(), c.text);
        // Comparing the optional with a date also fails when the parse gave nothing, so no
        // separate check is needed.
        EXPECT_EQ(DateTime::ParseLongDate(c.text), c.date);
        EXPECT_EQ(DateTime::ParseDateOrDateTime(c.text), c.date);
    }
    // The long date drops the time of day.
    EXPECT_EQ(DateTime(2026, 12, 23, 18, 30, 0).FormatLongDate(), "Wednesday, 23 December 2026");
    EXPECT_EQ(DateTime::ParseDateOrDateTime("2026-12-23 14:05:09"), DateTime(2026, 12, 23, 14, 5, 9));

    // The weekday is redundant but must fit the date: 23 December 2026 is a Wednesday, so the
    // Tuesday text is refused.
    const char* bad[] = {
        "",
        "Tuesday, 23 December 2026",     // wrong weekday for the date
        "Wednesday, 23 Dec 2026",        // short month
        "wednesday, 23 December 2026",   // case matters
        "Wednesday, 3 December 2026",    // day not padded
        "Wednesday 23 December 2026",    // no comma
        "Wednesday, 32 December 2026",   // no such day
        "Wednesday, 23 December 2026 ",  // trailing space
        "Wednesday, 23 December 26",     // short year
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(DateTime::ParseLongDate(text).has_value());
        // The combined parser must not accept what the long form refuses, so the second format is
        // no way around these rules.
        EXPECT_FALSE(DateTime::ParseDateOrDateTime(text).has_value());
    }
}

} // namespace
} // namespace zv
