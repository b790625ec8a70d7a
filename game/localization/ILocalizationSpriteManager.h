#pragma once
// Where the service gets localized pictures from.
#include "game/localization/LocalizationSprite.h"

#include <functional>
#include <string>

class ILocalizationSpriteManager {
public:
    virtual ~ILocalizationSpriteManager() = default;
    virtual void Init() = 0;
    // The sprite at once, or nullptr when there is none.
    virtual LocalizationSpritePtr GetSprite(const std::string& path) = 0;
    // Calls back later with the sprite; never calls back when it cannot be loaded.
    virtual void GetSpriteAsync(const std::string& path, std::function<void(LocalizationSpritePtr)> callback) = 0;
    // Gives back one asynchronous load of the sprite.
    virtual void UnloadSprite(const LocalizationSpritePtr& sprite) = 0;
};
