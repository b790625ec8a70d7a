#pragma once
// Sprites under the asset folder, found by path ("sprites/flags/en" finds .svg or .png). Lives on
// the service's object so background loads run as its timed sequences.
#include "engine/core/Component.h"
#include "game/localization/ILocalizationSpriteManager.h"

#include <map>
#include <string>
#include <unordered_map>

class DefaultSpriteManager : public zv::Component, public ILocalizationSpriteManager {
public:
    void Init() override {}
    LocalizationSpritePtr GetSprite(const std::string& path) override;
    // The load happens on the next frame; the callback runs on the main thread.
    void GetSpriteAsync(const std::string& path, std::function<void(LocalizationSpritePtr)> callback) override;
    void UnloadSprite(const LocalizationSpritePtr& sprite) override;

    // Asynchronous loads of the sprite not yet given back.
    int ReferenceCount(const LocalizationSpritePtr& sprite) const;

    template <class B>
    static void Reflect(B&) {}

private:
    std::map<LocalizationSpritePtr, int> _referenceCounter;
    // Found sprites stay known for the run, so one path is always the same sprite.
    std::unordered_map<std::string, LocalizationSpritePtr> found_;

    LocalizationSpritePtr Find(const std::string& path);
    zv::Seq LoadInBackground(std::string path, std::function<void(LocalizationSpritePtr)> callback);
};
