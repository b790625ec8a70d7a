#pragma once
// What the command line asked of this run, for the game code that acts on it after boot.
#include <chrono>
#include <optional>
#include <string>

struct LaunchOptions {
    bool headless = false;
    std::string dataDir;             // where the player record, logs and captures live
    std::optional<int> mode;         // --mode M
    std::optional<int> level;        // --level N
    std::optional<int> levelsFrom;   // --levels A-B
    std::optional<int> levelsTo;
    std::optional<int> adsState;     // --ads-state (developers)
    bool bot = false;
    bool shareOnStart = false;       // --share (developers): the share control, pressed at start
    std::string writeSolutions;      // --write-solutions DIR
    std::string scriptFile;          // --script FILE
    std::string scene;               // --scene NAME (engine demo and tools)
    int exitStatus = 0;              // set by the bot when a level was not won
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();

    // Real milliseconds since the process started (start-up figures in the log).
    double MillisecondsSinceStart() const {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    }

    static LaunchOptions& Current() {
        static LaunchOptions o;
        return o;
    }
};
