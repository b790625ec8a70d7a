#pragma once
// A sprite as a field: a picture under the asset folder (SVG or PNG) and how many of its pixels
// make one world unit. Files write "sprites/props/crate.svg" or
// {"path": "sprites/props/crate.svg", "ppu": 100, "pivot": [0.5, 0]}.
#include "engine/core/Fields.h"
#include "engine/render/RenderDevice.h"

#include <string>

namespace zv {

struct Sprite {
    std::string path;      // under the asset folder; empty: no sprite
    float ppu = 100;       // the file's pixels per world unit
    Vec2 pivot{0.5f, 0.5f}; // the point the object's origin sits on, 0..1 from the bottom left

    Sprite() = default;
    explicit Sprite(std::string assetPath, float pixelsPerUnit = 100) : path(std::move(assetPath)), ppu(pixelsPerUnit) {}
    bool Empty() const { return path.empty(); }
    bool operator==(const Sprite&) const = default;

    std::string FilePath() const { return FileOf(path); }
    // The file's own size in pixels; 64 x 64 (the placeholder's) when it cannot be read.
    Vec2 PixelSize() const { return FilePixelSize(path); }
    Vec2 WorldSize() const { return PixelSize() / ppu; }

    static std::string FileOf(const std::string& assetPath);
    // Read once per file and remembered.
    static Vec2 FilePixelSize(const std::string& assetPath);
    // The texture to draw a picture with when it covers screenHeight pixels: SVGs are rasterised at
    // about the size they are drawn, in quarter-octave steps (so a zooming camera makes a few
    // rasters, not one a frame) and never above the screen's pixels; PNGs keep their pixels.
    static TexturePtr LoadTexture(RenderDevice& device, const std::string& assetPath, float screenHeight);
};

// Remembers the texture a renderer drew with, so a frame costs no lookups while nothing changes.
class SpriteTextureSlot {
public:
    TexturePtr Get(RenderDevice& device, const std::string& assetPath, float screenHeight);

private:
    RenderDevice* device_ = nullptr;
    std::string path_, file_;
    float bucket_ = -1;
    bool ready_ = false;
    TexturePtr texture_;
};

template <>
struct FieldTraits<Sprite> {
    static void Read(const Json& j, Sprite& v, ReadContext& ctx);
    static void Copy(const Sprite& s, Sprite& d, CopyContext&) { d = s; }
};

} // namespace zv
