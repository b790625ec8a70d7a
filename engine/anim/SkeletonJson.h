#pragma once
// Turns skeleton JSON text into SkeletonData, checking every reference and key time on the way.
#include <memory>
#include <string>
#include <string_view>

namespace zv {

class SkeletonData;

class SkeletonJson {
  public:
    // Returns null and sets `error` to "<source>: <place>: <problem>" on the first problem found.
    // Never throws.
    static std::shared_ptr<SkeletonData> Read(std::string_view text, const std::string& source,
                                              std::string& error);
};

} // namespace zv
