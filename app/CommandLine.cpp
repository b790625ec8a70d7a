#include "app/CommandLine.h"

#include <charconv>

namespace {
bool ToInt(const std::string& s, int& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}
bool ToDouble(const std::string& s, double& out) {
    try {
        size_t used = 0;
        out = std::stod(s, &used);
        return used == s.size();
    } catch (...) {
        return false;
    }
}
} // namespace

const char* CommandLine::Usage() {
    return "usage: zavuz [options]\n"
           "  --headless            no window, no audio device, virtual clock\n"
           "  --data-dir DIR        where the player record and logs live\n"
           "  --mode M --level N    after boot, start level N of mode M (0..3)\n"
           "  --bot                 the solver plays the started level(s)\n"
           "  --levels A-B          with --bot: play each level of the range in turn\n"
           "  --write-solutions DIR with --bot: store each winning drag as a script\n"
           "  --straight            with --bot: only try the straight drag (level designers)\n"
           "  --seconds S           quit after S seconds of game time\n"
           "  --capture FILE        save a PNG of the last frame before quitting\n"
           "  --script FILE         feed the touches of a script file\n"
           "  --scene NAME          start on this scene instead of the boot scene\n"
           "  --ads-state S         AdsProduction, AdsTest or UnlockAll (developers)\n";
}

bool CommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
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
        else if (a == "--data-dir") { if (!value(dataDir)) return false; }
        else if (a == "--capture") { if (!value(capture)) return false; }
        else if (a == "--script") { if (!value(script)) return false; }
        else if (a == "--scene") { if (!value(scene)) return false; }
        else if (a == "--write-solutions") { if (!value(writeSolutions)) return false; }
        else if (a == "--mode") { if (!intValue(mode, 0, 3)) return false; }
        else if (a == "--level") { if (!intValue(level, 1, 100000)) return false; }
        else if (a == "--seconds") {
            std::string v;
            double d = 0;
            if (!value(v)) return false;
            if (!ToDouble(v, d) || d <= 0) {
                error = "--seconds: \"" + v + "\" is not a positive number";
                return false;
            }
            seconds = d;
        } else if (a == "--levels") {
            std::string v;
            if (!value(v)) return false;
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
