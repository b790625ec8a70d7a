// Only render headers here: the scene's transform header defines its own Affine2.
#include "engine/ui/RenderUiPainter.h"

#include "engine/render/RenderDevice.h"

namespace zv {

namespace {
// Maps a rect of the quad's size centred on the origin (y down) onto the quad.
Affine2 CenteredXf(const UiQuad& q) {
    Vec2 u = q.topRight - q.topLeft, v = q.bottomLeft - q.topLeft, c = q.Center();
    return {u.x / q.size.x, u.y / q.size.x, v.x / q.size.y, v.y / q.size.y, c.x, c.y};
}
// The same with the origin at the quad's top-left corner.
Affine2 CornerXf(const UiQuad& q) {
    Vec2 u = q.topRight - q.topLeft, v = q.bottomLeft - q.topLeft;
    return {u.x / q.size.x, u.y / q.size.x, v.x / q.size.y, v.y / q.size.y, q.topLeft.x, q.topLeft.y};
}
Affine2 Stretched(const UiQuad& q, const Texture& t) {
    return CenteredXf(q) * Affine2::Scale({q.size.x / t.Width(), q.size.y / t.Height()});
}
FillMethod ToDevice(UiFillMethod m) {
    switch (m) {
    case UiFillMethod::Horizontal: return FillMethod::Horizontal;
    case UiFillMethod::Vertical: return FillMethod::Vertical;
    case UiFillMethod::Radial360: return FillMethod::Radial360;
    }
    return FillMethod::Horizontal;
}
} // namespace

RenderUiPainter::RenderUiPainter(RenderDevice& device, std::string assetRoot)
    : device_(device), root_(std::move(assetRoot)) {}

std::string RenderUiPainter::File(std::string_view path) const {
    return root_.empty() ? std::string(path) : root_ + "/" + std::string(path);
}

TexturePtr RenderUiPainter::Sprite(std::string_view path) {
    if (path.empty()) return nullptr;
    return device_.LoadTexture(File(path));
}

Vec2 RenderUiPainter::SpriteSize(std::string_view sprite) {
    Vec2 size;
    return !sprite.empty() && TextureCache::NaturalSize(File(sprite), size) ? size : Vec2{};
}

void RenderUiPainter::DrawImage(const UiImageDraw& d) {
    if (d.quad.IsDegenerate()) return;
    // Slices keep the picture's own pixels (their borders are counted in them); a whole or
    // filled picture is rasterised at about the height it covers on screen.
    TexturePtr tex;
    if (!d.sprite.empty())
        tex = d.type == ImageType::Sliced ? Sprite(d.sprite)
                                          : device_.LoadPicture(File(d.sprite), (d.quad.bottomLeft - d.quad.topLeft).Length());
    if (d.type == ImageType::Filled) {
        device_.DrawImageFilled(tex, d.quad.Bounds(), d.color, ToDevice(d.fillMethod), d.fillAmount);
        return;
    }
    if (!tex || tex->Width() <= 0 || tex->Height() <= 0) {
        Vec2 corners[4] = {d.quad.topLeft, d.quad.topRight, d.quad.BottomRight(), d.quad.bottomLeft};
        device_.DrawPolygon(corners, d.color);
        return;
    }
    if (d.type == ImageType::Sliced) {
        device_.DrawSliced(tex, CenteredXf(d.quad), d.quad.size,
                           {d.border.left, d.border.top, d.border.right, d.border.bottom}, d.color);
        return;
    }
    device_.DrawTexture(tex, Stretched(d.quad, *tex), d.color);
}

void RenderUiPainter::DrawRawImage(const UiRawImageDraw& d) {
    if (d.quad.IsDegenerate() || !d.texture || d.texture->Width() <= 0 || d.texture->Height() <= 0) return;
    device_.DrawTexture(d.texture, Stretched(d.quad, *d.texture), d.color);
}

// The style and pictures a label is laid out with, exactly as drawn, so a measure and the draw
// that follows it share one layout in the device's text cache.
TextStyle RenderUiPainter::Prepare(const UiTextDraw& d) {
    TextStyle style = d.style;
    if (style.font.empty()) style.font = device_.Fonts().DefaultName();
    scratch_.clear();
    for (const std::string& s : d.sprites) scratch_.push_back(Sprite(s));
    return style;
}

void RenderUiPainter::DrawText(const UiTextDraw& d) {
    if (d.quad.IsDegenerate() || d.text.empty()) return;
    TextStyle style = Prepare(d);
    device_.DrawText(d.text, style, CornerXf(d.quad), Rect{0, 0, d.quad.size.x, d.quad.size.y}, scratch_);
}

Vec2 RenderUiPainter::MeasureText(const UiTextDraw& d, float wrapWidth) {
    if (d.text.empty()) return {};
    TextStyle style = Prepare(d);
    return device_.MeasureText(d.text, style, wrapWidth, scratch_);
}

} // namespace zv
