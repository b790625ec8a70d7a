#pragma once
// The bones' 2D affine transform (row form, unlike the scene's zv::Affine2): x' = a*x + b*y + tx, y' = c*x + d*y + ty.
// Bones compose these down the hierarchy; the skeleton's owner hands in its own world transform
// (which may carry a negative scale when the character is mirrored).
#include <cmath>

#include "engine/core/Math.h"

namespace zv {

struct BoneAffine {
    float a = 1, b = 0, c = 0, d = 1;
    float tx = 0, ty = 0;

    // Translate * rotate * scale, the usual order of an object's transform.
    static BoneAffine FromTRS(Vec2 position, float rotationDegrees, Vec2 scale) {
        float r = rotationDegrees * kDeg2Rad;
        float cs = std::cos(r), sn = std::sin(r);
        return {cs * scale.x, -sn * scale.y, sn * scale.x, cs * scale.y, position.x, position.y};
    }

    // (this * o) applies o first, then this.
    BoneAffine operator*(const BoneAffine& o) const {
        return {a * o.a + b * o.c, a * o.b + b * o.d,        c * o.a + d * o.c,
                c * o.b + d * o.d, a * o.tx + b * o.ty + tx, c * o.tx + d * o.ty + ty};
    }
    Vec2 Apply(Vec2 p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }
    Vec2 ApplyVector(Vec2 v) const { return {a * v.x + b * v.y, c * v.x + d * v.y}; }
    Vec2 Translation() const { return {tx, ty}; }
    // Direction of the local x axis, in degrees.
    float RotationDegrees() const { return std::atan2(c, a) * kRad2Deg; }
    // Negative when the transform mirrors.
    float Determinant() const { return a * d - b * c; }
};

} // namespace zv
