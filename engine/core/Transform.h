#pragma once
// 2D affine maps for the scene's transforms: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
#include "engine/core/Math.h"

namespace zv {

struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static constexpr Affine2 Identity() { return {}; }
    static constexpr Affine2 Translate(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static constexpr Affine2 Scale(Vec2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
    static Affine2 Rotate(float radians) {
        float cs = std::cos(radians), sn = std::sin(radians);
        return {cs, sn, -sn, cs, 0, 0};
    }
    // Scale first, then rotate, then move: the usual placement.
    static Affine2 TRS(Vec2 position, float radians, Vec2 scale) {
        float cs = std::cos(radians), sn = std::sin(radians);
        return {cs * scale.x, sn * scale.x, -sn * scale.y, cs * scale.y, position.x, position.y};
    }
    constexpr float Determinant() const { return a * d - b * c; }
    // A degenerate transform (a zero scale) has no inverse; it gives the identity.
    Affine2 Inverse() const {
        float det = Determinant();
        if (std::fabs(det) < 1e-12f) return {};
        float id = 1.0f / det;
        Affine2 r{d * id, -b * id, -c * id, a * id, 0, 0};
        r.tx = -(r.a * tx + r.c * ty);
        r.ty = -(r.b * tx + r.d * ty);
        return r;
    }

    static Affine2 Compose(Vec2 pos, float rotDeg, Vec2 scale) {
        float r = rotDeg * kDeg2Rad, cs = std::cos(r), sn = std::sin(r);
        return {cs * scale.x, sn * scale.x, -sn * scale.y, cs * scale.y, pos.x, pos.y};
    }
    Affine2 operator*(const Affine2& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    float Det() const { return a * d - b * c; }
    Vec2 Translation() const { return {tx, ty}; }

    // An inverse that never yields NaN: a collapsed axis (zero scale) maps back to zero on that axis.
    Affine2 SafeInverse() const {
        float det = Det();
        if (std::fabs(det) > 1e-12f) {
            float id = 1.0f / det;
            Affine2 r{d * id, -b * id, -c * id, a * id, 0, 0};
            r.tx = -(r.a * tx + r.c * ty);
            r.ty = -(r.b * tx + r.d * ty);
            return r;
        }
        // Split into rotation and per-axis scale, invert each axis that still has length.
        float sx = std::sqrt(a * a + b * b), sy = std::sqrt(c * c + d * d);
        float ang = sx > 1e-9f ? std::atan2(b, a) : (sy > 1e-9f ? std::atan2(-c, d) : 0.0f);
        float cs = std::cos(ang), sn = std::sin(ang);
        float ix = sx > 1e-9f ? 1.0f / sx : 0.0f, iy = sy > 1e-9f ? 1.0f / sy : 0.0f;
        // inverse = S^-1 * R^-1
        Affine2 r{cs * ix, -sn * iy, sn * ix, cs * iy, 0, 0};
        r.tx = -(r.a * tx + r.c * ty);
        r.ty = -(r.b * tx + r.d * ty);
        return r;
    }
};

} // namespace zv
