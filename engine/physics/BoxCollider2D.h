#pragma once
// An axis-aligned box in the object's local frame (so it turns and scales with the object).
#include "engine/physics/Collider2D.h"

namespace zv {

class BoxCollider2D : public Collider2D {
public:
    Watched<Vec2, Collider2D> size{this, {1, 1}};

    void SetSize(Vec2 s) { size = s; }

    template <class B>
    static void Reflect(B& t) {
        t.template Base<Collider2D>().Field("size", &BoxCollider2D::size);
    }

protected:
    void LocalPieces(std::vector<ShapePiece>& out) const override;
    bool ShapeChanged() const override { return !(size.Get() == builtSize_); }
    void RememberShape() override { builtSize_ = size; }

private:
    Vec2 builtSize_{};
};

} // namespace zv
