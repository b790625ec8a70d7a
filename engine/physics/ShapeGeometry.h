#pragma once
// Plain shape geometry between a collider's settings and Box2D: pieces in some frame, transformed,
// checked, and turned into Box2D shapes only when Box2D will accept them (it asserts on degenerate
// polygons, zero-length edges and vertices closer than its linear slop).
#include "engine/core/Transform.h"

#include <box2d/box2d.h>

#include <array>
#include <vector>

namespace zv {

struct ShapePiece {
    enum class Kind : uint8_t { Polygon, Circle, Edge };
    Kind kind = Kind::Polygon;
    int count = 0;          // vertices used in v: polygon up to 8, edge 2, circle 1 (its centre)
    std::array<Vec2, b2_maxPolygonVertices> v{};
    float radius = 0;       // circles

    static ShapePiece Circle(Vec2 center, float radius);
    static ShapePiece Edge(Vec2 a, Vec2 b);
    static ShapePiece Polygon(const Vec2* points, int n); // n is clamped to 8
    // Points through m; a circle's radius grows by radiusScale (an affine map does not keep circles).
    ShapePiece Transformed(const Affine2& m, float radiusScale) const;
    void Extend(Vec2& lo, Vec2& hi) const; // grows a box to hold the piece
};

class ShapeGeometry {
public:
    // Shapes smaller than this are not built.
    static constexpr float kMinLength = b2_linearSlop;

    // Counter-clockwise hull with near-duplicate and collinear points dropped. Returns the count
    // written to out (at most maxOut; 0 when there is no hull of at least three points).
    static int ConvexHull(const Vec2* in, int n, Vec2* out, int maxOut, float weld = kMinLength);
    // Ear clipping of a simple polygon of either winding into triangles.
    static void Triangulate(std::vector<Vec2> polygon, std::vector<std::array<Vec2, 3>>& out);
    static float SignedArea(const Vec2* p, int n);

    // Valid Box2D shapes, or false when the piece is too small to be one.
    static bool MakePolygon(const ShapePiece& piece, b2PolygonShape& out);
    static bool MakeCircle(const ShapePiece& piece, b2CircleShape& out);
    static bool MakeEdge(const ShapePiece& piece, b2EdgeShape& out);
};

} // namespace zv
