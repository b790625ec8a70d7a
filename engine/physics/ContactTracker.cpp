/*
 * Turns Box2D's contacts between fixtures into begin, stay and end calls between colliders. The
 * Box2D callbacks keep one pair per two colliders, holding every fixture contact between them.
 * CollectStepEvents queues a begin or stay for each touching pair, and ends are queued as pairs
 * break up. Flush then makes the calls outside the callbacks, where Box2D's world is locked, so
 * game code may change or destroy colliders. Life tokens, pair lookups and the list of destroyed
 * objects keep it from using what an earlier call removed.
 */
#include "engine/physics/ContactTracker.h"

#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

#include <algorithm>

namespace zv {

namespace {

// Reads back the pointer that Collider2D::MakeFixture stored.
Collider2D* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

// The object carrying a collider's body, when it is not the collider's own object.
Object* BodyObjectOf(const Collider2D* c) {
    Rigidbody2D* rb = c->AttachedRigidbody();
    Object* o = rb ? rb->GetObject() : nullptr;
    return o == c->GetObject() ? nullptr : o;
}

// Past this many calls in one flush something is feeding itself; stop rather than hang.
constexpr size_t kMaxCallsPerFlush = 1u << 20;

} // namespace

uint64_t ContactTracker::Key(const Collider2D* a, const Collider2D* b) {
    uint64_t sa = a->Serial(), sb = b->Serial();
    // The order of the two does not matter: serials 7 and 3 give 3 in the high half and 7 in the
    // low half either way.
    if (sa > sb) std::swap(sa, sb);
    return sa << 32 | sb;
}

void ContactTracker::BeginContact(b2Contact* contact) {
    Collider2D* a = ColliderOf(contact->GetFixtureA());
    Collider2D* b = ColliderOf(contact->GetFixtureB());
    if (!a || !b || a == b) return;
    // Colliders made of several fixtures, such as a capsule, can touch through more than one
    // contact, and all of them join the same pair. A pair held over a rebuild is found here too
    // and keeps begun, so it goes on with stay calls rather than a second begin.
    auto [it, inserted] = pairs_.try_emplace(Key(a, b));
    Pair& p = it->second;
    if (inserted) {
        if (a->Serial() > b->Serial()) std::swap(a, b);
        p.a = a;
        p.b = b;
        p.trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
    }
    p.contacts.push_back(contact);
}

void ContactTracker::EndContact(b2Contact* contact) {
    Collider2D* a = ColliderOf(contact->GetFixtureA());
    Collider2D* b = ColliderOf(contact->GetFixtureB());
    if (!a || !b || a == b) return;
    auto it = pairs_.find(Key(a, b));
    if (it == pairs_.end()) return;
    Pair& p = it->second;
    std::erase(p.contacts, contact);
    // The colliders still touch through another pair of fixtures.
    if (!p.contacts.empty()) return;
    // A touch that came and went before it was collected had no begin call, so it gets no end call
    // and is simply dropped.
    if (p.begun) {
        if (removal_ == Removal::kHold) {
            // Stays in the map without contacts until it touches again, or until CollectStepEvents
            // or EndHeldPairsOf ends it.
            p.held = true;
            return;
        }
        QueueEnd(p);
    }
    pairs_.erase(it);
}

bool ContactTracker::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
    Collider2D* a = ColliderOf(fa);
    Collider2D* b = ColliderOf(fb);
    // A fixture without a collider is not filtered by layer.
    if (!a || !b) return true;
    return physics_.LayersCollide(a->layer_, b->layer_);
}

// Copies all that delivery needs, because the callers erase the pair straight after. The life
// tokens show later whether the raw pointers may still be used.
void ContactTracker::QueueEnd(const Pair& p) {
    Event e;
    e.kind = Kind::End;
    e.trigger = p.trigger;
    e.key = Key(p.a, p.b);
    e.a = p.a;
    e.b = p.b;
    e.lifeA = p.a->LifeToken();
    e.lifeB = p.b->LifeToken();
    if ((e.bodyA = BodyObjectOf(p.a))) e.lifeBodyA = e.bodyA->LifeToken();
    if ((e.bodyB = BodyObjectOf(p.b))) e.lifeBodyB = e.bodyB->LifeToken();
    events_.push_back(std::move(e));
}

void ContactTracker::CollectStepEvents() {
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        Pair& p = it->second;
        if (p.contacts.empty()) { // held over a rebuild and not touching again
            if (p.begun) QueueEnd(p);
            it = pairs_.erase(it);
            continue;
        }
        p.held = false;
        Event e;
        // The first collection of a pair gives a begin and each later one a stay; begun is set
        // only after this choice.
        e.kind = p.begun ? Kind::Stay : Kind::Begin;
        e.trigger = p.trigger;
        // Only the key is stored, so delivery looks up the pair as it is by then.
        e.key = it->first;
        events_.push_back(std::move(e));
        p.begun = true;
        ++it;
    }
}

void ContactTracker::EndHeldPairsOf(const Collider2D* c) {
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        Pair& p = it->second;
        if ((p.a == c || p.b == c) && p.contacts.empty()) {
            if (p.begun) QueueEnd(p);
            it = pairs_.erase(it);
        } else {
            ++it;
        }
    }
}

void ContactTracker::Flush() {
    // A Flush called from inside a contact call returns here, and the outer loop delivers whatever
    // was added.
    if (dispatching_ || events_.empty()) return;
    dispatching_ = true;
    // Calls may queue more (ends of colliders they disable); those are made in this same loop.
    for (size_t i = 0; i < events_.size(); ++i) {
        // At most 1,048,576 events are delivered, and the clear below drops the others.
        if (i == kMaxCallsPerFlush) {
            Log::Error("physics: contact calls keep queueing more; the rest are dropped");
            break;
        }
        // Moved out because a call may queue more events, and growing the vector would invalidate
        // a reference into it.
        Event e = std::move(events_[i]);
        Deliver(e);
    }
    events_.clear();
    destroyed_.clear();
    dispatching_ = false;
}

void ContactTracker::ObjectDestroyed(Object* o) {
    // Recorded only during delivery, as the list serves just the calls of the current flush.
    if (dispatching_) destroyed_.push_back(o);
}

bool ContactTracker::Gone(const Object* o) const {
    // Compares addresses only, so it works for an object that no longer exists.
    return std::find(destroyed_.begin(), destroyed_.end(), o) != destroyed_.end();
}

void ContactTracker::Deliver(const Event& e) {
    if (e.kind == Kind::End) {
        // A partner destroyed outright inside a call has nothing left to report about.
        auto alive = [](const std::shared_ptr<Life>& l) { return l && l->alive; };
        // The tokens are tested before e.a and e.b are followed; the order matters, as either
        // collider may already be freed.
        if (!alive(e.lifeA) || !alive(e.lifeB) || Gone(e.a->GetObject()) || Gone(e.b->GetObject())) return;
        Object* bodyA = alive(e.lifeBodyA) ? e.bodyA : nullptr;
        Object* bodyB = alive(e.lifeBodyB) ? e.bodyB : nullptr;
        DeliverSide(e.kind, e.trigger, e.a, e.b, bodyA, nullptr);
        // The first side's calls may have destroyed either collider, so everything is tested
        // again.
        if (!alive(e.lifeA) || !alive(e.lifeB) || Gone(e.a->GetObject()) || Gone(e.b->GetObject())) return;
        DeliverSide(e.kind, e.trigger, e.b, e.a, bodyB, nullptr);
        return;
    }
    auto it = pairs_.find(e.key);
    if (it == pairs_.end()) return; // ended by an earlier call
    DeliverSide(e.kind, e.trigger, it->second.a, it->second.b, BodyObjectOf(it->second.a), &it->second);
    // Looked up afresh because the first side's calls may have erased the pair, leaving the old
    // iterator invalid.
    it = pairs_.find(e.key);
    if (it == pairs_.end()) return;
    DeliverSide(e.kind, e.trigger, it->second.b, it->second.a, BodyObjectOf(it->second.b), &it->second);
}

void ContactTracker::DeliverSide(Kind kind, bool trigger, Collider2D* own, Collider2D* other, Object* bodyObject,
                                 const Pair* pair) {
    Object* o = own->GetObject();
    if (!own->Enabled() || !o->ActiveInHierarchy()) return;

    // One Contact is reused for every delivery, so a receiver must copy what it wants to keep
    // after the call.
    contact_.collider = other;
    contact_.other = other->GetObject();
    contact_.ownCollider = own;
    contact_.points.clear();
    contact_.normal = {};
    // Triggers have no contact points, and an end has no pair to read, so both report empty points
    // and a zero normal.
    if (pair && !trigger) {
        // World points of every touching shape contact; the normal of the first, pointing from the
        // other collider towards this one.
        for (b2Contact* c : pair->contacts) {
            int n = c->GetManifold()->pointCount;
            if (n == 0) continue;
            b2WorldManifold wm;
            c->GetWorldManifold(&wm);
            if (contact_.points.empty()) {
                Vec2 normal{wm.normal.x, wm.normal.y}; // from fixture A to fixture B
                // If this collider is fixture A, Box2D's normal points away from it and has to be
                // turned round.
                contact_.normal = ColliderOf(c->GetFixtureA()) == own ? -normal : normal;
            }
            for (int i = 0; i < n; ++i) contact_.points.push_back({wm.points[i].x, wm.points[i].y});
        }
    }

    World& world = physics_.GetWorld();
    Object* other0 = contact_.other;
    // The collider's own object hears first, then the object carrying the body if that is a
    // different one.
    for (Object* target : {o, bodyObject}) {
        if (!target || !target->ActiveInHierarchy() || Gone(target)) continue;
        // Goes by index and reads the size each time, because a call may add components and move
        // the array.
        for (size_t i = 0; i < target->Components().size(); ++i) {
            Component* c = target->Components()[i].get();
            if (!c->IsActiveAndEnabled()) continue;
            const Contact& ct = contact_;
            switch (kind) {
            case Kind::Begin:
                if (trigger) world.Guard(c, "OnTriggerBegin", [&] { c->OnTriggerBegin(ct); });
                else world.Guard(c, "OnCollisionBegin", [&] { c->OnCollisionBegin(ct); });
                break;
            case Kind::Stay:
                if (trigger) world.Guard(c, "OnTriggerStay", [&] { c->OnTriggerStay(ct); });
                else world.Guard(c, "OnCollisionStay", [&] { c->OnCollisionStay(ct); });
                break;
            case Kind::End:
                if (trigger) world.Guard(c, "OnTriggerEnd", [&] { c->OnTriggerEnd(ct); });
                else world.Guard(c, "OnCollisionEnd", [&] { c->OnCollisionEnd(ct); });
                break;
            }
            // Destroyed outright by the call: stop before touching it again.
            if (!destroyed_.empty() && (Gone(target) || Gone(o) || Gone(other0))) return;
        }
    }
}

size_t ContactTracker::TouchingPairs() const {
    size_t n = 0;
    for (auto& [k, p] : pairs_)
        if (!p.contacts.empty()) ++n;
    return n;
}

int ContactTracker::PairsOf(const Collider2D* c) const {
    int n = 0;
    for (auto& [k, p] : pairs_)
        if (p.begun && (p.a == c || p.b == c)) ++n;
    return n;
}

} // namespace zv
