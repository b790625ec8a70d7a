/*
 * Draws a sprite by building one matrix from texture pixels to the camera's image pixels and
 * handing it to the device, the outline first and then the picture, whole or sliced. World size
 * comes from the picture file, not the texture, so a raster of another resolution covers the same
 * area.
 */
#include "engine/render/scene/SpriteRenderer.h"

#include "engine/core/Object.h"

namespace zv {
namespace {

bool Finite(const Affine2& m) {
    return std::isfinite(m.a) && std::isfinite(m.b) && std::isfinite(m.c) && std::isfinite(m.d) &&
           std::isfinite(m.tx) && std::isfinite(m.ty);
}

} // namespace

// All four numbers must be read before v is written; negative ones become 0.
void FieldTraits<SliceBorders>::Read(const Json& j, SliceBorders& v, ReadContext& ctx) {
    if (!j.is_array() || j.size() != 4) return ctx.Fail("expected [left, top, right, bottom]");
    float f[4];
    for (size_t i = 0; i < 4; ++i) {
        if (!j[i].is_number()) return ctx.Fail("expected numbers");
        f[i] = std::max(0.0f, j[i].get<float>());
    }
    v = {f[0], f[1], f[2], f[3]};
}

bool SpriteRenderer::OutlineShown() const {
    return material == kOutlineMaterial && properties.GetFloat("_OutlineSize") > 0;
}

Vec2 SpriteRenderer::DrawnSize() const {
    if (drawMode == SpriteDrawMode::Sliced) return size;
    return sprite.Empty() ? Vec2{} : sprite.WorldSize();
}

void SpriteRenderer::Draw(RenderContext& ctx) {
    if (sprite.Empty() || !(color.a > 0)) return;
    Vec3 scale = Obj().LossyScale();
    // A zero scale on any axis (also z, the way the pop tweens start) shows nothing.
    if (std::fabs(scale.x) < 1e-6f || std::fabs(scale.y) < 1e-6f || std::fabs(scale.z) < 1e-6f) return;
    Affine2 toScreen = ctx.view * Obj().WorldMatrix();
    float det = toScreen.Determinant();
    if (!Finite(toScreen) || std::fabs(det) < 1e-12f) return;

    Vec2 world = sprite.WorldSize();
    bool sliced = drawMode == SpriteDrawMode::Sliced;
    Vec2 drawn = sliced ? size : world;
    if (!(drawn.x > 0) || !(drawn.y > 0) || !(world.y > 0)) return;
    // The geometric mean of the two axis scales: 200 by 50 pixels per unit gives 100. The absolute
    // value is needed because a mirroring matrix has a negative determinant.
    float screenPerUnit = std::sqrt(std::fabs(det));
    TexturePtr tex = texture_.Get(ctx.device, sprite.path, world.y * screenPerUnit);
    if (!tex || !(tex->Width() > 0) || !(tex->Height() > 0)) return;

    // Local frame: the texture's drawn pixels, y down, centred; flips mirror about the pivot.
    Vec2 offset{(0.5f - sprite.pivot.x) * drawn.x, (0.5f - sprite.pivot.y) * drawn.y};
    float texPerUnit = tex->Height() / world.y;
    // Applied right to left: texture pixels to units with y turned up, shift by the pivot, flip,
    // then object and camera. The shift comes before the flip, so with pivot (0.5, 0) and height 2
    // the centre sits at y = 1, and at -1 when flipY is set.
    Affine2 place = toScreen * Affine2::Scale({flipX ? -1.0f : 1.0f, flipY ? -1.0f : 1.0f}) *
                    Affine2::Translate(offset) * Affine2::Scale({1 / texPerUnit, -1 / texPerUnit});
    Vec2 local = sliced ? drawn * texPerUnit : tex->Size();
    Affine2 quad = place * Affine2::Scale({local.x / tex->Width(), local.y / tex->Height()});

    if (OutlineShown()) {
        // The size counts the sprite's own pixels, so it grows with the object and the zoom.
        float px = properties.GetFloat("_OutlineSize") * screenPerUnit / sprite.ppu;
        Color oc = properties.GetColor("_OutlineColor", Color::White());
        // The ring fades together with the sprite.
        oc.a *= color.a;
        ctx.device.DrawOutline(tex, quad, px, oc);
    }
    if (sliced) {
        // A file 128 pixels high rastered at 256 gives k = 2, so a border of 10 becomes 20.
        float k = tex->Height() / sprite.PixelSize().y; // sprite pixels to texture pixels
        SliceBorders b{border.left * k, border.top * k, border.right * k, border.bottom * k};
        ctx.device.DrawSliced(tex, place, local, b, color);
    } else {
        ctx.device.DrawTexture(tex, quad, color);
    }
}

} // namespace zv
