// PhysicsWorld's ray casts and overlap tests.
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

#include <box2d/box2d.h>
#include <box2d/b2_distance.h>

#include <algorithm>
#include <limits>

namespace zv {

namespace {

// The owning collider sits in the fixture's user data. It may be null, so each query callback
// tests the result before using it.
Collider2D* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Longer rays are cut here: Box2D's tree works in floats.
constexpr float kMaxRayLength = 1e6f;

// A collider built from several fixtures is pushed once per fixture hit: three pieces over one
// point give three entries. Sorting by serial puts the equal pointers side by side, which
// std::unique needs, and makes the result independent of the tree's visiting order.
void SortUnique(std::vector<Collider2D*>& v) {
    std::sort(v.begin(), v.end(), [](const Collider2D* a, const Collider2D* b) { return a->Serial() < b->Serial(); });
    v.erase(std::unique(v.begin(), v.end()), v.end());
}

} // namespace

// Finds the nearest hit, or nullopt when nothing is met or the input cannot form a ray. The
// direction need not be normalized: (0, 5) with length 4 casts 4 units up, and a hit at fraction
// 0.5 gets distance 2.
std::optional<RaycastHit2D> PhysicsWorld::Raycast(Vec2 origin, Vec2 direction, float length, uint32_t layerMask) {
    // Box2D's tree asserts on a zero-length ray; the hand sits on its previous point often enough.
    float dl = direction.Length();
    // Written as a negated comparison so that a NaN length is refused along with zero and negative
    // ones. An infinite length passes and is cut below.
    if (!Finite(origin) || !Finite(direction) || !(length > 1e-6f) || dl < 1e-9f) return std::nullopt;
    // Only queued colliders on the masked layers, now or as last built, are brought up to date
    // here; the others stay queued. Inside a Box2D step this returns at once.
    SyncTransforms(layerMask);
    Vec2 d = direction / dl;
    length = std::min(length, kMaxRayLength);

    if (raysHitStartInside) {
        // The list is in serial order, so among several colliders around the origin the lowest
        // serial wins. The hit has fraction and distance 0 and a normal pointing back along the
        // ray.
        for (Collider2D* c : OverlapPoint(origin, layerMask))
            if (raysHitTriggers || !c->builtTrigger_)
                return RaycastHit2D{origin, -d, 0, 0, c, c->GetObject(), c->attached_};
    }

    // Box2D's own world ray cast tests every shape the ray's box meets before anyone may say no;
    // here the layer and the trigger flag are asked first, so the hand's ray along its own arm
    // never tests the arm's edges. Hits are worked out as Box2D's world ray cast does.
    struct Callback {
        const b2BroadPhase* broadPhase;
        uint32_t mask;
        bool triggers;
        b2Vec2 start;
        std::optional<RaycastHit2D> best;
        // The return value steers the tree: -1 ignores this proxy and leaves the ray as it is, a
        // positive value cuts the ray to that fraction, and 0 ends the cast.
        float RayCastCallback(const b2RayCastInput& input, int32 proxyId) {
            auto* proxy = static_cast<b2FixtureProxy*>(broadPhase->GetUserData(proxyId));
            b2Fixture* f = proxy->fixture;
            Collider2D* c = ColliderOf(f);
            if (!c || !(mask & LayerBit(c->GetObject()->layer))) return -1;
            if (f->IsSensor() && !triggers) return -1;
            b2RayCastOutput out;
            // A miss hands back the current limit, so the ray keeps the length earlier hits left
            // it.
            if (!f->RayCast(&out, input, proxy->childIndex)) return input.maxFraction;
            float fraction = out.fraction;
            b2Vec2 p = (1.0f - fraction) * input.p1 + fraction * input.p2;
            // A ray starting inside a compound shape meets its inner seams; Box2D already skips a
            // single shape that contains the start.
            if (c->Fixtures().size() > 1)
                for (b2Fixture* g : c->Fixtures())
                    if (g->TestPoint(start)) return -1;
            if (!best || fraction < best->fraction) {
                best = RaycastHit2D{{p.x, p.y}, {out.normal.x, out.normal.y}, fraction, 0, c, c->GetObject(), c->AttachedRigidbody()};
            }
            // Cuts the ray here, so shapes wholly beyond this hit need no further tests.
            return fraction;
        }
    } cb;
    cb.broadPhase = &world_->GetContactManager().m_broadPhase;
    cb.mask = layerMask;
    cb.triggers = raysHitTriggers;
    cb.start = {origin.x, origin.y};
    Vec2 end = origin + d * length;
    b2RayCastInput input;
    input.p1 = cb.start;
    input.p2 = {end.x, end.y};
    input.maxFraction = 1.0f;
    cb.broadPhase->RayCast(&cb, input);
    // The callback knows only fractions, so the distance is filled in here, from the length after
    // the cut to kMaxRayLength.
    if (cb.best) cb.best->distance = cb.best->fraction * length;
    return cb.best;
}

// Triggers are included; callers that don't want them filter the list. Box2D's TestPoint is false
// for edge shapes, so an edge collider is never found by a point.
std::vector<Collider2D*> PhysicsWorld::OverlapPoint(Vec2 p, uint32_t layerMask) {
    std::vector<Collider2D*> out;
    if (!Finite(p)) return out;
    SyncTransforms(layerMask);
    struct Callback : b2QueryCallback {
        b2Vec2 p;
        uint32_t mask;
        std::vector<Collider2D*>* out;
        bool ReportFixture(b2Fixture* f) override {
            Collider2D* c = ColliderOf(f);
            if (c && (mask & LayerBit(c->GetObject()->layer)) && f->TestPoint(p)) out->push_back(c);
            return true;
        }
    } cb;
    cb.p = {p.x, p.y};
    cb.mask = layerMask;
    cb.out = &out;
    // The small box only gathers candidates from the tree; TestPoint above decides with the exact
    // point.
    constexpr float e = 1e-4f;
    b2AABB box;
    box.lowerBound = {p.x - e, p.y - e};
    box.upperBound = {p.x + e, p.y + e};
    world_->QueryAABB(&cb, box);
    SortUnique(out);
    return out;
}

// Shared by the circle and box queries: the probe's bounding box picks candidates, then
// b2TestOverlap compares the real shapes. Only child 0 of the probe is used, so it must be a
// single-child shape.
void PhysicsWorld::CollectOverlaps(const b2Shape& probe, const b2Transform& xf, uint32_t mask,
                                   std::vector<Collider2D*>& out) {
    SyncTransforms(mask);
    struct Callback : b2QueryCallback {
        const b2Shape* probe;
        b2Transform xf;
        uint32_t mask;
        std::vector<Collider2D*>* out;
        bool ReportFixture(b2Fixture* f) override {
            Collider2D* c = ColliderOf(f);
            if (!c || !(mask & LayerBit(c->GetObject()->layer))) return true;
            const b2Shape* s = f->GetShape();
            for (int32 i = 0; i < s->GetChildCount(); ++i)
                if (b2TestOverlap(probe, 0, s, i, xf, f->GetBody()->GetTransform())) {
                    out->push_back(c);
                    // One touching child is enough for this fixture; repeats from the collider's
                    // other fixtures go in SortUnique.
                    break;
                }
            return true;
        }
    } cb;
    cb.probe = &probe;
    cb.xf = xf;
    cb.mask = mask;
    cb.out = &out;
    b2AABB box;
    probe.ComputeAABB(&box, xf, 0);
    world_->QueryAABB(&cb, box);
    SortUnique(out);
}

std::vector<Collider2D*> PhysicsWorld::OverlapCircle(Vec2 center, float radius, uint32_t layerMask) {
    if (!Finite(center) || !std::isfinite(radius)) return {};
    // Too small for a shape, so it becomes a point test, which also means edge colliders are no
    // longer found. A negative radius counts by its size.
    if (std::fabs(radius) < ShapeGeometry::kMinLength) return OverlapPoint(center, layerMask);
    b2CircleShape s;
    s.m_radius = std::fabs(radius);
    std::vector<Collider2D*> out;
    b2Transform xf;
    xf.Set({center.x, center.y}, 0);
    CollectOverlaps(s, xf, layerMask, out);
    return out;
}

// Takes full side lengths, of either sign, while SetAsBox wants halves: size (-2, 1) gives hx 1
// and hy 0.5.
std::vector<Collider2D*> PhysicsWorld::OverlapBox(Vec2 center, Vec2 size, float angleDegrees, uint32_t layerMask) {
    if (!Finite(center) || !Finite(size) || !std::isfinite(angleDegrees)) return {};
    float hx = std::fabs(size.x) * 0.5f, hy = std::fabs(size.y) * 0.5f;
    // Only a box tiny on both axes becomes a point. Size (2, 0) keeps hx 1 and has hy raised to
    // kMinLength.
    if (std::max(hx, hy) < ShapeGeometry::kMinLength) return OverlapPoint(center, layerMask);
    // A flat box is still a box to Box2D, just a thin one.
    hx = std::max(hx, ShapeGeometry::kMinLength);
    hy = std::max(hy, ShapeGeometry::kMinLength);
    b2PolygonShape s;
    s.SetAsBox(hx, hy);
    std::vector<Collider2D*> out;
    b2Transform xf;
    xf.Set({center.x, center.y}, angleDegrees * kDeg2Rad);
    CollectOverlaps(s, xf, layerMask, out);
    return out;
}

// Tests the collider's built fixtures against the rest and gives one meeting point per collider
// found. With no fixtures the result is empty.
std::vector<ColliderOverlap2D> PhysicsWorld::OverlapCollider(const Collider2D& collider, uint32_t layerMask) {
    // Syncs every layer, not just the mask, because the collider itself may be on a layer the mask
    // leaves out.
    SyncTransforms();
    std::vector<ColliderOverlap2D> out;
    struct Callback : b2QueryCallback {
        const Collider2D* self;
        b2Fixture* probe;
        int32 probeChild;
        uint32_t mask;
        std::vector<ColliderOverlap2D>* out;
        bool ReportFixture(b2Fixture* f) override {
            Collider2D* c = ColliderOf(f);
            if (!c || c == self || !(mask & LayerBit(c->GetObject()->layer))) return true;
            // Already found through another fixture or child: the first meeting point stands, and
            // the list needs no duplicate removal later.
            if (std::any_of(out->begin(), out->end(), [&](const ColliderOverlap2D& o) { return o.collider == c; }))
                return true;
            const b2Shape* s = f->GetShape();
            const b2Transform& xa = probe->GetBody()->GetTransform();
            const b2Transform& xb = f->GetBody()->GetTransform();
            for (int32 i = 0; i < s->GetChildCount(); ++i) {
                b2DistanceInput in;
                in.proxyA.Set(probe->GetShape(), probeChild);
                in.proxyB.Set(s, i);
                in.transformA = xa;
                in.transformB = xb;
                in.useRadii = true;
                b2SimplexCache cache;
                // b2Distance reads the cache as a starting guess, so a zero count is needed to
                // make it start afresh.
                cache.count = 0;
                b2DistanceOutput d;
                b2Distance(&d, &cache, &in);
                // Box2D's own overlap test (b2TestOverlap), keeping the point where they meet.
                if (d.distance < 10.0f * b2_epsilon) {
                    out->push_back({c, {0.5f * (d.pointA.x + d.pointB.x), 0.5f * (d.pointA.y + d.pointB.y)}});
                    break;
                }
            }
            return true;
        }
    } cb;
    cb.self = &collider;
    cb.mask = layerMask;
    cb.out = &out;
    // Each child of each fixture gets its own query box, so a long compound collider doesn't draw
    // in everything within its overall bounds.
    for (b2Fixture* probe : collider.Fixtures()) {
        cb.probe = probe;
        for (int32 child = 0; child < probe->GetShape()->GetChildCount(); ++child) {
            cb.probeChild = child;
            b2AABB box;
            probe->GetShape()->ComputeAABB(&box, probe->GetBody()->GetTransform(), child);
            world_->QueryAABB(&cb, box);
        }
    }
    std::sort(out.begin(), out.end(),
              [](const ColliderOverlap2D& a, const ColliderOverlap2D& b) { return a.collider->Serial() < b.collider->Serial(); });
    return out;
}

// The lowest z wins. With z values 2, 0, 0 in serial order the second collider is returned, since
// an equal z does not replace it.
Collider2D* PhysicsWorld::ColliderAtPoint(Vec2 world, uint32_t layerMask) {
    Collider2D* best = nullptr;
    float bestZ = std::numeric_limits<float>::infinity();
    for (Collider2D* c : OverlapPoint(world, layerMask)) {
        // Uses the trigger flag as last built, which matches the fixtures just tested.
        if (c->builtTrigger_ && !raysHitTriggers) continue;
        float z = c->GetObject()->Position().z;
        if (z < bestZ) { // creation order breaks ties: the list is sorted by it
            bestZ = z;
            best = c;
        }
    }
    return best;
}

// Null when nothing lies under the pointer; PointerMessages then records no press.
Collider2D* PhysicsWorld::PointerProbe(Vec2 screen, uint32_t layerMask) {
    return ColliderAtPoint(ScreenToWorld(screen), layerMask);
}

} // namespace zv
