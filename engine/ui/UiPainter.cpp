/*
 * Holds the shared active painter and the corner arithmetic for screen quads.
 */
#include "engine/ui/UiPainter.h"

#include <algorithm>
#include <cmath>

namespace zv {

namespace {
// Not owned: SetActive only stores the pointer, so a painter must be replaced or cleared here
// before it is destroyed.
UiPainter* g_active = nullptr;
}

void UiPainter::SetActive(UiPainter* painter) { g_active = painter; }
UiPainter* UiPainter::Active() { return g_active; }

Rect UiQuad::Bounds() const {
    Vec2 br = BottomRight();
    float l = std::min({topLeft.x, topRight.x, bottomLeft.x, br.x});
    float r = std::max({topLeft.x, topRight.x, bottomLeft.x, br.x});
    float t = std::min({topLeft.y, topRight.y, bottomLeft.y, br.y});
    float b = std::max({topLeft.y, topRight.y, bottomLeft.y, br.y});
    return {l, t, r - l, b - t};
}

bool UiQuad::IsAxisAligned() const {
    constexpr float eps = 1e-3f;
    return std::fabs(topRight.y - topLeft.y) < eps && std::fabs(bottomLeft.x - topLeft.x) < eps;
}

bool UiQuad::IsDegenerate() const {
    Vec2 u = topRight - topLeft, v = bottomLeft - topLeft;
    // The cross product is the parallelogram's area, so parallel edges such as (10, 0) and (20, 0)
    // give 0.
    return std::fabs(Vec2::Cross(u, v)) < 1e-6f || size.x <= 0 || size.y <= 0;
}

} // namespace zv
