#pragma once
// A polyline in the object's local frame, one two-sided Box2D edge per segment (Box2D 2.4 chains
// collide on one side only). Points that land closer than Box2D's linear slop to the previous kept
// point are dropped, and with fewer than two distinct points there is no shape at all, so the arm
// may be set to two identical points. SetPoints may be called every step.
#include "engine/physics/Collider2D.h"

namespace zv {

class EdgeCollider2D : public Collider2D {
public:
    Watched<std::vector<Vec2>, Collider2D> points{this, {{-0.5f, 0}, {0.5f, 0}}};

    void SetPoints(std::vector<Vec2> p) { points = std::move(p); }
    const std::vector<Vec2>& Points() const { return points; }
    int PointCount() const { return int(points->size()); }

    template <class B>
    static void Reflect(B& t) {
        t.template Base<Collider2D>().Field("points", &EdgeCollider2D::points);
    }

protected:
    void LocalPieces(std::vector<ShapePiece>& out) const override;
    void MappedPieces(const Affine2& toBody, std::vector<ShapePiece>& out) const override;
    bool ShapeChanged() const override { return points.Get() != builtPoints_; }
    void RememberShape() override { builtPoints_ = points; }
    Vec2 LocalAnchor() const override { return offset.Get() + (points->empty() ? Vec2{} : points->front()); }

private:
    std::vector<Vec2> builtPoints_;
};

} // namespace zv
