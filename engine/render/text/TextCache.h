#pragma once
// Laid-out and rasterised labels, keyed by everything that changes their pixels (text, font,
// size, colour, wrap width, alignment, inline picture sizes). A label that stays the same
// costs one texture draw a frame; entries nobody drew for a while are dropped, their pixels
// first (after two seconds), their layout later.
#include "engine/render/Texture.h"
#include "engine/render/text/TextLayout.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

struct SDL_Surface;

namespace zv {

class FontRegistry;

class TextCache {
public:
    // Turns a finished label surface into a texture (the device keeps track of it).
    // Makes a texture of the surface, which the caller still frees and does not change after.
    using TextureFactory = std::function<TexturePtr(SDL_Surface*)>;

    struct Entry {
        TextBlock block;
        TexturePtr texture; // null until first drawn, or when the label has no pixels
        bool rasterised = false;
        uint64_t lastUsed = 0;
    };

    TextCache(FontRegistry& fonts, TextureFactory factory);

    const Entry& Layout(std::string_view text, const TextStyle& style, float wrapWidth,
                        std::span<const Vec2> spriteSizes);
    const Entry& Rasterised(std::string_view text, const TextStyle& style, float wrapWidth,
                            std::span<const Vec2> spriteSizes);

    void NextFrame();
    void Clear() { entries.clear(); }
    size_t Size() const { return entries.size(); }
    // Labels that hold a texture now.
    size_t Textures() const;
    // Counters for tests and the benchmark: how much real work was done.
    int LayoutsBuilt() const { return layoutsBuilt; }
    int Rasterisations() const { return rasterisations; }

    // Draws a laid-out block's text into a new straight-alpha surface (pictures are not included).
    static SDL_Surface* Rasterise(const TextBlock& block);

private:
    FontRegistry& fonts;
    TextureFactory factory;
    std::unordered_map<std::string, Entry> entries;
    uint64_t frame = 0;
    int layoutsBuilt = 0, rasterisations = 0;

    Entry& Lookup(std::string_view text, const TextStyle& style, float wrapWidth, std::span<const Vec2> spriteSizes);
    static std::string Key(std::string_view text, const TextStyle& style, float wrapWidth,
                           std::span<const Vec2> spriteSizes);
};

} // namespace zv
