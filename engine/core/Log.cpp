/*
 * Writes each message to stderr, to an optional file and to registered hooks. One mutex guards the
 * shared state, and the hooks run after it is released. The file's size is counted as lines are
 * written, and reaching the limit moves it aside and starts a new one.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <mutex>
#include <string>

namespace zv {
namespace {
struct LogState {
    std::mutex mutex;
    FILE* file = nullptr;
    std::string path;
    size_t written = 0;
    size_t limit = Log::kDefaultFileLimit;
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
// The lock is held.
void Rotate(LogState& s) {
    // The order matters: the oldest file goes first, then .1 becomes .2 and the current one .1, so
    // nothing newer is overwritten. If the reopening fails, file is null and writing goes on
    // without it.
    std::fclose(s.file);
    std::remove((s.path + ".2").c_str());
    std::rename((s.path + ".1").c_str(), (s.path + ".2").c_str());
    std::rename(s.path.c_str(), (s.path + ".1").c_str());
    s.file = std::fopen(s.path.c_str(), "a");
    s.written = 0;
}
} // namespace

std::string Log::CutLine(std::string_view message) {
    if (message.size() <= kMaxLine) return std::string(message);
    // message[keep] is the first byte dropped. If it continues a character, keep moves back to
    // that character's start, so the whole character is cut.
    size_t keep = kMaxLine;
    // Not in the middle of a UTF-8 sequence.
    while (keep > 0 && (static_cast<unsigned char>(message[keep]) & 0xC0) == 0x80) --keep;
    return std::string(message.substr(0, keep)) + "... (" + std::to_string(message.size() - keep) + " bytes cut)";
}

void Log::SetFileLimit(size_t bytes) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.limit = bytes;
}

void Log::Write(LogLevel level, std::string_view message) {
    auto& s = State();
    std::map<int, Hook> hooks;
    {
        std::lock_guard lock(s.mutex);
        std::string line = CutLine(message);
        if (level != LogLevel::Info || s.echoInfo) std::fprintf(stderr, "[%s] %s\n", LevelName(level), line.c_str());
        if (s.file) {
            int n = std::fprintf(s.file, "[%s] %s\n", LevelName(level), line.c_str());
            std::fflush(s.file);
            if (n > 0) s.written += size_t(n);
            if (s.written >= s.limit) Rotate(s);
        }
        // Copied under the lock and called outside it, so a hook may itself log or remove hooks
        // without a deadlock. Hooks get the uncut message.
        hooks = s.hooks;
    }
    for (auto& [id, hook] : hooks) hook(level, message);
}

bool Log::OpenFile(const std::string& path) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    s.path = path;
    s.file = std::fopen(path.c_str(), "a");
    // Lines are appended, so what the file already holds counts towards the limit. A failed ftell
    // gives -1, which becomes 0.
    s.written = s.file ? size_t(std::max(0L, (std::fseek(s.file, 0, SEEK_END), std::ftell(s.file)))) : 0;
    if (s.file && s.written >= s.limit) Rotate(s);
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
