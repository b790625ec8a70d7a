#pragma once
// Sprites from SVG or PNG files, cached by file and size. SVGs are rasterised at the size they
// will be drawn, so they stay sharp; PNGs keep their pixels and are scaled when drawn. A file
// that cannot be read gives a magenta placeholder (logged once), never a crash.
#include "engine/render/Texture.h"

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

    TexturePtr Load(const std::string& path, TextureSize size);
    // The picture's shape in white with its alpha, for tinted outlines; null for textures that
    // did not come from a file.
    TexturePtr Silhouette(const TexturePtr& texture);
    void Clear();
    // Drops the textures only the cache still holds (low memory).
    size_t DropUnused();
    size_t Size() const { return textures.size(); }

    // Reads a file into a surface of the raster size; null and a reason on failure.
    static SDL_Surface* LoadSurface(const std::string& path, TextureSize size, int maxTextureSize, Vec2& drawnSize,
                                    std::string& error);
    static bool IsSvg(const std::string& path);

private:
    Factory factory;
    int maxTextureSize;
    std::unordered_map<std::string, TexturePtr> textures;
    std::unordered_map<std::string, TexturePtr> silhouettes;
};

} // namespace zv
