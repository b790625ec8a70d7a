/*
 * Tests the clocks that tell the engine its local time: the system clock, one set by hand, one
 * driven by a count of seconds, and one that shifts another clock. Each test moves the source of
 * time itself and compares exact results; only the system clock has to be checked against a range.
 * Tests that replace the global clock put the system clock back with Set(nullptr), since the
 * replacement would otherwise stay for later tests in the process.
 */
#include "engine/os/DeviceClock.h"
#include "engine/os/SettableDeviceClock.h"
#include "engine/os/ShiftedDeviceClock.h"
#include "engine/os/SystemDeviceClock.h"
#include "engine/os/VirtualDeviceClock.h"

#include <gtest/gtest.h>

#include <ctime>

namespace zv {
namespace {

DateTime LocalFromOs(std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    // The C library counts years from 1900 and months from 0.
    return DateTime(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
}

TEST(DeviceClock, SystemClockReportsTheOsLocalTime) {
    std::time_t before = std::time(nullptr);
    DateTime now = SystemDeviceClock().Now();
    std::time_t after = std::time(nullptr);
    EXPECT_GE(now, LocalFromOs(before));
    // time() gives whole seconds, so a clock with milliseconds may read up to just under one
    // second past the second sample.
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
    // The test keeps its own pointer to the installed clock, so moving it shows through the global
    // one.
    fake->AdvanceDays(1);
    EXPECT_EQ(DeviceClock::Get().Now(), DateTime(2026, 5, 2, 8, 0, 0));

    DeviceClock::Set(nullptr);
    EXPECT_NE(dynamic_cast<const SystemDeviceClock*>(&DeviceClock::Get()), nullptr);
    std::time_t before = std::time(nullptr);
    EXPECT_GE(DeviceClock::Now(), LocalFromOs(before));
}

TEST(DeviceClock, VirtualClockFollowsItsSecondsAndJumps) {
    // The clock reads this variable through the lambda, so it has to outlive the clock. The
    // reading at construction, 10, stands for the start time.
    double seconds = 10; // the count need not start at zero
    VirtualDeviceClock clock(DateTime(2026, 12, 31, 23, 59, 0), [&] { return seconds; });
    EXPECT_EQ(clock.Now().Format(), "2026-12-31 23:59:00");
    // 61.5 s after 23:59:00 is 00:00:01.500 on the next day.
    seconds += 61.5;
    EXPECT_EQ(clock.Now(), DateTime(2027, 1, 1, 0, 0, 1, 500)) << "past midnight into the new year";
    seconds += 86400;
    EXPECT_EQ(clock.Now(), DateTime(2027, 1, 2, 0, 0, 1, 500));
    // A user setting the phone back: from there the clock runs on at the same rate.
    EXPECT_TRUE(clock.JumpTo(DateTime(2026, 6, 1, 12, 0, 0)));
    EXPECT_EQ(clock.Now(), DateTime(2026, 6, 1, 12, 0, 0));
    // Only seconds counted after the jump are added, not the ones before it.
    seconds += 30;
    EXPECT_EQ(clock.Now(), DateTime(2026, 6, 1, 12, 0, 30));
}

TEST(DeviceClock, ShiftedClockRunsWithItsInnerClockFromTheGivenStart) {
    auto inner = std::make_shared<SettableDeviceClock>(DateTime(2026, 3, 1, 9, 0, 0));
    // The start is tied to the inner clock's reading at this moment, so 90 s there become 90 s
    // here.
    ShiftedDeviceClock clock(inner, DateTime(2030, 1, 1, 0, 0, 0));
    EXPECT_EQ(clock.Now(), DateTime(2030, 1, 1, 0, 0, 0));
    inner->AdvanceSeconds(90);
    EXPECT_EQ(clock.Now(), DateTime(2030, 1, 1, 0, 1, 30));
    EXPECT_TRUE(clock.JumpTo(DateTime(2029, 12, 31, 23, 0, 0)));
    inner->AdvanceSeconds(10);
    EXPECT_EQ(clock.Now(), DateTime(2029, 12, 31, 23, 0, 10));
    ShiftedDeviceClock plain(inner);
    EXPECT_EQ(plain.Now(), inner->Now()) << "no shift: the inner clock itself";
}

TEST(DeviceClock, OnlyClocksThatCanMoveAcceptAJump) {
    EXPECT_FALSE(SystemDeviceClock().JumpTo(DateTime(2026, 1, 1)));
    DeviceClock::Set(nullptr);
    EXPECT_FALSE(DeviceClock::JumpTo(DateTime(2026, 1, 1)));
    DeviceClock::Set(std::make_shared<SettableDeviceClock>());
    // The static call passes the jump on to whichever clock is installed and returns its answer.
    EXPECT_TRUE(DeviceClock::JumpTo(DateTime(2026, 1, 1)));
    EXPECT_EQ(DeviceClock::Now(), DateTime(2026, 1, 1));
    DeviceClock::Set(nullptr);
}

} // namespace
} // namespace zv
