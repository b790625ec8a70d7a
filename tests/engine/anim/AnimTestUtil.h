#pragma once
// Shared by the anim tests: the sample arm and a watch on the log.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/SkeletonData.h"
#include "engine/core/Log.h"

namespace zv::test {

inline std::string AnimDataPath(const std::string& file) {
    return std::string(ZAVUZ_SOURCE_DIR) + "/tests/engine/anim/data/" + file;
}

// The 3-bone arm: r_arm3 -> r_arm4 -> r_arm5; "idle" (1 s, looped) and "home" (1.5 s, once).
inline std::shared_ptr<const SkeletonData> LoadArm() {
    return SkeletonData::LoadFile(AnimDataPath("arm.json"));
}

// Collects warnings and errors logged while it lives.
class LogCapture {
  public:
    LogCapture() {
        id_ = Log::AddHook([this](LogLevel level, std::string_view message) {
            if (level == LogLevel::Warning) warnings.emplace_back(message);
            if (level == LogLevel::Error) errors.emplace_back(message);
        });
    }
    ~LogCapture() { Log::RemoveHook(id_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> warnings;
    std::vector<std::string> errors;

  private:
    int id_ = 0;
};

} // namespace zv::test
