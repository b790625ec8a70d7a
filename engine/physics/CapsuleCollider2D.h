#pragma once
// A capsule: size is the full width and height; the round ends sit on the long axis given by
// direction. Built as a box between two circles (Box2D 2.4 has no capsule shape).
#include "engine/physics/Collider2D.h"

namespace zv {

class CapsuleCollider2D : public Collider2D {
public:
    Watched<Vec2, Collider2D> size{this, {0.5f, 1}};
    Watched<CapsuleDirection, Collider2D> direction{this, CapsuleDirection::Vertical};

    template <class B>
    static void Reflect(B& t) {
        t.template Base<Collider2D>()
            .Field("size", &CapsuleCollider2D::size)
            .Field("direction", &CapsuleCollider2D::direction);
    }

protected:
    void LocalPieces(std::vector<ShapePiece>& out) const override;
    bool ShapeChanged() const override { return !(size.Get() == builtSize_) || direction.Get() != builtDirection_; }
    void RememberShape() override {
        builtSize_ = size;
        builtDirection_ = direction;
    }

private:
    Vec2 builtSize_{};
    CapsuleDirection builtDirection_ = CapsuleDirection::Vertical;
};

template <>
struct EnumNames<CapsuleDirection> {
    static std::vector<const char*> Names() { return {"Vertical", "Horizontal"}; }
};

} // namespace zv
