#include "engine/audio/AudioAssets.h"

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

} // namespace zv
