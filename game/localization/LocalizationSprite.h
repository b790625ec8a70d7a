#pragma once
// A sprite found by the sprite manager: the file it lives in, relative to the asset folder, with
// its extension ("sprites/flags/en.svg"). Pixels are loaded by whoever draws it.
#include <memory>
#include <string>

struct LocalizationSprite {
    std::string path;
};

using LocalizationSpritePtr = std::shared_ptr<const LocalizationSprite>;
