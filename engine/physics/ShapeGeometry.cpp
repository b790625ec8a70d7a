/*
 * Holds the geometry between collider outlines and Box2D shapes. Colliders describe themselves as
 * pieces (circle, edge or small polygon), which can be moved through an affine transform and
 * measured for bounds. The Make functions then turn a piece into a Box2D shape, or return false
 * and leave the output untouched when it is too small or out of range. ConvexHull and Triangulate
 * prepare outlines that are not yet convex pieces, and MakePolygon runs the hull again on its
 * piece.
 */
#include "engine/physics/ShapeGeometry.h"

#include "engine/physics/PhysicsTypes.h"

#include <algorithm>
#include <cmath>

namespace zv {

ShapePiece ShapePiece::Circle(Vec2 center, float r) {
    ShapePiece p;
    p.kind = Kind::Circle;
    p.count = 1;
    p.v[0] = center;
    p.radius = r;
    return p;
}

ShapePiece ShapePiece::Edge(Vec2 a, Vec2 b) {
    ShapePiece p;
    p.kind = Kind::Edge;
    p.count = 2;
    p.v[0] = a;
    p.v[1] = b;
    return p;
}

ShapePiece ShapePiece::Polygon(const Vec2* points, int n) {
    ShapePiece p;
    p.kind = Kind::Polygon;
    // Points beyond the piece's fixed capacity are dropped, so larger outlines must be split
    // first.
    p.count = std::clamp(n, 0, int(p.v.size()));
    for (int i = 0; i < p.count; ++i) p.v[size_t(i)] = points[i];
    return p;
}

// Only the centre of a circle goes through the matrix; its radius takes the separate scale, so it
// stays round under uneven scaling. A mirroring matrix reverses a polygon's winding, which the
// hull in MakePolygon puts right.
ShapePiece ShapePiece::Transformed(const Affine2& m, float radiusScale) const {
    ShapePiece p = *this;
    for (int i = 0; i < count; ++i) p.v[size_t(i)] = m.Apply(v[size_t(i)]);
    p.radius = radius * radiusScale;
    return p;
}

// Only ever grows the box, so the caller must start lo and hi from an inverted box or from bounds
// to be added to.
void ShapePiece::Extend(Vec2& lo, Vec2& hi) const {
    float r = kind == Kind::Circle ? radius : 0.0f;
    for (int i = 0; i < count; ++i) {
        Vec2 q = v[size_t(i)];
        lo = {std::min(lo.x, q.x - r), std::min(lo.y, q.y - r)};
        hi = {std::max(hi.x, q.x + r), std::max(hi.y, q.y + r)};
    }
}

// Positive for counter-clockwise points, negative for clockwise. The unit square sums to 2 and
// gives 1.
float ShapeGeometry::SignedArea(const Vec2* p, int n) {
    float a = 0;
    for (int i = 0; i < n; ++i) a += Vec2::Cross(p[i], p[(i + 1) % n]);
    return a * 0.5f;
}

// Writes the corners counter-clockwise, starting from the leftmost point. Returns 0, with nothing
// written, for a non-finite point, fewer than three corners or more than maxOut.
int ShapeGeometry::ConvexHull(const Vec2* in, int n, Vec2* out, int maxOut, float weld) {
    // Weld first: Box2D merges such points itself and would then find too few.
    std::vector<Vec2> pts;
    pts.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        Vec2 q = in[i];
        if (!std::isfinite(q.x) || !std::isfinite(q.y)) return 0;
        bool dup = std::any_of(pts.begin(), pts.end(), [&](Vec2 k) { return (k - q).SqrLength() < weld * weld; });
        if (!dup) pts.push_back(q);
    }
    if (pts.size() < 3) return 0;
    std::sort(pts.begin(), pts.end(), [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });

    // Andrew's monotone chain; a turn must be clearly left to keep the middle point.
    auto left = [](Vec2 o, Vec2 a, Vec2 b) {
        // Scaling by both lengths makes this a test on the sine of the angle, so it is equally
        // strict for tiny and huge shapes.
        Vec2 u = a - o, w = b - o;
        return Vec2::Cross(u, w) > 1e-6f * u.Length() * w.Length();
    };
    std::vector<Vec2> hull(pts.size() * 2);
    size_t k = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && !left(hull[k - 2], hull[k - 1], pts[i])) --k;
        hull[k++] = pts[i];
    }
    // Walks back over the sorted points for the upper side. The bound `lower` keeps the finished
    // lower side from being popped.
    for (size_t i = pts.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && !left(hull[k - 2], hull[k - 1], pts[i])) --k;
        hull[k++] = pts[i];
    }
    if (k > 0) --k; // the last point repeats the first
    if (k < 3 || int(k) > maxOut) return 0;
    std::copy(hull.begin(), hull.begin() + long(k), out);
    return int(k);
}

// Takes a copy because clipping uses it up. With n corners it gives at most n - 2 triangles; if it
// gets stuck, those already cut stay in `out`.
void ShapeGeometry::Triangulate(std::vector<Vec2> poly, std::vector<std::array<Vec2, 3>>& out) {
    if (poly.size() < 3) return;
    if (SignedArea(poly.data(), int(poly.size())) < 0) std::reverse(poly.begin(), poly.end());
    auto inside = [](Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
        // Points on the border count as inside, so a corner touching a candidate ear blocks it.
        // This relies on the counter-clockwise order set above.
        return Vec2::Cross(b - a, p - a) >= 0 && Vec2::Cross(c - b, p - b) >= 0 && Vec2::Cross(a - c, p - c) >= 0;
    };
    // Each pass clips one ear; a polygon with no ear left (self-crossing or flat) stops the loop.
    while (poly.size() > 3) {
        size_t n = poly.size();
        bool clipped = false;
        for (size_t i = 0; i < n && !clipped; ++i) {
            Vec2 a = poly[(i + n - 1) % n], b = poly[i], c = poly[(i + 1) % n];
            float turn = Vec2::Cross(b - a, c - b);
            if (turn < 0) continue; // reflex corner
            if (turn == 0) {        // flat corner: drop it, no triangle
                poly.erase(poly.begin() + long(i));
                clipped = true;
                break;
            }
            bool empty = true;
            for (size_t j = 0; j < n && empty; ++j) {
                if (j == i || j == (i + 1) % n || j == (i + n - 1) % n) continue;
                if (inside(poly[j], a, b, c)) empty = false;
            }
            if (!empty) continue;
            out.push_back({a, b, c});
            poly.erase(poly.begin() + long(i));
            clipped = true;
        }
        if (!clipped) return;
    }
    // These last three are not checked for flatness; MakePolygon refuses a triangle without enough
    // area.
    out.push_back({poly[0], poly[1], poly[2]});
}

bool ShapeGeometry::MakePolygon(const ShapePiece& piece, b2PolygonShape& out) {
    for (int i = 0; i < piece.count; ++i)
        if (!WithinPhysics(piece.v[size_t(i)].x) || !WithinPhysics(piece.v[size_t(i)].y)) return false;
    Vec2 hull[b2_maxPolygonVertices];
    // The hull also fixes the winding, so pieces may arrive in either order.
    int n = ConvexHull(piece.v.data(), piece.count, hull, b2_maxPolygonVertices);
    if (n < 3) return false;
    // Box2D's centroid asserts on a tiny area.
    if (SignedArea(hull, n) < 1e-6f) return false;
    b2Vec2 pts[b2_maxPolygonVertices];
    for (int i = 0; i < n; ++i) pts[i] = {hull[i].x, hull[i].y};
    out.Set(pts, n);
    return true;
}

bool ShapeGeometry::MakeCircle(const ShapePiece& piece, b2CircleShape& out) {
    Vec2 c = piece.v[0];
    // Written as a negated comparison so that a NaN radius fails too.
    if (!(piece.radius >= kMinLength) || !WithinPhysics(piece.radius) || !WithinPhysics(c.x) || !WithinPhysics(c.y))
        return false;
    out.m_p = {c.x, c.y};
    out.m_radius = piece.radius;
    return true;
}

bool ShapeGeometry::MakeEdge(const ShapePiece& piece, b2EdgeShape& out) {
    Vec2 a = piece.v[0], b = piece.v[1];
    if (!WithinPhysics(a.x) || !WithinPhysics(a.y) || !WithinPhysics(b.x) || !WithinPhysics(b.y)) return false;
    if ((b - a).Length() < kMinLength) return false;
    out.SetTwoSided({a.x, a.y}, {b.x, b.y}); // the arm must collide on both sides
    return true;
}

} // namespace zv
