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
            .Method("SetPositionCount", &LineRenderer::SetPositionCount);
    }

private:
    std::vector<Vec2> screen_;
    Mesh mesh_;
    void BuildTapered(float startPx, float endPx);
};

} // namespace zv
