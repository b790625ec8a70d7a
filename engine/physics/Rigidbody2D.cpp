/*
 * Ties a component to its Box2D body and carries settings, poses and move commands between the
 * two. Field changes are noticed by comparing them with the values last applied, and transform
 * writes by comparing the object's transform version with seenVersion_. Move commands are only
 * stored when made; ApplyCommands turns them into velocities before the step, and RestoreAfterStep
 * must follow the step to undo them. While there is no body, pose getters answer from the object
 * and velocity setters do nothing.
 */
#include "engine/physics/Rigidbody2D.h"

#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

namespace zv {

namespace {
// Dynamic leaves the switch for the last return, so a value outside the enum also gives a dynamic
// body.
b2BodyType ToBox2D(BodyType t) {
    switch (t) {
    case BodyType::Kinematic: return b2_kinematicBody;
    case BodyType::Static: return b2_staticBody;
    case BodyType::Dynamic: break;
    }
    return b2_dynamicBody;
}

// Box2D clamps a step's turn to a quarter turn; stay clear of it.
constexpr float kMaxTurnPerStep = 0.45f * kPi;

// Shortest signed turn from a to b, radians.
float TurnBetween(float a, float b) {
    // The remainder lies within half a turn either way: from 350 to 10 degrees it is +20, not
    // -340. An infinite or NaN input gives NaN, which becomes no turn.
    float d = std::remainder(b - a, 2.0f * kPi);
    return std::isfinite(d) ? d : 0.0f;
}
} // namespace

Rigidbody2D::~Rigidbody2D() {
    if (physics_) physics_->RemoveBody(this);
}

void Rigidbody2D::OnEnabled() {
    if (World::HasCurrent()) EnsurePhysics(World::Current()).AddBody(this);
}

void Rigidbody2D::OnDisabled() {
    if (physics_) physics_->RemoveBody(this);
}

void Rigidbody2D::OnDestroyed() {
    if (physics_) physics_->RemoveBody(this);
}

// Needs physics_ set. The settings are forced because the applied copies may still hold defaults
// or the values of an earlier body. Taking the version here keeps the pose just used from looking
// like a new transform write.
void Rigidbody2D::CreateBody() {
    Object& o = Obj();
    b2BodyDef def;
    def.type = ToBox2D(bodyType);
    Vec3 p = o.Position();
    def.position = {PhysicsCoord(p.x), PhysicsCoord(p.y)};
    def.angle = PhysicsAngle(o.Rotation() * kDeg2Rad);
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    body_ = physics_->Box2D().CreateBody(&def);
    ApplySettings(true);
    seenVersion_ = o.TransformVersion();
    RememberPose();
    massDirty_ = true;
}

// The settings are plain public fields without setters, so a change shows only against the applied
// copies. A new setting needs a copy, a place in this comparison and an update at the end, or
// edits to it go unnoticed.
void Rigidbody2D::ApplySettings(bool force) {
    if (!body_) return;
    if (!force && bodyType == appliedType_ && gravityScale == appliedGravityScale_ && mass == appliedMass_ &&
        linearDrag == appliedLinearDrag_ && angularDrag == appliedAngularDrag_ && freezeRotation == appliedFreeze_ &&
        continuous == appliedContinuous_ && sleepAllowed == appliedSleep_)
        return;
    if (force || bodyType != appliedType_) {
        body_->SetType(ToBox2D(bodyType));
        // Box2D recomputes the mass from the shapes when the type or fixed rotation changes, which
        // discards the mass set by ApplyMass, so it has to be applied again.
        massDirty_ = true;
    }
    body_->SetGravityScale(gravityScale);
    // Negative damping would speed the body up, so it counts as none.
    body_->SetLinearDamping(std::max(0.0f, linearDrag));
    body_->SetAngularDamping(std::max(0.0f, angularDrag));
    if (force || freezeRotation != appliedFreeze_) {
        body_->SetFixedRotation(freezeRotation);
        massDirty_ = true;
    }
    body_->SetBullet(continuous);
    body_->SetSleepingAllowed(sleepAllowed);
    if (mass != appliedMass_) massDirty_ = true;
    appliedType_ = bodyType;
    appliedGravityScale_ = gravityScale;
    appliedMass_ = mass;
    appliedLinearDrag_ = linearDrag;
    appliedAngularDrag_ = angularDrag;
    appliedFreeze_ = freezeRotation;
    appliedContinuous_ = continuous;
    appliedSleep_ = sleepAllowed;
}

// Starts from the mass the shape densities give, then scales it to the wanted one. Shapes giving
// mass 2 and inertia 3 with a wanted mass of 6 end with inertia 9. Zero, negative, NaN or infinite
// masses keep the density result.
void Rigidbody2D::ApplyMass() {
    massDirty_ = false;
    if (!body_ || body_->GetType() != b2_dynamicBody) return;
    body_->ResetMassData();
    if (!(mass > 0) || !std::isfinite(mass)) return;
    b2MassData md;
    body_->GetMassData(&md);
    // Scaling every density alike scales the inertia about the origin alike.
    if (md.mass > 0) md.I *= mass / md.mass;
    md.mass = mass;
    body_->SetMassData(&md);
}

// Read back from the body, not from what was asked for, so the remembered pose is exactly the one
// Box2D holds.
void Rigidbody2D::RememberPose() {
    if (!body_) return;
    syncedPos_ = body_->GetPosition();
    syncedAngle_ = body_->GetAngle();
}

void Rigidbody2D::Teleport(b2Vec2 p, float angle) {
    p = {PhysicsCoord(p.x), PhysicsCoord(p.y)};
    body_->SetTransform(p, PhysicsAngle(angle));
    // Bodies resting against this one must notice it moved.
    for (b2ContactEdge* e = body_->GetContactList(); e; e = e->next) e->other->SetAwake(true);
    if (body_->GetType() != b2_staticBody) body_->SetAwake(true);
    RememberPose();
}

Vec2 Rigidbody2D::Velocity() const {
    if (!body_) return {};
    b2Vec2 v = body_->GetLinearVelocity();
    return {v.x, v.y};
}

// Ignored without a body, not kept for later. A velocity set while a MovePosition waits is the one
// the body gets back after that step.
void Rigidbody2D::SetVelocity(Vec2 v) {
    if (body_ && std::isfinite(v.x) && std::isfinite(v.y)) body_->SetLinearVelocity({v.x, v.y});
}

float Rigidbody2D::AngularVelocity() const { return body_ ? body_->GetAngularVelocity() * kRad2Deg : 0.0f; }

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (body_ && std::isfinite(degreesPerSecond)) body_->SetAngularVelocity(degreesPerSecond * kDeg2Rad);
}

// A transform written since the last sync is where the body is about to be.
Vec2 Rigidbody2D::Position() const {
    if (!body_ || GetObject()->TransformVersion() != seenVersion_) return GetObject()->Position().xy();
    b2Vec2 p = body_->GetPosition();
    return {p.x, p.y};
}

// Box2D does not wrap a turning body's angle, so the result can lie outside a single turn.
float Rigidbody2D::Rotation() const {
    if (!body_ || GetObject()->TransformVersion() != seenVersion_) return GetObject()->Rotation();
    return body_->GetAngle() * kRad2Deg;
}

void Rigidbody2D::SetPosition(Vec2 p) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
    Object& o = Obj();
    o.SetPosition({p.x, p.y, o.Position().z});
    if (!body_) return;
    // The object's rotation goes along because the version is marked as seen below: a rotation
    // written earlier but not yet synced would otherwise never reach the body. SetRotation passes
    // the position for the same reason.
    Teleport({p.x, p.y}, o.Rotation() * kDeg2Rad);
    seenVersion_ = o.TransformVersion();
}

void Rigidbody2D::SetRotation(float degrees) {
    if (!std::isfinite(degrees)) return;
    Object& o = Obj();
    o.SetRotation(degrees);
    if (!body_) return;
    Vec3 p = o.Position();
    Teleport({p.x, p.y}, degrees * kDeg2Rad);
    seenVersion_ = o.TransformVersion();
}

// The flag puts the body on the world's list once, even when both a move and a turn are asked for
// before the step.
void Rigidbody2D::Command() {
    if (!commanded_ && physics_) {
        commanded_ = true;
        physics_->Commanded(this);
    }
}

// Only the target is stored, so the last call before the step wins.
void Rigidbody2D::MovePosition(Vec2 p) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
    movePosition_ = p;
    hasMovePosition_ = true;
    Command();
}

void Rigidbody2D::MoveRotation(float degrees) {
    if (!std::isfinite(degrees)) return;
    moveRotation_ = degrees;
    hasMoveRotation_ = true;
    Command();
}

void Rigidbody2D::ApplyCommands(float dt) {
    // Flags are cleared before the early return, so a command that meets a missing body or a zero
    // dt is dropped, not carried into a later step.
    commanded_ = false;
    bool movePos = hasMovePosition_, moveRot = hasMoveRotation_;
    hasMovePosition_ = hasMoveRotation_ = false;
    if (!body_ || !(dt > 0)) return;
    b2Vec2 pos = body_->GetPosition();
    float angle = body_->GetAngle();
    // A target beyond the world would make a velocity Box2D cannot step (FLT_MAX / dt is infinite).
    const b2Vec2 target{PhysicsCoord(movePosition_.x), PhysicsCoord(movePosition_.y)};
    if (body_->GetType() == b2_staticBody) {
        Object& o = Obj();
        if (movePos) pos = target;
        if (moveRot) angle = moveRotation_ * kDeg2Rad;
        Teleport(pos, angle);
        o.SetPosition({pos.x, pos.y, o.Position().z});
        if (moveRot) o.SetRotation(moveRotation_);
        // Taken after both writes to the object, so they are not mistaken for game code moving it.
        seenVersion_ = o.TransformVersion();
        return;
    }
    // Damping would fall short of the target; it is put back with the velocities.
    if (movePos || moveRot) {
        body_->SetLinearDamping(0);
        body_->SetAngularDamping(0);
        restoreDamping_ = true;
    }
    if (movePos) {
        // Saved before it is overwritten, for RestoreAfterStep. Going from x = 1 to 1.5 with dt =
        // 0.02 needs a velocity of 25.
        savedLinear_ = body_->GetLinearVelocity();
        restoreLinear_ = true;
        body_->SetLinearVelocity({(target.x - pos.x) / dt, (target.y - pos.y) / dt});
        body_->SetAwake(true);
    }
    if (moveRot) {
        float target = moveRotation_ * kDeg2Rad, turn = TurnBetween(angle, target);
        // No inertia to turn with, or more than Box2D turns a body in one step: set the angle itself.
        if (freezeRotation || body_->IsFixedRotation() || std::fabs(turn) > kMaxTurnPerStep) {
            body_->SetTransform(body_->GetPosition(), angle + turn);
        } else {
            savedAngular_ = body_->GetAngularVelocity();
            restoreAngular_ = true;
            body_->SetAngularVelocity(turn / dt);
            body_->SetAwake(true);
        }
    }
}

// Damping comes back from the fields, velocities from the saved copies, so whatever contacts did
// to a commanded velocity during the step is discarded. The flags are cleared even without a body,
// so an old velocity cannot end up on a later one.
void Rigidbody2D::RestoreAfterStep() {
    if (body_ && restoreDamping_) {
        body_->SetLinearDamping(std::max(0.0f, linearDrag));
        body_->SetAngularDamping(std::max(0.0f, angularDrag));
    }
    restoreDamping_ = false;
    if (body_ && restoreLinear_) body_->SetLinearVelocity(savedLinear_);
    if (body_ && restoreAngular_) body_->SetAngularVelocity(savedAngular_);
    restoreLinear_ = restoreAngular_ = false;
}

bool Rigidbody2D::IsAwake() const { return body_ && body_->IsAwake(); }

void Rigidbody2D::WakeUp() {
    if (body_) body_->SetAwake(true);
}

} // namespace zv
