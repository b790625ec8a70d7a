#pragma once
// What LocalizationImage needs of a UI image: show a sprite, given by its path under the asset
// folder (empty shows none).
#include <string>

class ILocalizedImageTarget {
public:
    virtual ~ILocalizedImageTarget() = default;
    virtual void SetSprite(const std::string& spritePath) = 0;
};
