/*
 * Turns a sprite's asset path into a file, a size and a texture, and reads the Sprite field from
 * JSON. The slot's Get serves drawing: it holds the last texture and goes back to the device only
 * when the path, the device or the raster step changed, or the held texture is not usable yet.
 */
#include "engine/render/scene/Sprite.h"

#include "engine/core/Assets.h"
#include "engine/core/Log.h"

#include <SDL.h>

#include <cmath>
#include <filesystem>
#include <unordered_map>

namespace zv {
std::string Sprite::FileOf(const std::string& assetPath) {
    return (std::filesystem::path(Assets::Root()) / assetPath).string();
}

// The fallback keeps WorldSize above zero: at 100 pixels per unit an unreadable picture measures
// 0.64 units a side.
Vec2 Sprite::FilePixelSize(const std::string& assetPath) {
    Vec2 size;
    if (TextureCache::NaturalSize(FileOf(assetPath), size)) return size;
    static std::unordered_map<std::string, bool> told; // say it once a file
    if (!told[assetPath]) {
        told[assetPath] = true;
        Log::Error("sprite " + assetPath + ": the picture cannot be read; sizing it as 64 x 64 pixels");
    }
    return {64, 64};
}

TexturePtr Sprite::LoadTexture(RenderDevice& device, const std::string& assetPath, float screenHeight) {
    return device.LoadPicture(FileOf(assetPath), screenHeight);
}

TexturePtr SpriteTextureSlot::Get(RenderDevice& device, const std::string& assetPath, float screenHeight) {
    // The empty file_ test catches the first call even when the path equals the slot's initial
    // one. Dropping the texture keeps the old picture from being returned for the new path.
    if (path_ != assetPath || file_.empty()) {
        path_ = assetPath;
        file_ = Sprite::FileOf(assetPath);
        texture_ = nullptr;
    }
    float bucket = device.PictureRasterHeight(file_, screenHeight);
    if (texture_ && ready_ && device_ == &device && bucket == bucket_ && texture_->Handle()) return texture_;
    device_ = &device;
    bucket_ = bucket;
    // Not ready: the picture is being rasterised and this is a stand-in; ask again next frame.
    texture_ = device.LoadPicture(file_, screenHeight, &ready_);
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
    // Built in a local, so the early returns below leave v as it was.
    Sprite s(j["path"].get<std::string>());
    for (auto& [key, value] : j.items()) {
        if (key == "path") continue;
        if (key == "ppu") {
            if (!value.is_number()) return ctx.Fail("ppu: expected a number");
            s.ppu = value.get<float>();
            // Written as !(ppu > 0) so that NaN is caught too; WorldSize divides by this value.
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
