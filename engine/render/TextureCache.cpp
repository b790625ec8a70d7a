#include "engine/render/TextureCache.h"

#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>

namespace zv {
namespace {

std::string SizeKey(TextureSize s) {
    char buf[48];
    if (s.height > 0) std::snprintf(buf, sizeof buf, "|h%.1f", s.height);
    else std::snprintf(buf, sizeof buf, "|s%.4f", s.scale);
    return buf;
}

SDL_Surface* ToArgb(SDL_Surface* s) {
    if (!s || s->format->format == SDL_PIXELFORMAT_ARGB8888) return s;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    return c;
}

SDL_Surface* LoadSvg(const std::string& path, int height, std::string& error) {
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_Surface* s = height > 0 ? IMG_LoadSizedSVG_RW(rw, 0, height) : IMG_LoadSVG_RW(rw);
    SDL_RWclose(rw);
    if (!s) error = IMG_GetError();
    return s;
}

} // namespace

TextureCache::TextureCache(Factory factory_, int maxTextureSize_)
    : factory(std::move(factory_)), maxTextureSize(maxTextureSize_ > 0 ? maxTextureSize_ : 4096) {}

bool TextureCache::IsSvg(const std::string& path) {
    if (path.size() < 4) return false;
    std::string ext = path.substr(path.size() - 4);
    for (char& c : ext) c = char(std::tolower((unsigned char)c));
    return ext == ".svg";
}

SDL_Surface* TextureCache::LoadSurface(const std::string& path, TextureSize size, int maxTextureSize,
                                       Vec2& drawnSize, std::string& error) {
    if (!(size.scale > 0) && !(size.height > 0)) {
        error = "the size asked for is not positive";
        return nullptr;
    }
    SDL_Surface* s = nullptr;
    if (IsSvg(path)) {
        int target = size.height > 0 ? int(std::lround(size.height)) : 0;
        if (target == 0) {
            // A scale needs the file's own size first; rasterising twice happens once per size.
            s = LoadSvg(path, 0, error);
            if (s && std::fabs(size.scale - 1) > 1e-4f) {
                target = std::max(1, int(std::lround(s->h * size.scale)));
                SDL_FreeSurface(s);
                s = nullptr;
            }
        }
        if (target > maxTextureSize) {
            Log::Warning("texture " + path + ": " + std::to_string(target) + " px is more than the device takes; using " +
                         std::to_string(maxTextureSize));
            target = maxTextureSize;
        }
        if (!s) s = LoadSvg(path, target, error);
        s = ToArgb(s);
        if (s) drawnSize = {float(s->w), float(s->h)};
        return s;
    }
    s = ToArgb(IMG_Load(path.c_str()));
    if (!s) {
        error = IMG_GetError();
        return nullptr;
    }
    float k = size.height > 0 ? size.height / float(s->h) : size.scale;
    drawnSize = {s->w * k, s->h * k};
    return s;
}

TexturePtr TextureCache::Load(const std::string& path, TextureSize size) {
    std::string key = path + SizeKey(size);
    auto it = textures.find(key);
    if (it != textures.end()) return it->second;
    Vec2 drawn;
    std::string error;
    SDL_Surface* s = LoadSurface(path, size, maxTextureSize, drawn, error);
    TexturePtr tex;
    if (s) {
        tex = factory(s, drawn, TextureKind::Image, path);
        SDL_FreeSurface(s);
        if (!tex) error = "the device refused the picture";
    }
    if (!tex) {
        Log::Error("texture " + path + ": " + error + "; drawing a magenta placeholder");
        int side = size.height > 0 ? std::clamp(int(std::lround(size.height)), 1, 512) : 64;
        SDL_Surface* p = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_ARGB8888);
        if (p) {
            SDL_FillRect(p, nullptr, SDL_MapRGBA(p->format, 255, 0, 255, 255));
            tex = factory(p, {float(side), float(side)}, TextureKind::Placeholder, path);
            SDL_FreeSurface(p);
        }
    }
    textures[key] = tex; // the placeholder too, so a missing file is looked for once
    return tex;
}

TexturePtr TextureCache::Silhouette(const TexturePtr& texture) {
    if (!texture || texture->Source().empty() || texture->Kind() == TextureKind::Target ||
        texture->Kind() == TextureKind::Text)
        return nullptr;
    std::string key = texture->Source() + "|" + std::to_string(texture->PixelWidth()) + "x" +
                      std::to_string(texture->PixelHeight());
    auto it = silhouettes.find(key);
    if (it != silhouettes.end()) return it->second;
    SDL_Surface* s = nullptr;
    if (texture->IsPlaceholder()) {
        s = SDL_CreateRGBSurfaceWithFormat(0, texture->PixelWidth(), texture->PixelHeight(), 32,
                                           SDL_PIXELFORMAT_ARGB8888);
        if (s) SDL_FillRect(s, nullptr, 0xFFFFFFFF);
    } else {
        Vec2 drawn;
        std::string error;
        TextureSize raster = IsSvg(texture->Source()) ? TextureSize::Height(float(texture->PixelHeight())) : TextureSize{};
        s = LoadSurface(texture->Source(), raster, maxTextureSize, drawn, error);
        if (!s) Log::Warning("outline of " + texture->Source() + ": " + error);
    }
    TexturePtr sil;
    if (s) {
        SDL_LockSurface(s);
        for (int y = 0; y < s->h; ++y) {
            Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
            for (int x = 0; x < s->w; ++x) row[x] |= 0x00FFFFFF;
        }
        SDL_UnlockSurface(s);
        sil = factory(s, texture->Size(), TextureKind::Image, "");
        SDL_FreeSurface(s);
    }
    silhouettes[key] = sil;
    return sil;
}

void TextureCache::Clear() {
    textures.clear();
    silhouettes.clear();
}

} // namespace zv

size_t zv::TextureCache::DropUnused() {
    size_t before = textures.size() + silhouettes.size();
    for (auto* map : {&textures, &silhouettes})
        for (auto it = map->begin(); it != map->end();)
            it = it->second.use_count() == 1 ? map->erase(it) : std::next(it);
    return before - textures.size() - silhouettes.size();
}
