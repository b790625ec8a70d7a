#pragma once
// Where the logical screen sits inside a window of another shape: scaled to fit, centred,
// bars on the long sides. The same sum SDL_RenderSetLogicalSize does, kept here so input can
// map window pixels back and tests can check it without a window.
#include "engine/render/Rect.h"

namespace zv {

struct Letterbox {
    Rect viewport; // the logical screen's place in the window, in window pixels
    float scale = 1;

    static Letterbox Fit(Vec2 windowSize, Vec2 logicalSize) {
        Letterbox lb;
        if (windowSize.x <= 0 || windowSize.y <= 0 || logicalSize.x <= 0 || logicalSize.y <= 0) return lb;
        lb.scale = std::min(windowSize.x / logicalSize.x, windowSize.y / logicalSize.y);
        float w = logicalSize.x * lb.scale, h = logicalSize.y * lb.scale;
        lb.viewport = {(windowSize.x - w) * 0.5f, (windowSize.y - h) * 0.5f, w, h};
        return lb;
    }
    // Points on the bars map outside the logical screen; callers decide what that means.
    Vec2 WindowToLogical(Vec2 p) const {
        return {(p.x - viewport.x) / scale, (p.y - viewport.y) / scale};
    }
    Vec2 LogicalToWindow(Vec2 p) const { return {viewport.x + p.x * scale, viewport.y + p.y * scale}; }
};

} // namespace zv
