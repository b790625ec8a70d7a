#include "engine/physics/PhysicsWorld.h"

#include "engine/core/FileReader.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

#include <box2d/box2d.h>
#include <nlohmann/json.hpp>

#include <algorithm>

namespace zv {

namespace {
void ReportOutsideWorld(float v) {
    static int told = 0; // a runaway value repeats every step: the first few say enough
    if (told < 5 && ++told) Log::Warning("physics: a coordinate " + std::to_string(v) + " outside the world bound, brought in");
}
} // namespace

float PhysicsCoord(float v) {
    if (WithinPhysics(v)) return v;
    ReportOutsideWorld(v);
    return std::isfinite(v) ? std::clamp(v, -kWorldBound, kWorldBound) : 0.0f;
}

float PhysicsAngle(float radians) {
    if (std::isfinite(radians) && std::fabs(radians) < 1000.0f) return radians;
    if (!std::isfinite(radians)) return ReportOutsideWorld(radians), 0.0f;
    return std::remainder(radians, 2 * kPi);
}

namespace {

PhysicsWorld* g_cached = nullptr;

// Box2D's defaults; the hand and props are few, so more iterations buy nothing visible.
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

// World pose of an object without its scale: what a Box2D body can carry.
Affine2 RigidInverse(const Object& o) {
    Vec2 t = o.WorldMatrix().Translation();
    float r = o.Rotation() * kDeg2Rad, c = std::cos(r), s = std::sin(r);
    // (R, t)^-1 = (R^T, -R^T t)
    return {c, -s, s, c, -(c * t.x + s * t.y), -(-s * t.x + c * t.y)};
}

bool Near(const Affine2& x, const Affine2& y) {
    auto near = [](float a, float b) { return std::fabs(a - b) <= 1e-5f * (1.0f + std::fabs(a)); };
    return near(x.a, y.a) && near(x.b, y.b) && near(x.c, y.c) && near(x.d, y.d) && near(x.tx, y.tx) &&
           near(x.ty, y.ty);
}

} // namespace

PhysicsWorld::PhysicsWorld(World& world) : owner_(world), world_(std::make_unique<b2World>(b2Vec2{0, 0})), contacts_(*this) {
    world_->SetContactListener(&contacts_);
    world_->SetContactFilter(&contacts_);
    layerMasks_.fill(kAllLayers);
}

PhysicsWorld::~PhysicsWorld() {
    // Components still registered (objects outside any scene) just forget their Box2D parts.
    for (Collider2D* c : colliders_) {
        c->GetObject()->Unwatch(c);
        c->queued_ = false;
        c->physics_ = nullptr;
        c->body_ = c->ownBody_ = nullptr;
        c->attached_ = nullptr;
        c->fixtures_.clear();
    }
    for (Rigidbody2D* rb : bodies_) {
        rb->physics_ = nullptr;
        rb->body_ = nullptr;
        rb->colliders_.clear();
    }
    world_->SetContactListener(nullptr);
    world_->SetContactFilter(nullptr);
    world_.reset();
    if (g_cached == this) g_cached = nullptr;
}

PhysicsWorld* PhysicsWorld::Get() {
    if (!World::HasCurrent()) return nullptr;
    World& w = World::Current();
    if (!g_cached || &g_cached->owner_ != &w) g_cached = w.GetSubsystem<PhysicsWorld>();
    return g_cached;
}

PhysicsWorld& EnsurePhysics(World& world) {
    if (auto* p = world.GetSubsystem<PhysicsWorld>()) return *p;
    return *static_cast<PhysicsWorld*>(world.AddSubsystem(std::make_unique<PhysicsWorld>(world)));
}

// ---------------------------------------------------------------------------------------------
// Settings

void PhysicsWorld::SetGravity(Vec2 g) {
    if (std::isfinite(g.x) && std::isfinite(g.y)) world_->SetGravity({g.x, g.y});
}

Vec2 PhysicsWorld::Gravity() const {
    b2Vec2 g = world_->GetGravity();
    return {g.x, g.y};
}

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Log::Error("physics: layer collision " + std::to_string(a) + "/" + std::to_string(b) + " is outside 0..31");
        return;
    }
    auto set = [&](int x, int y) {
        if (collide) layerMasks_[size_t(x)] |= 1u << y;
        else layerMasks_[size_t(x)] &= ~(1u << y);
    };
    set(a, b);
    set(b, a);
    RefilterAll();
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return true;
    return (layerMasks_[size_t(a)] >> b) & 1u;
}

void PhysicsWorld::RefilterAll() {
    for (Collider2D* c : colliders_)
        for (b2Fixture* f : c->fixtures_) f->Refilter();
}

bool PhysicsWorld::ReadSettings(const nlohmann::json& j, const std::string& source) {
    // Read whole first: a file with any fault changes nothing, and its first fault is the error.
    FileReader r;
    r.source = source;
    Vec2 gravity = Gravity();
    bool hitTriggers = raysHitTriggers, hitStartInside = raysHitStartInside;
    std::vector<std::pair<int, int>> ignore;
    if (!j.is_object()) r.Fail("settings", "expected an object");
    else
        for (auto& [key, v] : j.items()) {
            if (key == "gravity") {
                // Box2D takes it into every body's velocity each step.
                if (!v.is_array() || v.size() != 2) r.Fail(key, "expected [x, y]");
                else r.Number(v[0], gravity.x, key + "[0]", 1000.0f) && r.Number(v[1], gravity.y, key + "[1]", 1000.0f);
            } else if (key == "raysHitTriggers" || key == "raysHitStartInside") {
                if (!v.is_boolean()) r.Fail(key, "expected true or false");
                else (key == "raysHitTriggers" ? hitTriggers : hitStartInside) = v.get<bool>();
            } else if (key == "ignoreLayers") {
                if (!v.is_array()) r.Fail(key, "expected a list of [layer, layer]");
                else
                    for (size_t i = 0; i < v.size(); ++i) {
                        std::string place = key + "[" + std::to_string(i) + "]";
                        int a = 0, b = 0;
                        if (!v[i].is_array() || v[i].size() != 2) r.Fail(place, "expected [layer, layer]");
                        else if (r.Number(v[i][0], a, place + "[0]", 0, 31) && r.Number(v[i][1], b, place + "[1]", 0, 31))
                            ignore.emplace_back(a, b);
                    }
            } else {
                r.Fail(key, "unknown key");
            }
        }
    if (!r.error.empty()) {
        Log::Error("physics settings not read: " + r.error);
        return false;
    }
    SetGravity(gravity);
    raysHitTriggers = hitTriggers;
    raysHitStartInside = hitStartInside;
    for (auto [a, b] : ignore) SetLayerCollision(a, b, false);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Components coming and going

int PhysicsWorld::Depth(const Object& o) {
    int d = 0;
    for (const Object* p = o.Parent(); p; p = p->Parent()) ++d;
    return d;
}

void PhysicsWorld::AddBody(Rigidbody2D* rb) {
    if (rb->physics_ == this) return;
    rb->physics_ = this;
    rb->CreateBody();
    rb->depth_ = Depth(rb->Obj());
    bodies_.push_back(rb);
    orderDirty_ = true;
    attachDirty_ = true; // colliders below may have a nearer body now
}

void PhysicsWorld::RemoveBody(Rigidbody2D* rb) {
    if (rb->physics_ != this) return;
    std::erase(bodies_, rb);
    std::erase(commanded_, rb);
    rb->commanded_ = false;
    auto riders = rb->colliders_;
    for (Collider2D* c : riders) c->Detach();
    if (rb->body_) world_->DestroyBody(rb->body_);
    rb->body_ = nullptr;
    rb->colliders_.clear();
    rb->physics_ = nullptr;
    attachDirty_ = true;
    contacts_.Flush();
}

void PhysicsWorld::AddCollider(Collider2D* c) {
    if (c->physics_ == this) return;
    c->physics_ = this;
    if (!c->serial_) c->serial_ = nextSerial_++;
    c->needAttach_ = true;
    c->seenVersion_ = 0;
    c->layer_ = c->GetObject()->layer;
    c->order_ = nextOrder_++;
    colliders_.push_back(c);
    c->GetObject()->Watch(c);
    Queue(*c);
}

void PhysicsWorld::Queue(Collider2D& c) {
    if (c.queued_ || c.physics_ != this) return;
    c.queued_ = true;
    dirty_.push_back(&c);
}

void PhysicsWorld::RemoveCollider(Collider2D* c) {
    if (c->physics_ != this) return;
    std::erase(colliders_, c);
    c->GetObject()->Unwatch(c);
    if (c->queued_) {
        c->queued_ = false;
        std::erase(dirty_, c);
        std::replace(syncList_.begin(), syncList_.end(), c, static_cast<Collider2D*>(nullptr));
    }
    c->Detach();
    c->physics_ = nullptr;
    // Its contacts end now, while both sides still exist (it may be on its way to destruction).
    contacts_.Flush();
}

void PhysicsWorld::ObjectDestroyed(Object* object) { contacts_.ObjectDestroyed(object); }

// ---------------------------------------------------------------------------------------------
// Keeping Box2D in step with the scene

Rigidbody2D* PhysicsWorld::NearestBody(Object& o) const {
    for (Object* p = &o; p; p = p->Parent())
        if (auto* rb = p->GetComponent<Rigidbody2D>(); rb && rb->physics_ == this && rb->body_) return rb;
    return nullptr;
}

void PhysicsWorld::SyncTransforms(uint32_t layerMask) {
    if (syncing_ || stepping_) return;
    syncing_ = true;
    for (Rigidbody2D* rb : bodies_) {
        rb->ApplySettings(false);
        Object& o = rb->Obj();
        if (o.TransformVersion() == rb->seenVersion_) continue;
        // Written by game code (or carried by a moving parent): the transform wins.
        Vec3 p = o.Position();
        rb->Teleport({p.x, p.y}, o.Rotation() * kDeg2Rad);
        // A pose beyond the world (or not a number) was brought in: the transform follows the body,
        // so what is drawn and what collides stay the same place.
        b2Vec2 at = rb->body_->GetPosition();
        if (at.x != p.x || at.y != p.y) o.SetPosition({at.x, at.y, std::isfinite(p.z) ? p.z : 0.0f});
        if (!std::isfinite(o.Rotation())) o.SetRotation(rb->body_->GetAngle() * kRad2Deg);
        rb->seenVersion_ = o.TransformVersion();
        // Re-parented: keep the write-back order. (Colliders below notice by their own version.)
        if (int d = Depth(o); d != rb->depth_) {
            rb->depth_ = d;
            orderDirty_ = true;
        }
    }
    if (attachDirty_) {
        attachDirty_ = false;
        for (Collider2D* c : colliders_) {
            c->needAttach_ = true;
            Queue(*c);
        }
    }
    // Registration order, as a walk of every collider would meet them: Box2D gets its fixtures in
    // the same order whatever order the changes came in, so runs stay the same.
    syncList_.swap(dirty_);
    if (syncList_.size() > 1)
        std::sort(syncList_.begin(), syncList_.end(),
                  [](const Collider2D* x, const Collider2D* y) { return x->order_ < y->order_; });
    for (size_t i = 0; i < syncList_.size(); ++i) {
        Collider2D* c = syncList_[i];
        if (!c) continue; // removed meanwhile
        // Its layer now or as last built: a collider moving onto a layer the query sees is brought
        // in; the others stay on the list.
        if (layerMask != kAllLayers && !(layerMask & (LayerBit(c->GetObject()->layer) | LayerBit(c->layer_)))) {
            dirty_.push_back(c);
            continue;
        }
        c->queued_ = false;
        ++lookedAt_;
        SyncCollider(*c);
    }
    syncList_.clear();
    for (Rigidbody2D* rb : bodies_)
        if (rb->massDirty_) rb->ApplyMass();
    if (orderDirty_) {
        orderDirty_ = false;
        std::stable_sort(bodies_.begin(), bodies_.end(),
                         [](const Rigidbody2D* x, const Rigidbody2D* y) { return x->depth_ > y->depth_; });
    }
    syncing_ = false;
}

void PhysicsWorld::SyncCollider(Collider2D& c) {
    Object& o = *c.GetObject();
    if (o.layer != c.layer_) {
        c.layer_ = o.layer;
        for (b2Fixture* f : c.fixtures_) f->Refilter();
    }
    uint64_t version = o.TransformVersion();
    bool moved = version != c.seenVersion_;
    if (!moved && !c.needAttach_ && !c.SettingsChanged()) return;

    if (moved || c.needAttach_) {
        Rigidbody2D* rb = NearestBody(o);
        if (rb != c.attached_ || !c.body_) {
            // A new carrier: contacts of the old shapes end, the new ones begin on their own.
            c.Detach();
            c.attached_ = rb;
            if (rb) {
                c.body_ = rb->body_;
                rb->colliders_.push_back(&c);
            } else {
                b2BodyDef def;
                def.type = b2_staticBody;
                Vec3 p = o.Position();
                def.position = {PhysicsCoord(p.x), PhysicsCoord(p.y)};
                def.angle = PhysicsAngle(o.Rotation() * kDeg2Rad);
                c.ownBody_ = c.body_ = world_->CreateBody(&def);
            }
        }
        c.needAttach_ = false;
    }

    Affine2 toBody;
    if (c.attached_) {
        toBody = RigidInverse(c.attached_->Obj()) * o.WorldMatrix();
    } else {
        Vec3 p = o.Position();
        b2Vec2 pos{PhysicsCoord(p.x), PhysicsCoord(p.y)};
        float angle = PhysicsAngle(o.Rotation() * kDeg2Rad);
        if (!(c.ownBody_->GetPosition() == pos) || c.ownBody_->GetAngle() != angle) {
            c.ownBody_->SetTransform(pos, angle);
            for (b2ContactEdge* e = c.ownBody_->GetContactList(); e; e = e->next) e->other->SetAwake(true);
        }
        toBody = RigidInverse(o) * o.WorldMatrix();
    }
    bool typeChanged = c.built_ && c.isTrigger != c.builtTrigger_;
    bool placeKept = c.built_ && Near(toBody, c.toBody_);
    if (placeKept && !typeChanged && c.OnlyShapeChanged() && c.ShapeChanged()) {
        c.UpdateShape(toBody); // the arm: only the segments that moved are rebuilt
    } else if (!c.built_ || typeChanged || c.SettingsChanged() || !placeKept) {
        // The same shape rebuilt in place keeps its contacts; a trigger switch ends them.
        c.ClearFixtures(c.built_ && !typeChanged);
        c.BuildFixtures(toBody);
    }
    c.seenVersion_ = version;
}

void PhysicsWorld::WriteBack() {
    for (Rigidbody2D* rb : bodies_) {
        b2Body* b = rb->body_;
        if (!b || b->GetType() == b2_staticBody) continue;
        b2Vec2 p = b->GetPosition();
        float a = b->GetAngle();
        if (p == rb->syncedPos_ && a == rb->syncedAngle_) continue;
        Object& o = rb->Obj();
        // Shapes on the body's own object keep their place on it and are not queued for this
        // write (Collider2D::ObjectChanged); those on children are, and are checked.
        writingBack_ = rb;
        o.SetPosition({p.x, p.y, o.Position().z});
        if (a != rb->syncedAngle_) o.SetRotation(a * kRad2Deg);
        writingBack_ = nullptr;
        rb->seenVersion_ = o.TransformVersion();
        rb->RememberPose();
    }
}

void PhysicsWorld::Step(float dt) {
    if (!(dt > 0)) return;
    SyncTransforms();
    for (Rigidbody2D* rb : commanded_) rb->ApplyCommands(dt);
    stepping_ = true;
    world_->Step(dt, kVelocityIterations, kPositionIterations);
    stepping_ = false;
    for (Rigidbody2D* rb : commanded_) rb->RestoreAfterStep();
    commanded_.clear();
    WriteBack();
    contacts_.CollectStepEvents();
    contacts_.Flush();
}

// ---------------------------------------------------------------------------------------------
// Pointer press and release on colliders

void PhysicsWorld::PointerMessages() {
    auto callAll = [&](Object* o, void (Component::*call)()) {
        std::shared_ptr<Life> life = o->LifeToken();
        for (size_t i = 0; life->alive && i < o->Components().size(); ++i) {
            Component* c = o->Components()[i].get();
            if (c->IsActiveAndEnabled()) owner_.Guard(c, "pointer message", [&] { (c->*call)(); });
        }
    };
    if (Input::GetMouseButtonUp(0)) {
        // The release goes where the press went, wherever the pointer is now.
        if (Object* o = pressed_.Get(); o && o->ActiveInHierarchy()) callAll(o, &Component::OnPointerReleased);
        pressed_.Reset();
    }
    if (Input::GetMouseButtonDown(0)) {
        if (Collider2D* c = PointerProbe(Input::MousePosition())) {
            pressed_ = Ref<Object>(c->GetObject());
            callAll(c->GetObject(), &Component::OnPointerPressed);
        }
    }
}

} // namespace zv
