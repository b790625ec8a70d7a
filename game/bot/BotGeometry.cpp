/*
 * Works out distances, crossings and hulls for convex polygons whose corners run
 * counter-clockwise. Hull puts loose points into that order and Swept builds on it, while Contains
 * relies on it to tell inside from outside. Both distance methods ask Contains first and only then
 * measure against the edges, so an overlap gives 0 and not the gap to the nearest edge.
 */
#include "game/bot/BotGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using zv::Vec2;

float BotPointSegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 ab = b - a;
    float l2 = ab.SqrLength();
    float t = l2 > 1e-12f ? std::clamp(Vec2::Dot(p - a, ab) / l2, 0.0f, 1.0f) : 0.0f;
    return Vec2::Distance(p, a + ab * t);
}

// The ends of each segment must lie on opposite sides of the other's line. Collinear segments give
// four zeros and so no crossing; where they overlap, SegmentDistance still gets 0 from its
// end-point distances.
bool BotSegmentsCross(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
    float d1 = Vec2::Cross(b - a, c - a), d2 = Vec2::Cross(b - a, d - a);
    float d3 = Vec2::Cross(d - c, a - c), d4 = Vec2::Cross(d - c, b - c);
    return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0));
}

BotPoly BotPoly::Circle(Vec2 center, float radius, int sides) {
    // Circumscribed, so the polygon holds the whole circle.
    float r = radius / std::cos(std::numbers::pi_v<float> / float(sides));
    // With 12 sides and radius 1 the corners lie at 1 / cos(15 degrees), about 1.035, and the
    // middles of the edges touch the circle.
    BotPoly p;
    for (int i = 0; i < sides; ++i) {
        float a = 2 * std::numbers::pi_v<float> * float(i) / float(sides);
        p.v.push_back(center + Vec2{std::cos(a), std::sin(a)} * r);
    }
    return p;
}

BotPoly BotPoly::Hull(std::vector<Vec2> pts) {
    std::sort(pts.begin(), pts.end(), [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
    BotPoly out;
    if (pts.size() < 3) {
        out.v = pts;
        return out;
    }
    // Andrew's monotone chain.
    std::vector<Vec2> h(2 * pts.size());
    size_t k = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && Vec2::Cross(h[k - 1] - h[k - 2], pts[i] - h[k - 2]) <= 1e-7f) --k;
        h[k++] = pts[i];
    }
    // The upper chain runs back from the last point, and t stops it from popping the lower chain.
    // It ends on the first point again, which the resize drops.
    for (size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && Vec2::Cross(h[k - 1] - h[k - 2], pts[i - 1] - h[k - 2]) <= 1e-7f) --k;
        h[k++] = pts[i - 1];
    }
    h.resize(k - 1);
    out.v = std::move(h);
    return out;
}

BotPoly BotPoly::Translated(Vec2 d) const {
    BotPoly p = *this;
    for (Vec2& q : p.v) q += d;
    return p;
}

BotPoly BotPoly::Swept(Vec2 d) const {
    std::vector<Vec2> pts = v;
    for (Vec2 q : v) pts.push_back(q + d);
    return Hull(std::move(pts));
}

Vec2 BotPoly::Center() const {
    Vec2 c{};
    for (Vec2 q : v) c += q;
    return v.empty() ? c : c / float(v.size());
}

bool BotPoly::Contains(Vec2 p) const {
    if (v.size() < 3) return false;
    for (size_t i = 0; i < v.size(); ++i)
        if (Vec2::Cross(v[(i + 1) % v.size()] - v[i], p - v[i]) < 0) return false;
    return true;
}

float BotPoly::Distance(Vec2 p) const {
    if (v.empty()) return 1e9f;
    if (Contains(p)) return 0;
    float best = 1e9f;
    for (size_t i = 0; i < v.size(); ++i) best = std::min(best, BotPointSegmentDistance(p, v[i], v[(i + 1) % v.size()]));
    return best;
}

float BotPoly::SegmentDistance(Vec2 a, Vec2 b) const {
    if (v.empty()) return 1e9f;
    if (Contains(a) || Contains(b)) return 0;
    float best = 1e9f;
    for (size_t i = 0; i < v.size(); ++i) {
        Vec2 c = v[i], d = v[(i + 1) % v.size()];
        if (BotSegmentsCross(a, b, c, d)) return 0;
        // Segments that don't cross are closest at an end of one of them, so end-point distances
        // are enough.
        best = std::min({best, BotPointSegmentDistance(c, a, b), BotPointSegmentDistance(a, c, d),
                         BotPointSegmentDistance(b, c, d)});
    }
    return best;
}
