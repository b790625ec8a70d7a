#pragma once
// The game's one doorway to analytics. For now it only writes each event to the log and keeps it
// in memory, which is all the record and the tests need.
// Still to come with the analytics work: the component on the service hub's child, the readiness
// wait before sending, the hosted client itself, LogLevel, and remote configuration.
#include <string>
#include <vector>

class FireBaseManager {
public:
    // Events are plain names without parameters. Main thread only.
    static void LogEvent(const std::string& eventName);
    // Three digits below 100 ("007", "042"), the plain number from 100 up.
    static std::string GetLevel(int level);

    // Every event logged since start (or since the last clear), oldest first.
    static const std::vector<std::string>& SentEvents();
    static void ClearSentEvents();
};
