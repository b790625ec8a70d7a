/*
 * Keeps a collider's Box2D fixtures in step with its fields and its object. Enabling registers it
 * with the physics world, and writes and moves only queue it there. When shapes are built, the
 * subclass's local pieces are mapped into the body's frame, each usable piece becomes a fixture,
 * and the values used are remembered to detect later changes. Fixtures and their pieces are kept
 * as parallel lists, which lets a changed shape be rebuilt in part.
 */
#include "engine/physics/Collider2D.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <limits>

namespace zv {

namespace {
// Scratch space: shapes are rebuilt often (the arm's edge every moved step), so avoid allocating.
std::vector<ShapePiece>& MappedScratch() {
    // Separate from the local buffer because MappedPieces reads that one while filling this one.
    // Bounds, BuildFixtures and UpdateShape all share this buffer, so none may run while another
    // is still looping over it.
    thread_local std::vector<ShapePiece> v;
    return v;
}
std::vector<ShapePiece>& LocalScratch() {
    thread_local std::vector<ShapePiece> v;
    return v;
}
} // namespace

Collider2D::~Collider2D() {
    // Leaves no pointer to this collider with the physics world when it was still registered.
    if (physics_) physics_->RemoveCollider(this);
}

void Collider2D::OnEnabled() {
    if (World::HasCurrent()) EnsurePhysics(World::Current()).AddCollider(this);
}

void Collider2D::OnDisabled() {
    if (physics_) physics_->RemoveCollider(this);
}

void Collider2D::OnDestroyed() {
    if (physics_) physics_->RemoveCollider(this);
}

void Collider2D::FieldWritten() {
    if (physics_) physics_->Queue(*this);
}

void Collider2D::ObjectChanged(Object& o) {
    if (!physics_) return;
    // The pose Box2D just gave the body this collider rides on, on the body's own object: the
    // shapes are already where the object now is. (In step before the write: in step after it.)
    if (attached_ && attached_ == physics_->WritingBack() && &attached_->Obj() == &o &&
        seenVersion_ + 1 == o.TransformVersion()) {
        // If version 7 was seen and it is now 8, the write-back is the only change and is taken as
        // seen. If 6 was seen, an earlier move is still pending and the collider is queued.
        seenVersion_ = o.TransformVersion();
        return;
    }
    physics_->Queue(*this);
}

float Collider2D::RadiusScale(const Affine2& m) {
    // A circle cannot become an ellipse, so the larger stretch wins: a 3, b 4, c 0, d 1 gives
    // lengths 5 and 1, and the radius grows 5 times.
    return std::max(std::sqrt(m.a * m.a + m.b * m.b), std::sqrt(m.c * m.c + m.d * m.d));
}

void Collider2D::MappedPieces(const Affine2& toBody, std::vector<ShapePiece>& out) const {
    auto& local = LocalScratch();
    local.clear();
    LocalPieces(local);
    float rs = RadiusScale(toBody);
    // Adds to out without clearing it; callers clear it first.
    for (const ShapePiece& p : local) out.push_back(p.Transformed(toBody, rs));
}

Bounds2D Collider2D::Bounds() const {
    const Affine2& w = GetObject()->WorldMatrix();
    auto& pieces = MappedScratch();
    pieces.clear();
    MappedPieces(w, pieces);
    if (pieces.empty()) {
        Vec2 c = w.Apply(LocalAnchor());
        return {c, c};
    }
    constexpr float inf = std::numeric_limits<float>::infinity();
    // Starts inside out, so the first piece sets both corners.
    Vec2 lo{inf, inf}, hi{-inf, -inf};
    for (const ShapePiece& p : pieces) p.Extend(lo, hi);
    return {lo, hi};
}

bool Collider2D::OverlapPoint(Vec2 p) {
    if (!physics_) return false;
    // Applies pending moves and field writes first, or the test would use the old fixtures.
    physics_->SyncTransforms();
    for (b2Fixture* f : fixtures_)
        if (f->TestPoint({p.x, p.y})) return true;
    return false;
}

bool Collider2D::SettingsChanged() const {
    // A collider not yet built, or detached since, always counts as changed.
    return !built_ || isTrigger.Get() != builtTrigger_ || !(offset.Get() == builtOffset_) ||
           density.Get() != builtDensity_ || friction.Get() != builtFriction_ ||
           bounciness.Get() != builtBounciness_ || ShapeChanged();
}

void Collider2D::ClearFixtures(bool keepContacts) {
    if (!physics_) return;
    ContactTracker& contacts = physics_->Contacts();
    if (!fixtures_.empty()) {
        // Box2D reports EndContact from inside DestroyFixture, so the mode must be set before the
        // loop and put back after it; otherwise later, unrelated endings would be held as well.
        contacts.SetRemoval(keepContacts ? ContactTracker::Removal::kHold : ContactTracker::Removal::kEnd);
        for (b2Fixture* f : fixtures_) body_->DestroyFixture(f);
        contacts.SetRemoval(ContactTracker::Removal::kEnd);
        fixtures_.clear();
        builtPieces_.clear();
        if (attached_) attached_->massDirty_ = true;
    }
    // Runs even with no fixtures left, since pairs held by an earlier rebuild may still be
    // waiting.
    if (!keepContacts) contacts.EndHeldPairsOf(this);
}

bool Collider2D::MakeFixture(const ShapePiece& p) {
    b2FixtureDef fd;
    fd.density = std::max(0.0f, density.Get());
    fd.friction = std::max(0.0f, friction.Get());
    fd.restitution = std::max(0.0f, bounciness.Get());
    fd.isSensor = isTrigger;
    // The contact tracker finds the collider again through this pointer.
    fd.userData.pointer = reinterpret_cast<uintptr_t>(this);
    b2PolygonShape poly;
    b2CircleShape circle;
    b2EdgeShape edge;
    bool ok = false;
    switch (p.kind) {
    case ShapePiece::Kind::Polygon: ok = ShapeGeometry::MakePolygon(p, poly), fd.shape = &poly; break;
    case ShapePiece::Kind::Circle: ok = ShapeGeometry::MakeCircle(p, circle), fd.shape = &circle; break;
    case ShapePiece::Kind::Edge: ok = ShapeGeometry::MakeEdge(p, edge), fd.shape = &edge; break;
    }
    // A refused piece adds to neither list, so fixtures_ and builtPieces_ keep the same length and
    // order.
    if (!ok) return false;
    // CreateFixture copies the shape, so the local shape objects may go out of scope.
    fixtures_.push_back(body_->CreateFixture(&fd));
    builtPieces_.push_back(p);
    return true;
}

// Only adds fixtures, so earlier ones must have been cleared first.
void Collider2D::BuildFixtures(const Affine2& toBody) {
    auto& pieces = MappedScratch();
    pieces.clear();
    MappedPieces(toBody, pieces);
    for (const ShapePiece& p : pieces) MakeFixture(p);
    toBody_ = toBody;
    // Set even when every piece was refused, so a degenerate shape counts as built until something
    // changes.
    built_ = true;
    builtTrigger_ = isTrigger;
    builtOffset_ = offset;
    builtDensity_ = density;
    builtFriction_ = friction;
    builtBounciness_ = bounciness;
    RememberShape();
    if (attached_) attached_->massDirty_ = true;
}

// Tells only that the other settings still match the last build; it does not test the shape itself
// or the place on the body.
bool Collider2D::OnlyShapeChanged() const {
    return built_ && isTrigger.Get() == builtTrigger_ && offset.Get() == builtOffset_ &&
           density.Get() == builtDensity_ && friction.Get() == builtFriction_ &&
           bounciness.Get() == builtBounciness_;
}

namespace {
bool SamePiece(const ShapePiece& a, const ShapePiece& b) {
    // Exact comparison is intended: any difference, however small, means a new fixture.
    if (a.kind != b.kind || a.count != b.count || a.radius != b.radius) return false;
    for (int i = 0; i < a.count; ++i)
        if (!(a.v[size_t(i)] == b.v[size_t(i)])) return false;
    return true;
}
} // namespace

void Collider2D::UpdateShape(const Affine2& toBody) {
    auto& pieces = MappedScratch();
    pieces.clear();
    MappedPieces(toBody, pieces);
    // The leading fixtures that still match stay; compare against the built pieces in order,
    // skipping new pieces Box2D would refuse just as BuildFixtures does.
    size_t keep = 0, next = 0;
    // With A, B, C, D built and A, B, E wanted, this stops at 2: D and then C are destroyed, and E
    // is made.
    while (keep < builtPieces_.size() && next < pieces.size() && SamePiece(builtPieces_[keep], pieces[next])) {
        ++keep;
        ++next;
    }
    if (keep < fixtures_.size()) {
        ContactTracker& contacts = physics_->Contacts();
        // Holding keeps an ongoing touch from ending just because its fixture is replaced.
        contacts.SetRemoval(ContactTracker::Removal::kHold);
        // Newest first: Box2D keeps its fixture list newest first, so this is the cheap end.
        for (size_t i = fixtures_.size(); i-- > keep;) body_->DestroyFixture(fixtures_[i]);
        contacts.SetRemoval(ContactTracker::Removal::kEnd);
        fixtures_.resize(keep);
        builtPieces_.resize(keep);
    }
    for (size_t i = next; i < pieces.size(); ++i) MakeFixture(pieces[i]);
    toBody_ = toBody;
    RememberShape();
    if (attached_) attached_->massDirty_ = true;
}

void Collider2D::Detach() {
    // Must come first, while body_ and attached_ are still set: destroying the body first would
    // free the fixtures that fixtures_ still points to.
    ClearFixtures(false);
    if (ownBody_ && physics_) physics_->Box2D().DestroyBody(ownBody_);
    ownBody_ = nullptr;
    if (attached_) {
        std::erase(attached_->colliders_, this);
        attached_->massDirty_ = true;
        attached_ = nullptr;
    }
    body_ = nullptr;
    needAttach_ = true;
    built_ = false;
}

} // namespace zv
