#pragma once
// The command line of zavuz (see README): parsed into options, or a clear error.
#include <optional>
#include <string>
#include <vector>

struct CommandLine {
    bool headless = false;
    std::string dataDir;
    std::optional<int> mode, level, levelsFrom, levelsTo, adsState;
    bool bot = false;
    bool straight = false; // with --bot: only the straight drag
    bool allLevels = false; // --levels all: every level of the mode, or of every mode without --mode
    std::optional<double> seconds;
    std::string capture;
    std::string script;
    bool scriptRunTime = false;       // --script-time run: the script counts from the run's start
    std::optional<std::string> clock; // --clock "yyyy-MM-dd HH:mm:ss", checked
    bool listUi = false;
    std::string scene;
    std::string writeSolutions;
    std::string exportAnalytics;         // --export-analytics FILE: export and quit
    std::optional<int> notification;     // --notification ID: opened from that reminder
    bool share = false;                  // --share: developers press the share control at start
    bool help = false;

    // Returns false and fills error for unknown options, missing or bad values.
    bool Parse(const std::vector<std::string>& args, std::string& error);
    static const char* Usage();
};
