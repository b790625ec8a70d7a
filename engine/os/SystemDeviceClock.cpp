/*
 * Reads the OS time, splits it into seconds and milliseconds, and builds a local DateTime from
 * them.
 */
#include "engine/os/SystemDeviceClock.h"

#include "engine/core/Log.h"

#include <chrono>
#include <ctime>

namespace zv {

DateTime SystemDeviceClock::Now() const {
    using namespace std::chrono;
    auto now = system_clock::now();
    auto sinceEpoch = duration_cast<milliseconds>(now.time_since_epoch()).count();
    std::time_t seconds = std::time_t(sinceEpoch / 1000);
    int millis = int(sinceEpoch % 1000);
    // Before 1970 the remainder is negative: -1 ms splits into 0 s and -1, corrected to -1 s and
    // 999 ms.
    if (millis < 0) {
        millis += 1000;
        --seconds;
    }
    // Only the zone conversion comes from the C library; the calendar stays ours.
    std::tm local{};
    if (!localtime_r(&seconds, &local)) {
        Log::Error("SystemDeviceClock: the OS gave no local time; using 1970-01-01");
        return DateTime(1970, 1, 1);
    }
    // tm_sec can be 60 in a leap second, which would roll into the next minute.
    return DateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                    local.tm_sec > 59 ? 59 : local.tm_sec, millis);
}

} // namespace zv
