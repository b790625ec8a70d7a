/*
 * Gives physics tests a small world to run in and a record of the contact calls made there.
 * PhysicsFixture builds the world, and its helpers add bodies, colliders and a Spy. Running frames
 * makes the engine call the Spy, which writes to the journal, and Take hands the lines over. The
 * journal is one list for the whole program and a new fixture empties it, so use one fixture at a
 * time.
 */
#pragma once
// A world with physics and a spy component that writes contact and pointer calls into a journal
// ("Hand:TriggerBegin:Cake": receiver object, call, other collider's object).
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/RegisterPhysicsTypes.h"
#include "engine/physics/Rigidbody2D.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zvtest {

inline std::vector<std::string>& Journal() {
    static std::vector<std::string> j;
    return j;
}

class Spy : public zv::Component {
public:
    // Runs after the call is noted; tests use it to change things from inside a contact call.
    std::function<void(const std::string& call, const zv::Contact&)> react;
    // Take does not clear these. They point at objects and colliders, so follow those pointers
    // only while their targets exist.
    std::vector<zv::Contact> received;
    // Pointer calls are only counted; they leave no line in the journal.
    int pressed = 0, released = 0;

    void OnTriggerBegin(const zv::Contact& c) override { Note("TriggerBegin", c); }
    void OnTriggerStay(const zv::Contact& c) override { Note("TriggerStay", c); }
    void OnTriggerEnd(const zv::Contact& c) override { Note("TriggerEnd", c); }
    void OnCollisionBegin(const zv::Contact& c) override { Note("CollisionBegin", c); }
    void OnCollisionStay(const zv::Contact& c) override { Note("CollisionStay", c); }
    void OnCollisionEnd(const zv::Contact& c) override { Note("CollisionEnd", c); }
    void OnPointerPressed() override { ++pressed; }
    void OnPointerReleased() override { ++released; }

private:
    // The line and the copy are stored before react runs, and nothing here uses the Spy
    // afterwards, because react may destroy it.
    void Note(const std::string& call, const zv::Contact& c) {
        Journal().push_back(GetObject()->name + ":" + call + ":" + c.other->name);
        received.push_back(c);
        if (react) react(call, c);
    }
};

using Lines = std::vector<std::string>;

struct PhysicsFixture {
    PhysicsFixture() {
        zv::RegisterPhysicsTypes();
        Journal().clear();
        // 0.02 s frames: exactly one physics step per frame.
        world = std::make_unique<zv::World>(std::make_unique<zv::VirtualFrameClock>(0.02));
        physics = &zv::EnsurePhysics(*world);
    }
    ~PhysicsFixture() { world.reset(); }

    // The position is set after the parent, in world space and with z at 0; a test that needs a
    // depth sets it afterwards.
    zv::Object* Make(const std::string& name, zv::Vec2 pos, zv::Object* parent = nullptr) {
        zv::Object* o = world->CreateObject(name, parent);
        o->SetPosition({pos.x, pos.y, 0});
        return o;
    }
    zv::Rigidbody2D* Body(zv::Object* o, zv::BodyType type) {
        auto* rb = o->AddComponent<zv::Rigidbody2D>();
        rb->bodyType = type;
        return rb;
    }
    zv::BoxCollider2D* Box(zv::Object* o, zv::Vec2 size, bool trigger = false) {
        auto* b = o->AddComponent<zv::BoxCollider2D>();
        b->size = size;
        b->isTrigger = trigger;
        return b;
    }
    zv::CircleCollider2D* Circle(zv::Object* o, float radius) {
        auto* c = o->AddComponent<zv::CircleCollider2D>();
        c->radius = radius;
        return c;
    }
    Spy* Watch(zv::Object* o) { return o->AddComponent<Spy>(); }
    void Frames(int n) { world->RunFrames(n); }
    Lines Take() {
        Lines l = std::move(Journal());
        // A moved-from vector has no promised content, so it is cleared explicitly.
        Journal().clear();
        return l;
    }

    std::unique_ptr<zv::World> world;
    zv::PhysicsWorld* physics = nullptr;
};

} // namespace zvtest
