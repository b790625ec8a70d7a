#pragma once
// The engine's one log. Lines go to stderr and, once a data folder is known, to a log file
// there. Game code logs through MyDebug, which forwards here.
#include <functional>
#include <string>
#include <string_view>

namespace zv {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }
    static void Write(LogLevel level, std::string_view message);

    // Opens (appends to) the log file; returns false and logs to stderr when it can't.
    static bool OpenFile(const std::string& path);
    static void CloseFile();
    // Quiet keeps stderr for warnings and errors only (tests and bot runs).
    static void SetEchoInfo(bool echo);

    // Tests watch the log through a hook; returns an id for RemoveHook.
    using Hook = std::function<void(LogLevel, std::string_view)>;
    static int AddHook(Hook hook);
    static void RemoveHook(int id);
};

} // namespace zv
