#pragma once
// Sprites from SVG or PNG files, cached by file and size. SVGs are rasterised at the size they
// will be drawn, so they stay sharp; PNGs keep their pixels and are scaled when drawn. A file
// that cannot be read gives a magenta placeholder (logged once), never a crash.
//
// The cache does not keep pictures nobody draws: a texture that only the cache holds and that
// was not asked for in the last kIdleFrames frames goes (so a level's sprites go soon after the
// level is unloaded), and past the byte budget the least recently used of those go first. A
// texture still held by a sprite stays alive with its holder whatever the cache drops.
#include "engine/render/Texture.h"

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>

struct SDL_Surface;

namespace zv {

// How big a loaded picture should be drawn: a height in screen pixels, or a scale of the
// file's own size. A height wins when both are given.
struct TextureSize {
    float height = 0;
    float scale = 1;
    static TextureSize Height(float h) { return {h, 1}; }
    static TextureSize Scale(float s) { return {0, s}; }
};

class TextureCache {
public:
    using Factory = std::function<TexturePtr(SDL_Surface*, Vec2 size, TextureKind kind, const std::string& source)>;

    TextureCache(Factory factory, int maxTextureSize);

    static constexpr int kIdleFrames = 120;
    static constexpr size_t kDefaultBudget = size_t(64) << 20;

    TexturePtr Load(const std::string& path, TextureSize size);
    // The picture's shape in white with its alpha, for tinted outlines; null for textures that
    // did not come from a file.
    TexturePtr Silhouette(const TexturePtr& texture);
    void Clear(); // everything
    // Drops the textures only the cache still holds (the low-memory warning); what is drawn stays.
    size_t DropUnused();
    size_t Size() const { return textures.size(); }
    // Pixels held by the cache's entries (4 bytes a pixel).
    size_t Bytes() const { return bytes; }
    void SetBudget(size_t maxBytes) { budget = maxBytes; }
    // Once a drawn frame: counts frames and drops what has not been used for a while.
    void NextFrame();
    // Drops every entry only the cache holds and not asked for in this or the last frame.
    void ReleaseUnused() { Evict(0, 1); }

    // Reads a file into a surface of the raster size; null and a reason on failure.
    static SDL_Surface* LoadSurface(const std::string& path, TextureSize size, int maxTextureSize, Vec2& drawnSize,
                                    std::string& error);
    static bool IsSvg(const std::string& path);
    // An SVG's own size in pixels (width and height, or the view box, rounded up as the
    // rasteriser rounds), read from the file's header without rasterising it; false when the
    // header does not say it in pixels.
    static bool SvgNaturalSize(const std::string& path, Vec2& size);

private:
    struct Entry {
        TexturePtr texture;
        uint64_t lastUse = 0; // frame
        size_t bytes = 0;
    };
    Factory factory;
    int maxTextureSize;
    std::unordered_map<std::string, Entry> textures;
    std::unordered_map<std::string, Entry> silhouettes;
    uint64_t frame = 0;
    size_t bytes = 0;
    size_t budget = kDefaultBudget;

    TexturePtr Keep(std::unordered_map<std::string, Entry>& map, const std::string& key, TexturePtr t);
    // Drops unheld entries older than minAge frames while the cache holds more than keepBytes.
    void Evict(size_t keepBytes, uint64_t minAge);
};

} // namespace zv
