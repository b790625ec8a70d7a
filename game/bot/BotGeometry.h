#pragma once
// The little plane geometry the solver bot plans with. Every shape it sees is a convex polygon:
// boxes and polygons as they are, circles as a circumscribed 12-gon, so one distance routine serves
// solids, obstacles and the areas a moving prop sweeps.
#include "engine/core/Math.h"

#include <vector>

struct BotPoly {
    std::vector<zv::Vec2> v; // counter-clockwise, convex

    static BotPoly Circle(zv::Vec2 center, float radius, int sides = 12);
    // The convex hull of any points (collinear and repeated points dropped).
    static BotPoly Hull(std::vector<zv::Vec2> points);

    BotPoly Translated(zv::Vec2 d) const;
    // The area the shape covers while it slides by d.
    BotPoly Swept(zv::Vec2 d) const;
    zv::Vec2 Center() const;
    bool Contains(zv::Vec2 p) const;
    // Distance from the outline; 0 inside.
    float Distance(zv::Vec2 p) const;
    float SegmentDistance(zv::Vec2 a, zv::Vec2 b) const;
};

float BotPointSegmentDistance(zv::Vec2 p, zv::Vec2 a, zv::Vec2 b);
bool BotSegmentsCross(zv::Vec2 a, zv::Vec2 b, zv::Vec2 c, zv::Vec2 d);
