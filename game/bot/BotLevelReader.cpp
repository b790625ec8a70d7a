/*
 * Turns the live level into a BotScene of polygons, movers and hazards, and keeps it current. Read
 * takes the full picture: movers come first, because each collider is then matched to the mover
 * that carries it and sorted into target, solids or hazards. Refresh later shifts what moves,
 * starting from the shapes stored at reading. The scene's movers and hazards share their indexes
 * with movers_ and hazardShapes_, so each pair of lists must grow together.
 */
#include "game/bot/BotLevelReader.h"

#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/scene/Camera.h"
#include "game/flow/GameController.h"
#include "game/gameplay/BlockObj.h"
#include "game/gameplay/HandControll.h"
#include "game/gameplay/HandGrap.h"
#include "game/gameplay/MoveObject.h"

#include <box2d/box2d.h>

#include <cmath>

using zv::Vec2;

namespace {

// The collider's shapes as Box2D holds them, in world space, each as a convex polygon.
std::vector<BotPoly> Shapes(const zv::Collider2D& c) {
    std::vector<BotPoly> out;
    // Fixtures that are neither polygons nor circles are left out, so the planner does not see
    // them.
    for (b2Fixture* f : c.Fixtures()) {
        const b2Transform& xf = f->GetBody()->GetTransform();
        const b2Shape* s = f->GetShape();
        if (s->GetType() == b2Shape::e_polygon) {
            auto* p = static_cast<const b2PolygonShape*>(s);
            std::vector<Vec2> pts;
            for (int i = 0; i < p->m_count; ++i) {
                b2Vec2 w = b2Mul(xf, p->m_vertices[i]);
                pts.push_back({w.x, w.y});
            }
            out.push_back(BotPoly::Hull(std::move(pts)));
        } else if (s->GetType() == b2Shape::e_circle) {
            auto* p = static_cast<const b2CircleShape*>(s);
            b2Vec2 w = b2Mul(xf, p->m_p);
            out.push_back(BotPoly::Circle({w.x, w.y}, p->m_radius));
        }
    }
    return out;
}

bool Under(const zv::Object* o, const zv::Object* ancestor) { return o == ancestor || (o && o->IsChildOf(ancestor)); }

} // namespace

bool BotLevelReader::Read(std::string& problem) {
    scene_ = {};
    movers_.clear();
    hazardShapes_.clear();
    target_ = {};
    GameController* gc = GameController::Instance();
    LevelMap* map = gc && gc->levelManager ? gc->levelManager->selectedLevelMap.Get() : nullptr;
    zv::Object* content = map ? map->content.Get() : nullptr;
    if (!content || !content->ActiveInHierarchy()) {
        problem = "no level is being played";
        return false;
    }
    auto hands = content->GetComponentsInChildren<HandControll>();
    if (hands.empty() || !hands.front()->handPos || !hands.front()->line) {
        problem = "the level has no hand that can move";
        return false;
    }
    hand_ = zv::Ref<HandControll>(hands.front());
    HandControll& hc = *hand_;
    if (zv::PhysicsWorld* physics = zv::PhysicsWorld::Get()) physics->OverlapPoint({0, 0}); // brings shapes up to date

    scene_.hand = HandPosition();
    scene_.armRoot = hc.ArmRoot().xy();
    scene_.handSpeed = hc.speed;
    scene_.drawSpeed = hc.DrawSpeed;
    // The planner's hand model slows the hand by this depth: with the aim 3 units away and a depth
    // of 4, the hand covers 3/5 of its speed in the plane.
    if (zv::Camera* cam = zv::Camera::Main())
        scene_.cameraDepth = std::abs(cam->GetObject()->Position().z - hc.handPos->GetObject()->Position().z);
    for (MoveObject* m : content->GetComponentsInChildren<MoveObject>()) {
        // An incomplete mover is skipped in both lists, which keeps their indexes equal.
        if (!m->targetObj || !m->startPoint || !m->endPoint) continue;
        movers_.push_back({zv::Ref<MoveObject>(m), m->targetObj, m->targetObj->Position().xy()});
        BotMover bm;
        bm.a = m->startPoint->Position().xy();
        bm.b = m->endPoint->Position().xy();
        // Speed 0 makes the planner treat a turning mover as still; the space its prop needs is
        // covered by a circle further down.
        bm.speed = m->rotate ? 0 : m->speed;
        bm.loop = m->LoopMove;
        bm.pos = m->targetObj->Position().xy();
        scene_.movers.push_back(bm);
    }
    // Index of the first mover whose carried object is o or one of its ancestors, or -1 when
    // nothing carries it.
    auto carrier = [&](const zv::Object* o) {
        for (size_t i = 0; i < movers_.size(); ++i)
            if (Under(o, movers_[i].carried.Get())) return int(i);
        return -1;
    };
    auto turning = [&](int i) { return i >= 0 && movers_[size_t(i)].driver->rotate; };

    const zv::Object* handObject = hc.handPos->GetObject();
    for (zv::Collider2D* c : content->GetComponentsInChildren<zv::Collider2D>()) {
        zv::Object* o = c->GetObject();
        // The hand's own colliders must stay out, or the hand would start its plan inside
        // something it has to avoid.
        if (!c->Enabled() || Under(o, handObject) || o == hc.GetObject()) continue;
        if (auto* grap = o->GetComponent<HandGrap>(); grap && c->isTrigger) {
            // If the grab trigger has several shapes, the last one becomes the target.
            for (BotPoly& p : Shapes(*c)) {
                target_ = {p, o->Position().xy(), zv::Ref<zv::Object>(o)};
                scene_.target = p.Center();
                scene_.targetMover = carrier(o);
            }
            continue;
        }
        if (c->isTrigger) continue;
        auto* block = o->GetComponentInParent<BlockObj>();
        // Tests the layer's bit in the hand's mask: for layer 3, a mask of 8 shifted right by 3
        // leaves 1.
        bool bends = (uint32_t(hc.gameplay) >> uint32_t(o->layer)) & 1u;
        int mover = carrier(o);
        if (!block && !bends && mover < 0) continue; // neither in the way nor dangerous
        bool catches = block != nullptr; // every obstacle notices the arm as well as the hand
        for (BotPoly& p : Shapes(*c)) {
            // Still scenery without a BlockObj becomes a solid, which the arm can bend round.
            // Whatever a mover carries is a hazard even without a BlockObj, but then it neither
            // catches the arm nor loses the level.
            if (!block && mover < 0) {
                scene_.solids.push_back(std::move(p));
                continue;
            }
            BotHazard h;
            h.catchesArm = catches;
            h.losesLevel = block != nullptr;
            if (turning(mover)) {
                // A turning prop: keep out of the whole circle it can swing through.
                Vec2 pivot = movers_[size_t(mover)].carried->Position().xy();
                float r = 0;
                // The farthest corner sets the radius, so the circle holds at every angle and the
                // hazard needs no mover to follow.
                for (Vec2 q : p.v) r = std::max(r, Vec2::Distance(q, pivot));
                h.shape = BotPoly::Circle(pivot, r);
            } else {
                h.shape = p;
                h.mover = mover;
            }
            // Stored before h is moved away below. Only a hazard with a mover needs readAt, since
            // Refresh skips the others.
            hazardShapes_.push_back({h.shape, h.mover >= 0 ? movers_[size_t(h.mover)].carried->Position().xy() : Vec2{},
                                     zv::Ref<zv::Object>(o)});
            scene_.hazards.push_back(std::move(h));
        }
    }
    if (!target_.object) {
        problem = "the level has nothing to grab";
        return false;
    }
    return true;
}

// Movers go first, because the hazards are then placed from the new mover positions.
void BotLevelReader::Refresh() {
    for (size_t i = 0; i < movers_.size(); ++i) {
        LiveMover& m = movers_[i];
        BotMover& bm = scene_.movers[i];
        // When the driver or its prop is gone, the mover stays at its last position with speed 0.
        if (!m.driver || !m.carried) {
            bm.speed = 0;
            continue;
        }
        Vec2 now = m.carried->Position().xy();
        Vec2 step = now - m.last;
        // Steps under about 0.00001 units say nothing about direction, so the last known one
        // stays.
        if (step.SqrLength() > 1e-10f) {
            // Heading for b while it closes on b (a jump back to a also counts as heading for b).
            float toB = Vec2::Distance(m.last, bm.b) - Vec2::Distance(now, bm.b);
            // With b at x = 10, a step from 4 to 5 cuts the distance from 6 to 5, so toB is 1 and
            // the mover heads for b. One that doesn't loop heads for b whatever the step.
            bm.towardsB = !bm.loop || toB > 0;
        }
        m.last = now;
        bm.pos = now;
        bm.speed = m.driver->rotate ? 0 : m.driver->speed;
    }
    for (size_t i = 0; i < scene_.hazards.size(); ++i) {
        BotHazard& h = scene_.hazards[i];
        if (h.mover < 0) continue;
        const LiveShape& s = hazardShapes_[i];
        // Shifting the shape as read by the whole distance since then avoids adding up rounding
        // errors. The planner predicts onwards from the mover's pos, so shape and pos must belong
        // to the same moment.
        h.shape = s.readShape.Translated(scene_.movers[size_t(h.mover)].pos - s.readAt);
    }
    scene_.hand = HandPosition();
    scene_.target = TargetPosition();
}

Vec2 BotLevelReader::HandPosition() const {
    return hand_ && hand_->handPos ? hand_->handPos->Position() : Vec2{};
}

Vec2 BotLevelReader::TargetPosition() const {
    // Once the object is gone, the last known target position stands.
    if (!target_.object) return scene_.target;
    return target_.readShape.Center() + (target_.object->Position().xy() - target_.readAt);
}

// A target on a turning mover counts as still, because such movers carry speed 0.
bool BotLevelReader::TargetMoves() const {
    return scene_.targetMover >= 0 && scene_.movers[size_t(scene_.targetMover)].speed > 0;
}
