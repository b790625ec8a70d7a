#pragma once
// The 2D physics of one World: a Box2D world behind the Rigidbody2D and collider components, the
// layer-collision table, the query policies, ray casts and overlap tests, contact calls and pointer
// press/release on colliders.
//
// Each physics step (PhysicsSimulate, called by the frame loop after the OnPhysicsStep calls):
//   1. transforms written by game code teleport their bodies; moved, scaled, re-parented or edited
//      colliders are rebuilt on the right body
//   2. MovePosition/MoveRotation commands set their one-step velocities
//   3. Box2D steps; its begin/end reports are only queued (the world is locked meanwhile)
//   4. commanded bodies get their previous velocities back; body poses are written to transforms
//   5. contact calls: the ends reported in the step, then begin or stay for every touching pair
// Contacts are counted per collider pair: a pair begins when its first shape contact touches and
// ends when its last one stops. A contact lost because a collider is disabled or its object is
// deactivated or destroyed ends at once (the side that went away gets no call); one lost because a
// collider became a trigger, moved to another body (re-parenting) or changed layer ends in the next
// step's contact calls. Rebuilding a collider's shape in place (scale, points) keeps its contacts.
#include "engine/core/World.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/PhysicsTypes.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class b2World;
class b2Body;

namespace zv {

class Collider2D;
class Rigidbody2D;

class PhysicsWorld : public Subsystem {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The physics of the current world, or nullptr when it has none yet.
    static PhysicsWorld* Get();

    // ---- settings (the game runs without gravity) ----
    void SetGravity(Vec2 g);
    Vec2 Gravity() const;
    // Query policies: whether rays (and pointer probes) report trigger colliders, and whether a ray
    // reports a collider that contains its start (as a hit at the start, distance 0).
    bool raysHitTriggers = false;
    bool raysHitStartInside = false;
    void SetLayerCollision(int layerA, int layerB, bool collide);
    bool LayersCollide(int layerA, int layerB) const;
    // {"gravity": [x, y], "raysHitTriggers": b, "raysHitStartInside": b, "ignoreLayers": [[a, b], ...]}
    // Gravity within +-1000, layers 0 to 31. A file with any fault is refused whole (logged with
    // the source, the place and the reason) and changes nothing; returns false then.
    bool ReadSettings(const nlohmann::json& j, const std::string& source = "physics settings");

    // ---- queries (Box2D is brought up to date with the transforms first) ----
    // First hit along direction (need not be unit) within length; no hit for a zero length or
    // direction.
    std::optional<RaycastHit2D> Raycast(Vec2 origin, Vec2 direction, float length, uint32_t layerMask = kAllLayers);
    // Every collider (triggers included) overlapping the point, circle or box, in creation order.
    std::vector<Collider2D*> OverlapPoint(Vec2 p, uint32_t layerMask = kAllLayers);
    std::vector<Collider2D*> OverlapCircle(Vec2 center, float radius, uint32_t layerMask = kAllLayers);
    std::vector<Collider2D*> OverlapBox(Vec2 center, Vec2 size, float angleDegrees, uint32_t layerMask = kAllLayers);
    // Every other collider (triggers included) whose shapes overlap the built shapes of `collider`,
    // whatever bodies the two sit on, so also the bodiless pairs that never make contacts; in
    // creation order, each with a point where they meet. Nothing for a disabled collider.
    std::vector<ColliderOverlap2D> OverlapCollider(const Collider2D& collider, uint32_t layerMask = kAllLayers);
    // A ray along the view axis at a world point: the collider there nearest the camera (smallest
    // z; the earliest made on a tie). Triggers count as for rays.
    Collider2D* ColliderAtPoint(Vec2 world, uint32_t layerMask = kAllLayers);
    // The same at a screen point, through the screen-to-world hook (identity until one is set).
    Collider2D* PointerProbe(Vec2 screen, uint32_t layerMask = kAllLayers);
    void SetScreenToWorld(std::function<Vec2(Vec2)> hook) { screenToWorld_ = std::move(hook); }
    Vec2 ScreenToWorld(Vec2 screen) const { return screenToWorld_ ? screenToWorld_(screen) : screen; }

    // Brings Box2D up to date with the scene (done before every step and query). A query passes
    // its layer mask: colliders it cannot report (on other layers) wait for the next full sync, so
    // the hand's ray does not rebuild the arm it was just given. Only colliders on the list of
    // changes are looked at: those whose object moved (or an ancestor, or a new parent), whose
    // watched fields or layer were written, that were enabled or that may have a new carrier body.
    // They are looked at in the order they were registered, as a walk of them all would.
    void SyncTransforms(uint32_t layerMask = kAllLayers);
    // How many colliders the syncs so far have looked at, and how many wait for the next one.
    uint64_t CollidersLookedAt() const { return lookedAt_; }
    size_t CollidersWaiting() const { return dirty_.size(); }
    // One physics step of dt seconds (what PhysicsSimulate runs).
    void Step(float dt);

    b2World& Box2D() { return *world_; }
    ContactTracker& Contacts() { return contacts_; }
    World& GetWorld() { return owner_; }

    // ---- Subsystem ----
    void PhysicsSimulate(float dt) override { Step(dt); }
    void PointerMessages() override;
    void ObjectDestroyed(Object* object) override;

    // ---- used by the components ----
    void AddBody(Rigidbody2D* rb);
    void RemoveBody(Rigidbody2D* rb);
    void AddCollider(Collider2D* c);
    void RemoveCollider(Collider2D* c);
    void Commanded(Rigidbody2D* rb) { commanded_.push_back(rb); }
    void AttachmentsChanged() { attachDirty_ = true; }
    void Queue(Collider2D& c);
    // The body whose pose from Box2D is being written into its object, during the write-back.
    const Rigidbody2D* WritingBack() const { return writingBack_; }
    bool Stepping() const { return stepping_; }
    static int Depth(const Object& o);

private:
    World& owner_;
    std::unique_ptr<b2World> world_;
    ContactTracker contacts_;
    std::array<uint32_t, 32> layerMasks_{};
    std::vector<Rigidbody2D*> bodies_;   // deepest first, so a carried body's pose is written before its carrier's
    std::vector<Collider2D*> colliders_;
    std::vector<Collider2D*> dirty_;    // waiting for the next sync that can see their layers
    std::vector<Collider2D*> syncList_; // the list a sync is working through
    const Rigidbody2D* writingBack_ = nullptr;
    uint64_t nextOrder_ = 1;
    uint64_t lookedAt_ = 0;
    std::vector<Rigidbody2D*> commanded_;
    std::function<Vec2(Vec2)> screenToWorld_;
    Ref<Object> pressed_;
    uint32_t nextSerial_ = 1;
    bool attachDirty_ = false;
    bool orderDirty_ = false;
    bool stepping_ = false;
    bool syncing_ = false;

    void SyncCollider(Collider2D& c);
    Rigidbody2D* NearestBody(Object& o) const;
    void WriteBack();
    void RefilterAll();
    void CollectOverlaps(const b2Shape& probe, const b2Transform& xf, uint32_t mask, std::vector<Collider2D*>& out);
};

// The world's physics, made on first use (with the World, or by the first physics component).
PhysicsWorld& EnsurePhysics(World& world);

} // namespace zv
