#include "engine/core/Log.h"

#include <cstdio>
#include <map>
#include <mutex>

namespace zv {
namespace {
struct LogState {
    std::mutex mutex;
    FILE* file = nullptr;
    bool echoInfo = true;
    int nextHook = 1;
    std::map<int, Log::Hook> hooks;
};
LogState& State() {
    static LogState s;
    return s;
}
const char* LevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    }
    return "?";
}
} // namespace

void Log::Write(LogLevel level, std::string_view message) {
    auto& s = State();
    std::map<int, Hook> hooks;
    {
        std::lock_guard lock(s.mutex);
        if (level != LogLevel::Info || s.echoInfo)
            std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), int(message.size()), message.data());
        if (s.file) {
            std::fprintf(s.file, "[%s] %.*s\n", LevelName(level), int(message.size()), message.data());
            std::fflush(s.file);
        }
        hooks = s.hooks;
    }
    for (auto& [id, hook] : hooks) hook(level, message);
}

bool Log::OpenFile(const std::string& path) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    s.file = std::fopen(path.c_str(), "a");
    if (!s.file) std::fprintf(stderr, "[error] cannot open log file %s\n", path.c_str());
    return s.file != nullptr;
}

void Log::CloseFile() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
}

void Log::SetEchoInfo(bool echo) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.echoInfo = echo;
}

int Log::AddHook(Hook hook) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    int id = s.nextHook++;
    s.hooks[id] = std::move(hook);
    return id;
}

void Log::RemoveHook(int id) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.hooks.erase(id);
}

} // namespace zv
