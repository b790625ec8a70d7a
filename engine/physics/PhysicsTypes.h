#pragma once
// Small value types shared by the physics components and queries.
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace zv {

// What enters Box2D: coordinates finite and within +-kWorldBound (Box2D asserts on anything else,
// release builds included). A value outside is brought in (a non-finite one to 0) and logged.
float PhysicsCoord(float v);
float PhysicsAngle(float radians);
inline bool WithinPhysics(float v) { return std::isfinite(v) && std::fabs(v) <= kWorldBound; }

class Collider2D;
class Object;
class Rigidbody2D;

// Layer masks: bit n is the layer n of a scene object.
constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
constexpr uint32_t LayerBit(int layer) { return layer >= 0 && layer < 32 ? 1u << layer : 0u; }

enum class BodyType { Dynamic, Kinematic, Static };
enum class CapsuleDirection { Vertical, Horizontal };

// A world axis-aligned box.
struct Bounds2D {
    Vec2 min{}, max{};
    Vec2 Center() const { return (min + max) * 0.5f; }
    Vec2 Size() const { return max - min; }
    bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    // The point of the box nearest to p (p itself when inside).
    Vec2 ClosestPoint(Vec2 p) const { return {std::clamp(p.x, min.x, max.x), std::clamp(p.y, min.y, max.y)}; }
};

struct RaycastHit2D {
    Vec2 point{};
    Vec2 normal{};
    float fraction = 0; // of the ray's length
    float distance = 0;
    Collider2D* collider = nullptr;
    Object* object = nullptr;       // the collider's object
    Rigidbody2D* rigidbody = nullptr; // the body it is attached to, if any
};

// A collider found overlapping another one, with a world point where the two meet.
struct ColliderOverlap2D {
    Collider2D* collider = nullptr;
    Vec2 point{};
};

} // namespace zv
