/*
 * Gives the base collider one circle around the offset, with a negative radius counted as
 * positive. RememberShape stores the radius after a build and ShapeChanged compares with it, so
 * writing the same value again is not a change.
 */
#pragma once
// A circle; under a non-uniform scale its radius follows the larger axis.
#include "engine/physics/Collider2D.h"

namespace zv {

class CircleCollider2D : public Collider2D {
public:
    Watched<float, Collider2D> radius{this, 0.5f};

    void SetRadius(float r) { radius = r; }

    template <class B>
    static void Reflect(B& t) {
        t.template Base<Collider2D>().Field("radius", &CircleCollider2D::radius);
    }

protected:
    void LocalPieces(std::vector<ShapePiece>& out) const override {
        out.push_back(ShapePiece::Circle(offset, std::fabs(radius.Get())));
    }
    bool ShapeChanged() const override { return radius.Get() != builtRadius_; }
    void RememberShape() override { builtRadius_ = radius; }

private:
    float builtRadius_ = 0;
};

} // namespace zv
