/*
 * Resolves sprite paths to files and shares one sprite object per path. Both the direct and the
 * background load go through Find; only background loads are counted, and UnloadSprite takes that
 * count down again.
 */
#include "game/localization/DefaultSpriteManager.h"

#include "engine/core/Assets.h"
#include "engine/core/Text.h"
#include "game/flow/MyDebug.h"

#include <filesystem>

LocalizationSpritePtr DefaultSpriteManager::Find(const std::string& path) {
    if (path.empty()) return nullptr;
    // Only hits are remembered, so a path that was missing is searched for on disk again next
    // time.
    auto it = found_.find(path);
    if (it != found_.end()) return it->second;
    namespace fs = std::filesystem;
    // The path is tried as given first, then with each extension: "sprites/flags/en" becomes
    // "sprites/flags/en.svg" before "sprites/flags/en.png".
    for (const char* ext : {"", ".svg", ".png"}) {
        std::string relative = path + ext;
        std::error_code ec;
        // With the error code, a file system error counts as not found instead of throwing.
        if (fs::is_regular_file(fs::path(zv::Assets::Root()) / relative, ec)) {
            auto sprite = std::make_shared<const LocalizationSprite>(LocalizationSprite{relative});
            found_[path] = sprite;
            return sprite;
        }
    }
    return nullptr;
}

LocalizationSpritePtr DefaultSpriteManager::GetSprite(const std::string& path) {
    LocalizationSpritePtr sprite = Find(path);
    if (!sprite) MyDebug::LogError(zv::Format("Load sprite [{0}] failed!", path));
    return sprite;
}

void DefaultSpriteManager::GetSpriteAsync(const std::string& path,
                                          std::function<void(LocalizationSpritePtr)> callback) {
    StartSequence(LoadInBackground(path, std::move(callback)));
}

// Path and callback are taken by value because the sequence outlives the call that started it.
zv::Seq DefaultSpriteManager::LoadInBackground(std::string path, std::function<void(LocalizationSpritePtr)> callback) {
    co_await zv::NextFrame();
    LocalizationSpritePtr sprite = Find(path);
    if (!sprite) {
        MyDebug::LogError(zv::Format("Load sprite [{0}] failed!", path));
        // A failed load is only logged; the callback does not run.
        co_return;
    }
    // Counted before the callback, so the callback may already give the sprite back.
    ++_referenceCounter[sprite];
    if (callback) callback(sprite);
}

void DefaultSpriteManager::UnloadSprite(const LocalizationSpritePtr& sprite) {
    auto it = _referenceCounter.find(sprite);
    // A sprite that was never counted, such as one from GetSprite alone, is ignored.
    if (it == _referenceCounter.end()) return;
    // Dropping the last count removes only the counter; found_ still holds the sprite.
    if (--it->second <= 0) _referenceCounter.erase(it);
}

int DefaultSpriteManager::ReferenceCount(const LocalizationSpritePtr& sprite) const {
    auto it = _referenceCounter.find(sprite);
    return it == _referenceCounter.end() ? 0 : it->second;
}
