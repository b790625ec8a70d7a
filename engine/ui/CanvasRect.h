#pragma once
// A rectangle in canvas pixels, in an element's own frame: y points up and (0, 0) is the
// element's pivot, so a 200x100 rect with pivot (0.5, 0.5) spans (-100, -50) to (100, 50).
#include "engine/core/Math.h"

namespace zv {

struct CanvasRect {
    Vec2 min{};
    Vec2 size{};

    Vec2 Max() const { return min + size; }
    Vec2 Center() const { return min + size * 0.5f; }
    // The point at normalised coordinates (0, 0 bottom-left; 1, 1 top-right).
    Vec2 PointAt(Vec2 normalized) const { return {min.x + size.x * normalized.x, min.y + size.y * normalized.y}; }
    bool Contains(Vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y; }
    bool operator==(const CanvasRect&) const = default;
};

} // namespace zv
