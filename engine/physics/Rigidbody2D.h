#pragma once
// A 2D rigid body. The object's transform and the Box2D body are kept in step both ways: a transform
// written by game code teleports the body before the next step or query (velocity kept), and after
// each step the body's pose is written back into the transform (x, y and rotation; z stays).
// Colliders on this object and on descendants without a nearer body of their own ride on it.
#include "engine/core/Fields.h"
#include "engine/physics/PhysicsTypes.h"

#include <box2d/b2_math.h>

#include <vector>

class b2Body;

namespace zv {

class PhysicsWorld;
class Collider2D;

class Rigidbody2D : public Component {
public:
    ~Rigidbody2D() override;

    BodyType bodyType = BodyType::Dynamic;
    float gravityScale = 1;
    float mass = 1;            // dynamic bodies; <= 0 keeps the mass the shapes' density gives
    float linearDrag = 0;
    float angularDrag = 0.05f;
    bool freezeRotation = false;
    bool continuous = false;   // swept collision for fast, thin bodies
    bool sleepAllowed = true;

    Vec2 Velocity() const;
    void SetVelocity(Vec2 v);
    float AngularVelocity() const; // degrees per second
    void SetAngularVelocity(float degreesPerSecond);

    // The body's pose; setting it teleports the body and the object at once.
    Vec2 Position() const;
    void SetPosition(Vec2 p);
    float Rotation() const; // degrees
    void SetRotation(float degrees);

    // "Be at p after the coming step": the step runs with the velocity (p - position) / dt, so
    // contacts stop the body at a solid's surface, and afterwards the body gets back the velocity
    // it had before the command (no drift once the commands stop). Static bodies just teleport.
    void MovePosition(Vec2 p);
    // The same for the angle (shortest way round); a body with frozen rotation is turned directly.
    void MoveRotation(float degrees);

    bool IsAwake() const;
    void WakeUp();
    b2Body* Body() const { return body_; }
    const std::vector<Collider2D*>& AttachedColliders() const { return colliders_; }

    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

    template <class B>
    static void Reflect(B& t) {
        t.Field("bodyType", &Rigidbody2D::bodyType)
            .Field("gravityScale", &Rigidbody2D::gravityScale)
            .Field("mass", &Rigidbody2D::mass)
            .Field("linearDrag", &Rigidbody2D::linearDrag)
            .Field("angularDrag", &Rigidbody2D::angularDrag)
            .Field("freezeRotation", &Rigidbody2D::freezeRotation)
            .Field("continuous", &Rigidbody2D::continuous)
            .Field("sleepAllowed", &Rigidbody2D::sleepAllowed)
            .Method("WakeUp", &Rigidbody2D::WakeUp);
    }

private:
    friend class PhysicsWorld;
    friend class Collider2D;

    PhysicsWorld* physics_ = nullptr;
    b2Body* body_ = nullptr;
    std::vector<Collider2D*> colliders_;
    uint64_t seenVersion_ = 0;
    int depth_ = 0;
    b2Vec2 syncedPos_{0, 0};
    float syncedAngle_ = 0;

    bool hasMovePosition_ = false, hasMoveRotation_ = false, commanded_ = false;
    Vec2 movePosition_{};
    float moveRotation_ = 0;
    bool restoreLinear_ = false, restoreAngular_ = false, restoreDamping_ = false;
    b2Vec2 savedLinear_{0, 0};
    float savedAngular_ = 0;
    bool massDirty_ = true;

    // What the b2Body was last given, to notice fields changed by game code or data.
    BodyType appliedType_ = BodyType::Dynamic;
    float appliedGravityScale_ = 1, appliedMass_ = 1, appliedLinearDrag_ = 0, appliedAngularDrag_ = 0.05f;
    bool appliedFreeze_ = false, appliedContinuous_ = false, appliedSleep_ = true;

    void CreateBody();
    void ApplySettings(bool force);
    void ApplyMass();
    void Teleport(b2Vec2 p, float angle);
    void RememberPose();
    void ApplyCommands(float dt);
    void RestoreAfterStep();
    void Command();
};

template <>
struct EnumNames<BodyType> {
    static std::vector<const char*> Names() { return {"Dynamic", "Kinematic", "Static"}; }
};

} // namespace zv
