/*
 * Ties an SDL texture handle, and at times a surface it owns, to a process-unique serial; whatever
 * it holds is released before being replaced and at destruction.
 */
#include "engine/render/Texture.h"

#include <SDL.h>

#include <atomic>

namespace zv {
namespace {
std::atomic<uint64_t> nextSerial{1};
}

Texture::Texture(SDL_Texture* handle_, int pixelWidth_, int pixelHeight_, Vec2 size_, TextureKind kind_,
                 std::string source_)
    : handle(handle_), pixelWidth(pixelWidth_), pixelHeight(pixelHeight_), size(size_), kind(kind_),
      source(std::move(source_)), serial(nextSerial++) {}

Texture::~Texture() {
    Detach();
    if (kept) SDL_FreeSurface(kept);
}

void Texture::Detach() {
    if (handle) SDL_DestroyTexture(handle);
    // Cleared so that the destructor's own call, after an earlier detach, destroys nothing twice.
    handle = nullptr;
}

void Texture::KeepPixels(SDL_Surface* pixels) {
    if (kept) SDL_FreeSurface(kept);
    kept = pixels;
}

void Texture::Rebind(SDL_Texture* newHandle) {
    Detach();
    handle = newHandle;
    KeepPixels(nullptr);
}

} // namespace zv
