#pragma once
// A signed length of time, kept as whole milliseconds so spans between date-times are exact.
#include <compare>
#include <cstdint>

namespace zv {

class TimeSpan {
public:
    constexpr TimeSpan() = default;
    // Parts may be of any sign and size; they simply add up.
    constexpr TimeSpan(int64_t days, int64_t hours, int64_t minutes, int64_t seconds, int64_t milliseconds = 0)
        : ms((((days * 24 + hours) * 60 + minutes) * 60 + seconds) * 1000 + milliseconds) {}

    static constexpr TimeSpan FromMilliseconds(int64_t milliseconds) {
        TimeSpan t;
        t.ms = milliseconds;
        return t;
    }
    // Rounded to the nearest millisecond; NaN gives zero and huge values saturate.
    static TimeSpan FromSeconds(double seconds);
    static TimeSpan FromMinutes(double minutes) { return FromSeconds(minutes * 60.0); }
    static TimeSpan FromHours(double hours) { return FromSeconds(hours * 3600.0); }
    static TimeSpan FromDays(double days) { return FromSeconds(days * 86400.0); }

    // Parts truncate toward zero, so -0.5 s has no seconds part and -1 s has -1.
    constexpr int64_t Days() const { return ms / kMsPerDay; }
    constexpr int Hours() const { return int(ms / kMsPerHour % 24); }
    constexpr int Minutes() const { return int(ms / kMsPerMinute % 60); }
    constexpr int Seconds() const { return int(ms / 1000 % 60); }
    constexpr int Milliseconds() const { return int(ms % 1000); }

    constexpr double TotalDays() const { return double(ms) / kMsPerDay; }
    constexpr double TotalHours() const { return double(ms) / kMsPerHour; }
    constexpr double TotalMinutes() const { return double(ms) / kMsPerMinute; }
    constexpr double TotalSeconds() const { return double(ms) / 1000.0; }
    constexpr double TotalMilliseconds() const { return double(ms); }
    constexpr int64_t WholeMilliseconds() const { return ms; }

    constexpr TimeSpan operator+(TimeSpan o) const { return FromMilliseconds(ms + o.ms); }
    constexpr TimeSpan operator-(TimeSpan o) const { return FromMilliseconds(ms - o.ms); }
    constexpr TimeSpan operator-() const { return FromMilliseconds(-ms); }
    TimeSpan& operator+=(TimeSpan o) { ms += o.ms; return *this; }
    TimeSpan& operator-=(TimeSpan o) { ms -= o.ms; return *this; }
    constexpr auto operator<=>(const TimeSpan&) const = default;

    static constexpr int64_t kMsPerMinute = 60'000;
    static constexpr int64_t kMsPerHour = 3'600'000;
    static constexpr int64_t kMsPerDay = 86'400'000;

private:
    int64_t ms = 0;
};

} // namespace zv
