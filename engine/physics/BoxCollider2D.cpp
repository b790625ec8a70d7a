/*
 * Gives the box as one polygon of four corners around the offset; a negative size counts as
 * positive.
 */
#include "engine/physics/BoxCollider2D.h"

namespace zv {

void BoxCollider2D::LocalPieces(std::vector<ShapePiece>& out) const {
    Vec2 h{std::fabs(size->x) * 0.5f, std::fabs(size->y) * 0.5f}, at = offset;
    Vec2 c[4] = {at + Vec2{-h.x, -h.y}, at + Vec2{h.x, -h.y}, at + Vec2{h.x, h.y}, at + Vec2{-h.x, h.y}};
    out.push_back(ShapePiece::Polygon(c, 4));
}

} // namespace zv
