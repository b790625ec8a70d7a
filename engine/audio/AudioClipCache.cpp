/*
 * Looks a clip up by its exact path string and loads it on the first miss.
 */
#include "engine/audio/AudioClipCache.h"

namespace zv {

std::shared_ptr<const AudioClip> AudioClipCache::Get(const std::string& path) {
    auto it = clips_.find(path);
    if (it != clips_.end()) return it->second;
    auto clip = AudioClip::Load(path);
    clips_.emplace(path, clip);
    return clip;
}

} // namespace zv
