#pragma once
// A polyline through world positions (the arm, the hint path): widths in world units at both
// ends, colours at both ends with a gradient along the length, round joins. Hide it by disabling
// the component.
#include "engine/render/Mesh.h"
#include "engine/render/scene/Renderer.h"

#include <span>
#include <vector>

namespace zv {

class LineRenderer : public Renderer {
public:
    // More than the arm's 121 and the hint paths need; a runaway count is refused, not allocated.
    static constexpr int kMaxPositions = 4096;

    std::vector<Vec3> positions;
    float startWidth = 0.1f, endWidth = 0.1f;
    Color startColor = Color::White(), endColor = Color::White();
    bool useWorldSpace = true; // false: positions are in the object's own frame
    // A drawn look rather than a flat stroke: an outline of this width (world units, each side)
    // under the line, and a lighter core stripe over it (shade 0..1: how far towards white the
    // core goes), so a plain colour reads as a round, inked tube. The colours stay the tint.
    float outlineWidth = 0;
    Color outlineColor = Color::Black();
    float shade = 0;
    static constexpr float kCoreShare = 0.38f; // the core stripe's share of the width

    int PositionCount() const { return int(positions.size()); }
    // New positions are at the origin; a bad count is logged and clamped.
    void SetPositionCount(int count);
    // Out-of-range indices are logged and ignored (Get answers zero).
    void SetPosition(int index, Vec3 position);
    Vec3 GetPosition(int index) const;
    void SetPositions(std::span<const Vec3> points);
    void SetColors(Color start, Color end) {
        startColor = start;
        endColor = end;
    }
    void SetWidth(float start, float end) {
        startWidth = start;
        endWidth = end;
    }

    void Draw(RenderContext& ctx) override;

    template <class B>
    static void Reflect(B& t) {
        t.template Base<Renderer>()
            .Field("positions", &LineRenderer::positions)
            .Field("startWidth", &LineRenderer::startWidth)
            .Field("endWidth", &LineRenderer::endWidth)
            .Field("startColor", &LineRenderer::startColor)
            .Field("endColor", &LineRenderer::endColor)
            .Field("useWorldSpace", &LineRenderer::useWorldSpace)
            .Field("outlineWidth", &LineRenderer::outlineWidth)
            .Field("outlineColor", &LineRenderer::outlineColor)
            .Field("shade", &LineRenderer::shade)
            .Method("SetPositionCount", &LineRenderer::SetPositionCount);
    }

private:
    std::vector<Vec2> screen_;
    Mesh mesh_;
    void BuildTapered(float startPx, float endPx, Color start, Color end);
    void Stroke(RenderContext& ctx, float startPx, float endPx, Color start, Color end);
};

} // namespace zv
