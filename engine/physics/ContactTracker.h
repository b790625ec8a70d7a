#pragma once
// Turns Box2D's shape-contact begin/end reports into the engine's contact calls: per collider pair,
// begin / stay every step / end, delivered to the components of both colliders' objects (and of the
// objects carrying their bodies). Box2D reports inside Step, with the world locked, so reports only
// update the pair table and queue; the calls are made afterwards, and game code may then switch
// triggers, disable colliders or move objects from inside a call.
#include "engine/core/Component.h"

#include <box2d/box2d.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace zv {

class Collider2D;
class PhysicsWorld;

class ContactTracker : public b2ContactListener, public b2ContactFilter {
public:
    explicit ContactTracker(PhysicsWorld& physics) : physics_(physics) {}

    // How a fixture destroyed now ends its contacts: kEnd ends the pair if it was its last touching
    // shape contact; kHold keeps such a pair for one step (a shape rebuilt in place), so it
    // continues as a stay when the new shape touches again and ends only if it does not.
    enum class Removal { kEnd, kHold };
    void SetRemoval(Removal r) { removal_ = r; }

    // Box2D hooks.
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;

    // After a step: begin for new pairs, stay for the others, end for held pairs that did not
    // touch again.
    void CollectStepEvents();
    // Ends the held pairs of a collider whose shapes are going for good.
    void EndHeldPairsOf(const Collider2D* c);
    // Makes the queued calls. A call made from inside a call only queues; the outer loop makes it.
    void Flush();
    bool Dispatching() const { return dispatching_; }
    // An object destroyed while calls are made: calls that would reach it are dropped.
    void ObjectDestroyed(Object* o);

    size_t TouchingPairs() const;
    // The begun pairs of a collider (tests and tools).
    int PairsOf(const Collider2D* c) const;

private:
    enum class Kind : uint8_t { Begin, Stay, End };
    struct Pair {
        Collider2D* a = nullptr; // the lower serial
        Collider2D* b = nullptr;
        std::vector<b2Contact*> contacts; // touching shape contacts
        bool trigger = false;
        bool begun = false;
        bool held = false;
    };
    // Begin and stay look their pair up again when made (it may have ended meanwhile); an end keeps
    // what it needs, with life tokens, since its colliders may be gone by then.
    struct Event {
        Kind kind = Kind::Stay;
        bool trigger = false;
        uint64_t key = 0;
        Collider2D* a = nullptr;
        Collider2D* b = nullptr;
        Object* bodyA = nullptr;
        Object* bodyB = nullptr;
        std::shared_ptr<Life> lifeA, lifeB, lifeBodyA, lifeBodyB;
    };

    PhysicsWorld& physics_;
    std::unordered_map<uint64_t, Pair> pairs_;
    std::vector<Event> events_;
    std::vector<Object*> destroyed_;
    std::vector<Vec2> points_;
    Contact contact_;
    Removal removal_ = Removal::kEnd;
    bool dispatching_ = false;

    static uint64_t Key(const Collider2D* a, const Collider2D* b);
    void QueueEnd(const Pair& p);
    void Deliver(const Event& e);
    void DeliverSide(Kind kind, bool trigger, Collider2D* own, Collider2D* other, Object* bodyObject,
                     const Pair* pair);
    bool Gone(const Object* o) const;
};

} // namespace zv
