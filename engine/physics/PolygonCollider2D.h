#pragma once
// A polygon from points in the object's local frame, either winding. A convex one of up to eight
// points is one Box2D polygon; any other simple polygon is cut into triangles.
#include "engine/physics/Collider2D.h"

namespace zv {

class PolygonCollider2D : public Collider2D {
public:
    Watched<std::vector<Vec2>, Collider2D> points{this, {}};

    void SetPoints(std::vector<Vec2> p) { points = std::move(p); }

    template <class B>
    static void Reflect(B& t) {
        t.template Base<Collider2D>().Field("points", &PolygonCollider2D::points);
    }

protected:
    void LocalPieces(std::vector<ShapePiece>& out) const override;
    bool ShapeChanged() const override { return points.Get() != builtPoints_; }
    void RememberShape() override { builtPoints_ = points; }
    Vec2 LocalAnchor() const override { return offset.Get() + (points->empty() ? Vec2{} : points->front()); }

private:
    std::vector<Vec2> builtPoints_;
};

} // namespace zv
