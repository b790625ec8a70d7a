#pragma once
// Turns a polyline into one triangle strip with round joins and round caps. Joins put the
// arc on the outer side and a clamped miter point on the inner side, so an opaque or a
// translucent line covers each pixel once (the arm is drawn with alpha during fades).
#include "engine/render/Mesh.h"

#include <span>

namespace zv {

class StrokeBuilder {
public:
    // Colours run from start to end along the length, not per point.
    static void Build(Mesh& mesh, std::span<const Vec2> points, float width, Color start, Color end);

    // How many pieces an arc of this radius and sweep needs to look round (under half a pixel off).
    static int ArcSteps(float radius, float sweepRadians);
};

} // namespace zv
