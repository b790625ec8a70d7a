#include "engine/os/DeviceClock.h"
#include "engine/os/SettableDeviceClock.h"
#include "engine/os/SystemDeviceClock.h"

#include <gtest/gtest.h>

#include <ctime>

namespace zv {
namespace {

DateTime LocalFromOs(std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    return DateTime(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
}

TEST(DeviceClock, SystemClockReportsTheOsLocalTime) {
    std::time_t before = std::time(nullptr);
    DateTime now = SystemDeviceClock().Now();
    std::time_t after = std::time(nullptr);
    EXPECT_GE(now, LocalFromOs(before));
    EXPECT_LT(now, LocalFromOs(after).AddSeconds(1));
}

TEST(DeviceClock, SettableClockStandsStillUntilMoved) {
    SettableDeviceClock clock(DateTime(2026, 12, 31, 23, 59, 30));
    EXPECT_EQ(clock.Now(), clock.Now());
    clock.AdvanceSeconds(45);
    EXPECT_EQ(clock.Now().Format(), "2027-01-01 00:00:15");
    clock.AdvanceDays(-1);
    EXPECT_EQ(clock.Now().Format(), "2026-12-31 00:00:15");
    clock.Advance(TimeSpan(0, 1, 0, 0));
    EXPECT_EQ(clock.Now().Format(), "2026-12-31 01:00:15");
    clock.Set(DateTime(2024, 2, 29));
    EXPECT_EQ(clock.Now(), DateTime(2024, 2, 29));
}

TEST(DeviceClock, GlobalClockCanBeReplacedAndRestored) {
    auto fake = std::make_shared<SettableDeviceClock>(DateTime(2026, 5, 1, 8, 0, 0));
    DeviceClock::Set(fake);
    EXPECT_EQ(DeviceClock::Now(), DateTime(2026, 5, 1, 8, 0, 0));
    fake->AdvanceDays(1);
    EXPECT_EQ(DeviceClock::Get().Now(), DateTime(2026, 5, 2, 8, 0, 0));

    DeviceClock::Set(nullptr);
    EXPECT_NE(dynamic_cast<const SystemDeviceClock*>(&DeviceClock::Get()), nullptr);
    std::time_t before = std::time(nullptr);
    EXPECT_GE(DeviceClock::Now(), LocalFromOs(before));
}

} // namespace
} // namespace zv
