#pragma once
// What the command line asked of this run, for the game code that acts on it after boot.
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
    std::string writeSolutions;      // --write-solutions DIR
    std::string scriptFile;          // --script FILE
    std::string scene;               // --scene NAME (engine demo and tools)
    int exitStatus = 0;              // set by the bot when a level was not won

    static LaunchOptions& Current() {
        static LaunchOptions o;
        return o;
    }
};
