/*
 * Turns the process arguments into the fields of CommandLine in two passes. A loop first matches
 * each argument by its exact text, takes the next one where an option needs a value, and checks
 * that value on its own. Rules between options come after the loop, so the order they are typed in
 * does not matter to them. The first problem fills error and returns false with earlier options
 * already stored, so the object is not fit for use after a failure.
 */
#include "app/CommandLine.h"

#include "engine/os/DateTime.h"

#include <charconv>
#include <cmath>

namespace {
// The whole string must be the number: from_chars stops at the first character it cannot use, so
// "12x" leaves r.ptr short of the end and fails. Empty text, a leading space or plus sign, and
// values too large for int fail too.
bool ToInt(const std::string& s, int& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}
// Same whole-string rule, but from_chars also accepts "inf" and "nan", so the caller has to test
// for a finite value.
bool ToDouble(const std::string& s, double& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}
constexpr double kOneDay = 86400;
} // namespace

// The text is not built from Parse, so a new option or a changed limit has to be edited in both
// places.
const char* CommandLine::Usage() {
    return "usage: zavuz [options]\n"
           "  --headless            no window, no audio device, virtual clock\n"
           "  --data-dir DIR        where the player record and logs live\n"
           "  --mode M --level N    after boot, start level N of mode M (0..3)\n"
           "  --bot                 the solver plays the started level(s)\n"
           "  --levels A-B          with --bot: play each level of the range in turn\n"
           "  --levels all          with --bot: every level of the mode, or of all four modes without --mode\n"
           "  --write-solutions DIR with --bot: store each winning drag as a script\n"
           "  --straight            with --bot: only try the straight drag (level designers)\n"
           "  --seconds S           quit after S seconds (unscaled; at most a day)\n"
           "  --capture FILE        save a PNG of the last frame before quitting\n"
           "  --script FILE         play a script: touches, press, back, pause, resume, clock\n"
           "  --script-time BASE    level (default: the script starts over at each level)\n"
           "                        or run (it counts from the start of the run)\n"
           "  --clock \"yyyy-MM-dd HH:mm:ss\"  the device clock starts there\n"
           "  --list-ui             at the end, print what can be pressed, with paths and centres\n"
           "  --scene NAME          start on this scene instead of the boot scene\n"
           "  --ads-state S         AdsProduction, AdsTest or UnlockAll (developers)\n"
           "  --notification ID     the game was opened by tapping reminder ID\n"
           "  --share               press the share control once the home screen is up (developers)\n"
           "  --export-analytics FILE  write the queued analytics events as JSON lines and quit\n";
}

bool CommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        // Bound before value() advances i, so messages built afterwards still name the option and
        // not its value.
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            // A next argument that starts with two dashes counts as a missing value, so "--script
            // --bot" reports that --script needs one. A single dash passes: in "--level -5" the -5
            // is read as the value and then refused by the range.
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
                error = a + " needs a value";
                return false;
            }
            // Stepping i here keeps the loop from reading the value as an option of its own.
            out = args[++i];
            return true;
        };
        // Both bounds are included, and out is written only once the value has passed.
        auto intValue = [&](std::optional<int>& out, int lo, int hi) {
            std::string v;
            if (!value(v)) return false;
            int n = 0;
            if (!ToInt(v, n) || n < lo || n > hi) {
                error = a + ": \"" + v + "\" is not a number from " + std::to_string(lo) + " to " + std::to_string(hi);
                return false;
            }
            out = n;
            return true;
        };
        if (a == "--help" || a == "-h") help = true;
        else if (a == "--headless") headless = true;
        else if (a == "--bot") bot = true;
        else if (a == "--straight") straight = true;
        else if (a == "--list-ui") listUi = true;
        else if (a == "--share") share = true;
        else if (a == "--script-time") {
            std::string v;
            if (!value(v)) return false;
            if (v != "level" && v != "run") {
                error = "--script-time: \"" + v + "\" is not level or run";
                return false;
            }
            scriptRunTime = v == "run";
        } else if (a == "--clock") {
            std::string v;
            if (!value(v)) return false;
            // Only validity is tested here; the text itself is kept, and App::Run parses it again
            // when it sets the clock.
            if (!zv::DateTime::Parse(v)) {
                error = "--clock: \"" + v + "\" is not a date and time like \"2026-12-24 18:30:00\"";
                return false;
            }
            clock = v;
        }
        else if (a == "--data-dir") { if (!value(dataDir)) return false; }
        else if (a == "--capture") { if (!value(capture)) return false; }
        else if (a == "--script") { if (!value(script)) return false; }
        else if (a == "--scene") { if (!value(scene)) return false; }
        else if (a == "--write-solutions") { if (!value(writeSolutions)) return false; }
        else if (a == "--export-analytics") { if (!value(exportAnalytics)) return false; }
        else if (a == "--notification") { if (!intValue(notification, 0, 1000)) return false; }
        else if (a == "--mode") { if (!intValue(mode, 0, 3)) return false; }
        else if (a == "--level") { if (!intValue(level, 1, 100000)) return false; }
        else if (a == "--seconds") {
            std::string v;
            double d = 0;
            if (!value(v)) return false;
            // NaN compares false with everything, so d <= 0 alone would let it through.
            if (!ToDouble(v, d) || !std::isfinite(d) || d <= 0) {
                error = "--seconds: \"" + v + "\" is not a positive number of seconds";
                return false;
            }
            // The limit itself is allowed: 86400 passes, 86401 does not.
            if (d > kOneDay) {
                error = "--seconds: " + v + " is more than a day (86400 s); a run that long is a mistake";
                return false;
            }
            seconds = d;
        } else if (a == "--levels") {
            std::string v;
            if (!value(v)) return false;
            if (v == "all") {
                // levelsFrom is set so that the checks after the loop see a range; levelsTo stays
                // empty because allLevels stands for the end.
                allLevels = true;
                levelsFrom = 1;
                continue;
            }
            // "3-7" splits at index 1 into "3" and "7". "-7" has an empty first half, and "1--7"
            // gives -7 as the end, below the start, so both are refused.
            size_t dash = v.find('-');
            int x = 0, y = 0;
            if (dash == std::string::npos || !ToInt(v.substr(0, dash), x) || !ToInt(v.substr(dash + 1), y) || x < 1 ||
                y < x) {
                error = "--levels: \"" + v + "\" is not a range like 1-30";
                return false;
            }
            levelsFrom = x;
            levelsTo = y;
        } else if (a == "--ads-state") {
            std::string v;
            if (!value(v)) return false;
            if (v == "AdsProduction" || v == "0") adsState = 0;
            else if (v == "AdsTest" || v == "1") adsState = 1;
            else if (v == "UnlockAll" || v == "2") adsState = 2;
            else {
                error = "--ads-state: \"" + v + "\" is not AdsProduction, AdsTest or UnlockAll";
                return false;
            }
        } else {
            error = "unknown option \"" + a + "\"";
            return false;
        }
    }
    // Counting the arguments keeps other options out: this option and its file make 2, --data-dir
    // and its folder make 4. Adding --headless to the short form gives 3 and is refused.
    if (!exportAnalytics.empty() && args.size() != (dataDir.empty() ? 2u : 4u)) {
        error = "--export-analytics takes only --data-dir DIR beside it";
        return false;
    }
    // "--level 5" alone means mode 0. A range without --mode leaves mode empty, which together
    // with "--levels all" is how App::Run knows to play every mode.
    if (level && !mode) mode = 0;
    if (mode && !level && !levelsFrom) {
        error = "--mode needs --level N (or --levels A-B with --bot)";
        return false;
    }
    if (levelsFrom && !bot) {
        error = "--levels works with --bot";
        return false;
    }
    if (bot && !level && !levelsFrom) {
        error = "--bot needs a level: --level N or --levels A-B";
        return false;
    }
    if (bot && !script.empty()) {
        error = "--bot and --script both play the touches; use one";
        return false;
    }
    if (scriptRunTime && script.empty()) {
        error = "--script-time works with --script";
        return false;
    }
    if (straight && !bot) {
        error = "--straight works with --bot";
        return false;
    }
    if (!writeSolutions.empty() && !bot) {
        error = "--write-solutions works with --bot";
        return false;
    }
    return true;
}
