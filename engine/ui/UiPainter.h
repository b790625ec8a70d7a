#pragma once
// What the UI asks of whoever draws it. The UI works out, per element, a quad in screen pixels
// and a look; a painter turns that into draw calls. Kept free of scene headers so a painter can
// be written against the render device alone (see RenderUiPainter).
#include "engine/core/Math.h"
#include "engine/render/Rect.h"
#include "engine/render/Texture.h"
#include "engine/render/text/TextStyle.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

// An element's rectangle on screen: a parallelogram (rotation, flips and non-uniform scale all
// survive) given by three corners, plus the rectangle's own size in canvas pixels, which is what
// slice borders and text boxes are measured in. Screen y points down.
struct UiQuad {
    Vec2 topLeft, topRight, bottomLeft;
    Vec2 size;

    Vec2 BottomRight() const { return topRight + bottomLeft - topLeft; }
    Vec2 Center() const { return (topRight + bottomLeft) * 0.5f; }
    // Screen bounds of the four corners.
    Rect Bounds() const;
    // No rotation or skew: the quad is its bounds (flips allowed).
    bool IsAxisAligned() const;
    bool IsDegenerate() const;
};

enum class ImageType { Simple, Sliced, Filled };
enum class UiFillMethod { Horizontal, Vertical, Radial360 };

// Slice borders of a sprite, in its drawn-size pixels.
struct UiBorder {
    float left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const UiBorder&) const = default;
};

struct UiImageDraw {
    UiQuad quad;
    std::string_view sprite;  // asset path; empty draws a plain rectangle of the colour
    Color color;              // alpha already includes the canvas groups
    ImageType type = ImageType::Simple;
    UiBorder border;
    UiFillMethod fillMethod = UiFillMethod::Horizontal;
    float fillAmount = 1;
};

struct UiRawImageDraw {
    UiQuad quad;
    TexturePtr texture; // may be null: nothing is drawn
    Color color;
};

struct UiTextDraw {
    UiQuad quad;
    std::string_view text;
    TextStyle style;         // font "" means the painter's fallback font
    bool richText = true;
    std::span<const std::string> sprites; // pictures for <sprite=N>
};

class UiPainter {
public:
    virtual ~UiPainter() = default;
    virtual void DrawImage(const UiImageDraw& draw) = 0;
    virtual void DrawRawImage(const UiRawImageDraw& draw) = 0;
    virtual void DrawText(const UiTextDraw& draw) = 0;
    // The size a sprite is drawn at by default (its native size); zero when it is unknown.
    virtual Vec2 SpriteSize(std::string_view sprite) = 0;
    // The size draw.text takes laid out in draw.style, wrapped at wrapWidth when the style wraps
    // (draw.quad is not used). Zero when the painter cannot tell; best-fit labels then keep their
    // size.
    virtual Vec2 MeasureText(const UiTextDraw& draw, float wrapWidth) {
        (void)draw;
        (void)wrapWidth;
        return {};
    }

    // The painter the UI draws through and asks sprite sizes from; none by default (the UI still
    // lays out, ray casts and animates without one).
    static void SetActive(UiPainter* painter);
    static UiPainter* Active();
};

} // namespace zv
