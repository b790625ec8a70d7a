#include "engine/physics/EdgeCollider2D.h"

namespace zv {

void EdgeCollider2D::LocalPieces(std::vector<ShapePiece>& out) const { MappedPieces(Affine2{}, out); }

void EdgeCollider2D::MappedPieces(const Affine2& toBody, std::vector<ShapePiece>& out) const {
    // Thin out in the frame Box2D sees, so a scale cannot bring kept points too close.
    bool have = false;
    Vec2 last{};
    Vec2 at = offset;
    for (Vec2 p : points.Get()) {
        Vec2 q = toBody.Apply(p + at);
        if (!std::isfinite(q.x) || !std::isfinite(q.y)) continue;
        if (have && (q - last).Length() < ShapeGeometry::kMinLength) continue;
        if (have) out.push_back(ShapePiece::Edge(last, q));
        last = q;
        have = true;
    }
}

} // namespace zv
