/*
 * Shows the days, hours, minutes and seconds left until the next 1 January, refreshed about once a
 * second; OnFirstFrame must run before OnFrame because it sets the target date.
 */
#include "game/progress/TimeCounter.h"

#include "engine/core/Time.h"
#include "engine/os/DeviceClock.h"

#include <algorithm>
#include <cstdio>

namespace {
std::string TwoDigits(int64_t v) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%02lld", static_cast<long long>(v));
    return buf;
}
} // namespace

void TimeCounter::OnFirstFrame() { newYear = zv::DateTime(zv::DeviceClock::Now().Year() + 1, 1, 1); }

void TimeCounter::OnFrame() {
    if (timer > 0) {
        timer -= zv::Time::DeltaTime();
        return;
    }
    zv::TimeSpan left = newYear - zv::DeviceClock::Now();
    // OnFrame never moves newYear, so once that date has passed the display stays at 00 instead of
    // going negative.
    if (left < zv::TimeSpan{}) left = {};
    if (dayText) dayText->SetText(TwoDigits(left.Days()));
    if (hourText) hourText->SetText(TwoDigits(left.Hours()));
    if (minuteText) minuteText->SetText(TwoDigits(left.Minutes()));
    if (secondText) secondText->SetText(TwoDigits(left.Seconds()));
    timer = 1;
}
