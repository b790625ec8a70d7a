#pragma once
// Milestones of the start of the process, in the order they happened: when the window opened,
// when the boot frame was on screen, when the catalogue or a sound bank was read. Each one is
// logged with the real milliseconds since the process started ("start: boot frame presented
// after 93 ms"), so the log shows what came before the first picture and what after it, and
// tests can check that order without looking at times.
#include <string>
#include <vector>

namespace zv {

class StartTrace {
public:
    struct Event {
        std::string what;
        double ms = 0; // real milliseconds since the process started
    };

    // Notes a milestone once (later marks of the same name are ignored) and logs it.
    static void Mark(const std::string& what);
    static bool Has(const std::string& what);
    static const std::vector<Event>& Events();
    // Real milliseconds since the process started, counted from its static initialisation.
    static double MillisecondsSinceStart();
    // The system clock's time of the process start in milliseconds since 1970, for tools that
    // time a launch from outside.
    static double StartedAtUnixMilliseconds();
    static void ResetForTests();
};

} // namespace zv
