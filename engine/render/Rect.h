/*
 * Holds a corner and a size and derives far edges, centre, containment and overlap from them.
 */
#pragma once
// An axis-aligned rectangle in screen pixels (y grows downwards).
#include "engine/core/Math.h"

namespace zv {

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), w(w_), h(h_) {}
    constexpr bool operator==(const Rect&) const = default;
    constexpr float Right() const { return x + w; }
    constexpr float Bottom() const { return y + h; }
    constexpr Vec2 Center() const { return {x + w * 0.5f, y + h * 0.5f}; }
    constexpr bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
    constexpr bool Empty() const { return w <= 0 || h <= 0; }
    // Rectangles that do not meet give a zero width or height, not a negative one: x 0 to 10
    // against x 20 to 30 gives l 20, r 10 and w 0.
    static Rect Intersect(const Rect& a, const Rect& b) {
        float l = std::max(a.x, b.x), t = std::max(a.y, b.y);
        float r = std::min(a.Right(), b.Right()), btm = std::min(a.Bottom(), b.Bottom());
        return {l, t, std::max(0.0f, r - l), std::max(0.0f, btm - t)};
    }
};

} // namespace zv
