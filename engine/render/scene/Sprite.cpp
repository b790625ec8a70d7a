#include "engine/render/scene/Sprite.h"

#include "engine/core/Assets.h"
#include "engine/core/Log.h"

#include <SDL.h>

#include <cmath>
#include <filesystem>
#include <unordered_map>

namespace zv {
namespace {

constexpr float kMaxRasterHeight = 4096;

// The raster height an SVG is loaded at for a given drawn height; 0 means "its own size".
float RasterBucket(float naturalHeight, float screenHeight) {
    if (!(naturalHeight > 0) || !(screenHeight > 0) || !std::isfinite(screenHeight)) return 0;
    float k = std::exp2(std::ceil(std::log2(screenHeight / naturalHeight)));
    k = std::clamp(k, 0.125f, 8.0f);
    return std::min(std::round(naturalHeight * k), kMaxRasterHeight);
}

} // namespace

std::string Sprite::FileOf(const std::string& assetPath) {
    return (std::filesystem::path(Assets::Root()) / assetPath).string();
}

Vec2 Sprite::FilePixelSize(const std::string& assetPath) {
    static std::unordered_map<std::string, Vec2> sizes;
    std::string file = FileOf(assetPath);
    auto it = sizes.find(file);
    if (it != sizes.end()) return it->second;
    Vec2 size{64, 64};
    std::string error;
    Vec2 drawn;
    if (TextureCache::IsSvg(file) && TextureCache::SvgNaturalSize(file, drawn)) {
        size = drawn;
    } else if (SDL_Surface* s = TextureCache::LoadSurface(file, TextureSize::Scale(1), 8192, drawn, error)) {
        size = drawn;
        SDL_FreeSurface(s);
    } else {
        Log::Error("sprite " + assetPath + ": " + error + "; sizing it as 64 x 64 pixels");
    }
    sizes[file] = size;
    return size;
}

TexturePtr Sprite::LoadTexture(RenderDevice& device, const std::string& assetPath, float screenHeight) {
    std::string file = FileOf(assetPath);
    if (!TextureCache::IsSvg(file)) return device.LoadTexture(file, TextureSize::Scale(1));
    float h = RasterBucket(FilePixelSize(assetPath).y, screenHeight);
    return device.LoadTexture(file, h > 0 ? TextureSize::Height(h) : TextureSize::Scale(1));
}

TexturePtr SpriteTextureSlot::Get(RenderDevice& device, const std::string& assetPath, float screenHeight) {
    float bucket = TextureCache::IsSvg(assetPath) ? RasterBucket(Sprite::FilePixelSize(assetPath).y, screenHeight) : 0;
    if (texture_ && device_ == &device && bucket == bucket_ && path_ == assetPath && texture_->Handle())
        return texture_;
    device_ = &device;
    path_ = assetPath;
    bucket_ = bucket;
    texture_ = Sprite::LoadTexture(device, assetPath, screenHeight);
    return texture_;
}

void FieldTraits<Sprite>::Read(const Json& j, Sprite& v, ReadContext& ctx) {
    if (j.is_null()) {
        v = Sprite();
        return;
    }
    if (j.is_string()) {
        v = Sprite(j.get<std::string>());
        return;
    }
    if (!j.is_object() || !j.contains("path") || !j["path"].is_string())
        return ctx.Fail("expected a sprite path or {\"path\": ..., \"ppu\": ...}");
    Sprite s(j["path"].get<std::string>());
    for (auto& [key, value] : j.items()) {
        if (key == "path") continue;
        if (key == "ppu") {
            if (!value.is_number()) return ctx.Fail("ppu: expected a number");
            s.ppu = value.get<float>();
            if (!(s.ppu > 0) || !std::isfinite(s.ppu)) {
                Log::Warning(ctx.file + ": " + ctx.place + ": ppu must be above 0; using 100");
                s.ppu = 100;
            }
        } else if (key == "pivot") {
            FieldTraits<Vec2>::Read(value, s.pivot, ctx);
        } else {
            return ctx.Fail("unknown sprite key \"" + key + "\"");
        }
    }
    v = s;
}

} // namespace zv
