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

    // Opens (appends to) the log file; returns false and logs to stderr when it can't. Once the
    // file passes the size limit it becomes "<path>.1" (the old ".1" becomes ".2", the old ".2"
    // goes), so the log never takes more than about three limits of space.
    static bool OpenFile(const std::string& path);
    static constexpr size_t kDefaultFileLimit = 4u << 20;
    static void SetFileLimit(size_t bytes);
    // Lines longer than this (a damaged value copied into a message) are cut in the file and on
    // stderr, with the number of bytes left out; hooks see the whole message.
    static constexpr size_t kMaxLine = 2000;
    static std::string CutLine(std::string_view message);
    static void CloseFile();
    // Quiet keeps stderr for warnings and errors only (tests and bot runs).
    static void SetEchoInfo(bool echo);

    // Tests watch the log through a hook; returns an id for RemoveHook.
    using Hook = std::function<void(LogLevel, std::string_view)>;
    static int AddHook(Hook hook);
    static void RemoveHook(int id);
};

} // namespace zv
