/*
 * Resolves asset paths against the asset root and serves their clips from one process-wide cache,
 * made on first use; the existence check opens and closes the file without touching that cache.
 */
#include "engine/audio/AudioAssets.h"

#include <SDL.h>

#include <filesystem>

namespace zv {

AudioClipCache& AudioAssets::Cache() {
    static AudioClipCache cache;
    return cache;
}

ClipRef AudioAssets::Load(const std::string& assetPath) {
    if (assetPath.empty()) return nullptr;
    return Cache().Get((std::filesystem::path(Assets::Root()) / assetPath).string());
}

bool AudioAssets::Exists(const std::string& assetPath) {
    const std::string path = (std::filesystem::path(Assets::Root()) / assetPath).string();
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) return false;
    SDL_RWclose(rw);
    return true;
}

} // namespace zv
