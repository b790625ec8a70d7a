/*
 * Turns the capsule's size and direction into simple pieces in the local frame: a box with a
 * circle at each end, or one circle when there is no straight part.
 */
#include "engine/physics/CapsuleCollider2D.h"

namespace zv {

void CapsuleCollider2D::LocalPieces(std::vector<ShapePiece>& out) const {
    bool vertical = direction.Get() == CapsuleDirection::Vertical;
    Vec2 size = this->size, offset = this->offset;
    float across = std::fabs(vertical ? size.x : size.y), along = std::fabs(vertical ? size.y : size.x);
    // A vertical 0.5 by 1 capsule has r 0.25 and half 0.25, so its circles sit 0.25 from the
    // middle and reach 0.5.
    float r = across * 0.5f, half = std::max(0.0f, along * 0.5f - r);
    Vec2 axis = vertical ? Vec2{0, 1} : Vec2{1, 0}, side = vertical ? Vec2{1, 0} : Vec2{0, 1};
    if (half <= ShapeGeometry::kMinLength) { // as long as it is wide: a circle
        out.push_back(ShapePiece::Circle(offset, std::max(r, along * 0.5f)));
        return;
    }
    Vec2 c[4] = {offset - axis * half - side * r, offset - axis * half + side * r, offset + axis * half + side * r,
                 offset + axis * half - side * r};
    out.push_back(ShapePiece::Polygon(c, 4));
    out.push_back(ShapePiece::Circle(offset + axis * half, r));
    out.push_back(ShapePiece::Circle(offset - axis * half, r));
}

} // namespace zv
