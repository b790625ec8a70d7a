/*
 * Turns an image's fields into one draw request for the painter, shrinking the quad first when the
 * sprite's aspect is to be kept. SetNativeSize instead resizes the rect itself, using the size the
 * active painter reports.
 */
#include "engine/ui/Image.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/UiRect.h"

namespace zv {

void Image::SetNativeSize() {
    UiPainter* painter = UiPainter::Active();
    Vec2 size = painter ? painter->SpriteSize(ShownSprite()) : Vec2{};
    if (size.x <= 0 || size.y <= 0) {
        Log::Warning("SetNativeSize: no size known for sprite \"" + ShownSprite() + "\" on " + Obj().Describe());
        return;
    }
    if (UiRect* r = Rect()) r->SetSize(size);
}

// The outputs start as the whole rect, which is also the answer when either size is not positive.
// A 200x100 sprite in a 100x100 rect has ratios 2 and 1, so size.y = 0.5 and, with pivot 0.5,
// min.y = 0.25.
void Image::FitAspect(Vec2 spriteSize, Vec2 rectSize, Vec2 pivot, Vec2& min, Vec2& size) {
    min = {0, 0};
    size = {1, 1};
    if (spriteSize.x <= 0 || spriteSize.y <= 0 || rectSize.x <= 0 || rectSize.y <= 0) return;
    float spriteRatio = spriteSize.x / spriteSize.y, rectRatio = rectSize.x / rectSize.y;
    if (spriteRatio > rectRatio) {
        size.y = rectRatio / spriteRatio;
        min.y = (1 - size.y) * pivot.y;
    } else {
        size.x = spriteRatio / rectRatio;
        min.x = (1 - size.x) * pivot.x;
    }
}

void Image::Paint(UiPainter& painter, const UiQuad& quad, float groupAlpha) {
    UiImageDraw d;
    d.quad = quad;
    d.sprite = ShownSprite();
    d.color = DrawColor(groupAlpha);
    d.type = type;
    d.border = border;
    d.fillMethod = fillMethod;
    // Clamped again because the field can be set without SetFillAmount.
    d.fillAmount = Clamp01(fillAmount);
    if (preserveAspect && type != ImageType::Sliced && !d.sprite.empty()) {
        Vec2 min, size;
        UiRect* r = Rect();
        FitAspect(painter.SpriteSize(d.sprite), quad.size, r ? r->pivot : Vec2{0.5f, 0.5f}, min, size);
        Vec2 across = quad.topRight - quad.topLeft, down = quad.bottomLeft - quad.topLeft;
        // Normalised y up to the quad's top-left origin.
        Vec2 tl = quad.topLeft + across * min.x + down * (1 - (min.y + size.y));
        // Built from the quad's own edge vectors, so a rotated element keeps its rotation.
        d.quad = {tl, tl + across * size.x, tl + down * size.y, {quad.size.x * size.x, quad.size.y * size.y}};
    }
    painter.DrawImage(d);
}

} // namespace zv
