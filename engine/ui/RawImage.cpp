/*
 * Draws a texture over the quad; a source camera wins even while its target is null.
 */
#include "engine/ui/RawImage.h"

namespace zv {

void RawImage::Paint(UiPainter& painter, const UiQuad& quad, float groupAlpha) {
    const TexturePtr& shown = source ? source->TargetTexture() : texture;
    if (!shown) return;
    painter.DrawRawImage({quad, shown, DrawColor(groupAlpha)});
}

} // namespace zv
