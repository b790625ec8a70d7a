#pragma once
// A picture the device can draw: a loaded sprite, a rasterised label, a placeholder or a
// render target. Owned through shared pointers; the device detaches every live texture when
// it shuts down, so a stray handle held past the device is harmless.
#include "engine/core/Math.h"

#include <cstdint>
#include <memory>
#include <string>

struct SDL_Texture;
struct SDL_Surface;

namespace zv {

// Pending: the empty stand-in for a picture still being rasterised.
enum class TextureKind { Image, Placeholder, Target, Text, Pending };

class Texture {
public:
    // size is how big the texture is meant to be drawn in screen pixels; the raster may differ
    // (a PNG loaded at a requested height keeps its own pixels).
    Texture(SDL_Texture* handle, int pixelWidth, int pixelHeight, Vec2 size, TextureKind kind,
            std::string source);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    SDL_Texture* Handle() const { return handle; }
    Vec2 Size() const { return size; }
    float Width() const { return size.x; }
    float Height() const { return size.y; }
    int PixelWidth() const { return pixelWidth; }
    int PixelHeight() const { return pixelHeight; }
    TextureKind Kind() const { return kind; }
    bool IsPlaceholder() const { return kind == TextureKind::Placeholder; }
    bool IsTarget() const { return kind == TextureKind::Target; }
    bool IsPending() const { return kind == TextureKind::Pending; }
    // The file it came from (empty for targets and labels).
    const std::string& Source() const { return source; }
    // Unique for the life of the process: two textures never share one, even at one address, so
    // a frame that names the same serials with the same vertices draws the same pixels.
    uint64_t Serial() const { return serial; }

    // Called by the device before its renderer goes away.
    void Detach();

    // While the window starts on the software renderer, a texture keeps the pixels it was made
    // from (taking the surface), so the device can make it again on the accelerated renderer.
    void KeepPixels(SDL_Surface* pixels);
    SDL_Surface* KeptPixels() const { return kept; }
    // The same picture on another renderer: the old handle goes (if still there), the kept
    // pixels are let go.
    void Rebind(SDL_Texture* newHandle);

private:
    SDL_Texture* handle;
    SDL_Surface* kept = nullptr;
    int pixelWidth, pixelHeight;
    Vec2 size;
    TextureKind kind;
    std::string source;
    uint64_t serial;
};

using TexturePtr = std::shared_ptr<Texture>;

} // namespace zv
