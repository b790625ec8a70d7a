#include "engine/ui/RawImage.h"

namespace zv {

void RawImage::Paint(UiPainter& painter, const UiQuad& quad, float groupAlpha) {
    if (!texture) return;
    painter.DrawRawImage({quad, texture, DrawColor(groupAlpha)});
}

} // namespace zv
