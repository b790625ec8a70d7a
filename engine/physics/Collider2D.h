#pragma once
// The base of every 2D collider. A collider puts its shape on the nearest enabled Rigidbody2D on its
// object or an ancestor, or, when there is none, on a static body of its own. Box2D is brought up to
// date lazily, before each physics step and each query: a moved, scaled or re-parented object, a
// changed field or a trigger switched at run time are all picked up then, so game code may change
// them anywhere, contact calls included. Disabling the collider (or deactivating its object) takes
// its shape out at once. The fields that reach Box2D are Watched, and the collider watches its
// object: a write or a move puts it on the physics world's list for the next sync, and a collider
// nothing touched is not looked at.
#include "engine/core/Fields.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/ShapeGeometry.h"

#include <vector>

class b2Body;
class b2Fixture;

namespace zv {

class PhysicsWorld;
class ContactTracker;

class Collider2D : public Component, private ObjectWatcher {
public:
    ~Collider2D() override;

    Watched<bool, Collider2D> isTrigger{this, false};
    Watched<Vec2, Collider2D> offset{this, {}}; // in the object's local frame
    Watched<float, Collider2D> density{this, 1};
    Watched<float, Collider2D> friction{this, 0.4f};
    Watched<float, Collider2D> bounciness{this, 0};

    void SetTrigger(bool trigger) { isTrigger = trigger; }
    bool IsTrigger() const { return isTrigger; }

    // World axis-aligned box of the shape as set (no collision skin), from the current transform.
    Bounds2D Bounds() const;
    Vec2 ClosestPointOnBounds(Vec2 p) const { return Bounds().ClosestPoint(p); }
    // Whether the built shape contains a world point (edges contain none).
    bool OverlapPoint(Vec2 p);

    Rigidbody2D* AttachedRigidbody() const { return attached_; }
    // Shapes Box2D has for this collider now (0 when it is disabled or degenerate).
    int ShapeCount() const { return int(fixtures_.size()); }
    const std::vector<b2Fixture*>& Fixtures() const { return fixtures_; }
    uint32_t Serial() const { return serial_; }

    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

    template <class B>
    static void Reflect(B& t) {
        t.Field("isTrigger", &Collider2D::isTrigger)
            .Field("offset", &Collider2D::offset)
            .Field("density", &Collider2D::density)
            .Field("friction", &Collider2D::friction)
            .Field("bounciness", &Collider2D::bounciness)
            .Method("SetTrigger", &Collider2D::SetTrigger);
    }

protected:
    // The shape in the object's local frame, offset included.
    virtual void LocalPieces(std::vector<ShapePiece>& out) const = 0;
    // The shape through toBody (local frame -> body frame or world). The edge collider overrides
    // this to drop points that come out too close together.
    virtual void MappedPieces(const Affine2& toBody, std::vector<ShapePiece>& out) const;
    // Whether the subclass's own settings differ from the ones last built, and remembering them.
    virtual bool ShapeChanged() const = 0;
    virtual void RememberShape() = 0;
    // Where the bounds sit when there is no shape at all (a point in the local frame).
    virtual Vec2 LocalAnchor() const { return offset; }

    static float RadiusScale(const Affine2& m);

private:
    friend class PhysicsWorld;
    friend class ContactTracker;
    friend class Rigidbody2D;
    template <class, class>
    friend class Watched;

    // A field was written / the object moved or changed layer: look again at the next sync.
    void FieldWritten();
    void ObjectChanged(Object& object) override;

    PhysicsWorld* physics_ = nullptr;
    b2Body* body_ = nullptr;      // the body the fixtures are on
    b2Body* ownBody_ = nullptr;   // a static body of our own when no Rigidbody2D carries us
    Rigidbody2D* attached_ = nullptr;
    std::vector<b2Fixture*> fixtures_;
    std::vector<ShapePiece> builtPieces_; // the piece behind each fixture, same order
    Affine2 toBody_{};
    uint64_t seenVersion_ = 0;
    uint32_t serial_ = 0;
    int layer_ = 0;
    uint64_t order_ = 0;  // the physics world's registration order, which the sync keeps
    bool queued_ = false; // on the physics world's list for the next sync
    bool needAttach_ = true;
    bool built_ = false;
    bool builtTrigger_ = false;
    Vec2 builtOffset_{};
    float builtDensity_ = 1, builtFriction_ = 0.4f, builtBounciness_ = 0;

    bool SettingsChanged() const;
    // Destroys the fixtures; `keepContacts` asks the contact tracker to hold ongoing contacts over
    // a rebuild of the same shape on the same body instead of ending them.
    void ClearFixtures(bool keepContacts);
    void BuildFixtures(const Affine2& toBody);
    // Only the shape changed (same settings, same place on the body): keeps the fixtures of the
    // leading pieces that are still the same and rebuilds the rest. The arm changes at its end
    // nearly every step, so most of its segments stay.
    void UpdateShape(const Affine2& toBody);
    bool OnlyShapeChanged() const;
    bool MakeFixture(const ShapePiece& piece);
    void Detach(); // fixtures and own body gone; attach again at the next sync
};

} // namespace zv
