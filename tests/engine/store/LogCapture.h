#pragma once
// Records every log line while alive, for tests that check a failure was reported.
#include "engine/core/Log.h"

#include <string>
#include <utility>
#include <vector>

namespace zv::test {

class LogCapture {
public:
    LogCapture() {
        hook = Log::AddHook([this](LogLevel level, std::string_view text) { lines.emplace_back(level, text); });
    }
    ~LogCapture() { Log::RemoveHook(hook); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Lines of the given level that contain every one of the words.
    int Count(LogLevel level, std::initializer_list<std::string_view> words) const {
        int n = 0;
        for (auto& [l, text] : lines) {
            if (l != level) continue;
            bool all = true;
            for (auto w : words) all = all && text.find(w) != std::string::npos;
            n += all;
        }
        return n;
    }

    std::vector<std::pair<LogLevel, std::string>> lines;

private:
    int hook = 0;
};

} // namespace zv::test
