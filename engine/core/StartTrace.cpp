/*
 * Notes named moments of the program's start, in milliseconds since its statics were set up. Mark
 * stores the first event of each name and logs it, and Has asks whether a name was stored. Both
 * lock one mutex around one shared list.
 */
#include "engine/core/StartTrace.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <mutex>

namespace zv {
namespace {

// Taken while the program's statics are set up, before main() runs.
const auto processStart = std::chrono::steady_clock::now();
// Kept beside the steady clock because only the system clock relates to the Unix epoch.
const auto processStartWall = std::chrono::system_clock::now();

std::mutex& Guard() {
    static std::mutex m;
    return m;
}

std::vector<StartTrace::Event>& List() {
    static std::vector<StartTrace::Event> events;
    return events;
}

} // namespace

double StartTrace::MillisecondsSinceStart() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - processStart).count();
}

double StartTrace::StartedAtUnixMilliseconds() {
    return std::chrono::duration<double, std::milli>(processStartWall.time_since_epoch()).count();
}

void StartTrace::Mark(const std::string& what) {
    // Read before taking the lock, so waiting for it adds nothing to the time.
    double ms = MillisecondsSinceStart();
    {
        std::lock_guard lock(Guard());
        auto& list = List();
        // Only the first counts: a second load of the same scene adds no event and no log line.
        if (std::any_of(list.begin(), list.end(), [&](const Event& e) { return e.what == what; })) return;
        list.push_back({what, ms});
    }
    char line[200];
    std::snprintf(line, sizeof line, "start: %s after %d ms", what.c_str(), int(ms));
    Log::Info(line);
}

bool StartTrace::Has(const std::string& what) {
    std::lock_guard lock(Guard());
    auto& list = List();
    return std::any_of(list.begin(), list.end(), [&](const Event& e) { return e.what == what; });
}

const std::vector<StartTrace::Event>& StartTrace::Events() { return List(); }

void StartTrace::ResetForTests() {
    std::lock_guard lock(Guard());
    List().clear();
}

} // namespace zv
