#pragma once
// Clips by path, loaded once. A path that failed stays cached as its silent clip, so a missing
// sound is reported once rather than every time something asks for it.
#include "engine/audio/AudioClip.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace zv {

class AudioClipCache {
public:
    // Never null (see AudioClip::Load).
    std::shared_ptr<const AudioClip> Get(const std::string& path);
    bool Contains(const std::string& path) const { return clips_.count(path) != 0; }
    std::size_t Size() const { return clips_.size(); }
    // Drops the cache's references; clips still held by sources live on.
    void Clear() { clips_.clear(); }
    // Drops the clips only the cache still holds (low memory).
    void DropUnused() {
        for (auto it = clips_.begin(); it != clips_.end();) it = it->second.use_count() == 1 ? clips_.erase(it) : std::next(it);
    }

private:
    std::unordered_map<std::string, std::shared_ptr<const AudioClip>> clips_;
};

} // namespace zv
