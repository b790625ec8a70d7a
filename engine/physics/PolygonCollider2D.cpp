/*
 * Turns the collider's point list into convex pieces Box2D can take: one polygon when the points
 * allow it, otherwise triangles.
 */
#include "engine/physics/PolygonCollider2D.h"

namespace zv {

void PolygonCollider2D::LocalPieces(std::vector<ShapePiece>& out) const {
    // Consecutive repeats (and a closing repeat of the first point) would give flat corners.
    std::vector<Vec2> poly;
    poly.reserve(points->size());
    for (Vec2 p : points.Get()) {
        Vec2 q = p + offset.Get();
        if (poly.empty() || !((q - poly.back()).SqrLength() < 1e-12f)) poly.push_back(q);
    }
    while (poly.size() > 1 && (poly.back() - poly.front()).SqrLength() < 1e-12f) poly.pop_back();
    if (poly.size() < 3) return;

    std::vector<Vec2> hull(poly.size());
    int h = ShapeGeometry::ConvexHull(poly.data(), int(poly.size()), hull.data(), int(hull.size()), 1e-6f);
    // A hull as large as the input means no point is a notch or on a straight side. An L of six
    // points has a five-point hull, so it is cut up.
    if (h == int(poly.size()) && h <= b2_maxPolygonVertices) {
        out.push_back(ShapePiece::Polygon(poly.data(), h));
        return;
    }
    std::vector<std::array<Vec2, 3>> tris;
    ShapeGeometry::Triangulate(poly, tris);
    for (auto& t : tris) out.push_back(ShapePiece::Polygon(t.data(), 3));
}

} // namespace zv
