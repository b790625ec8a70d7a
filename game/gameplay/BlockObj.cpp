/*
 * Turns the first accepted touch into a lost level. Touches arrive from collision calls and from
 * the overlap search in OnPhysicsStep, and both end in Hit, where Catches filters them and isLosed
 * lets one through. Hit stops the driver, plays the impact and starts DoLose, which stops the hand
 * or sends it back, waits, and reports the loss to ctrl between preAction and action.
 */
#include "game/gameplay/BlockObj.h"

#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/flow/MyDebug.h"
#include "game/gameplay/HandControll.h"
#include "game/gameplay/MoveObject.h"
#include "game/gameplay/WinLoseController.h"

void BlockObj::OnFirstFrame() {
    if (!ctrl) ctrl = zv::Ref<WinLoseController>(GetWorld().FindFirst<WinLoseController>());
    if (!ctrl) MyDebug::LogWarning("BlockObj: no WinLoseController in the scene; a hit will not lose the level", GetObject());
}

bool BlockObj::Catches(const zv::Contact& c) {
    if (!c.other || (c.other->tag != "Hand" && c.other->tag != "Line")) return false;
    auto* col = dynamic_cast<zv::Collider2D*>(c.collider);
    // A collider that is not a Collider2D, or is missing, counts as solid.
    return !col || !col->isTrigger;
}

void BlockObj::OnPhysicsStep() {
    if (isLosed) return;
    zv::PhysicsWorld* physics = zv::PhysicsWorld::Get();
    if (!physics) return;
    for (const auto& comp : Obj().Components()) {
        auto* own = dynamic_cast<zv::Collider2D*>(comp.get());
        if (!own || !own->Enabled()) continue;
        for (const zv::ColliderOverlap2D& o : physics->OverlapCollider(*own)) {
            // Filled in like a contact from the engine, so Hit treats both sources alike.
            zv::Contact c;
            c.collider = o.collider;
            c.other = o.collider->GetObject();
            c.ownCollider = own;
            c.points = {o.point};
            Hit(c);
            if (isLosed) return;
        }
    }
}

void BlockObj::Hit(const zv::Contact& c) {
    if (isLosed || !Catches(c)) return;
    // Set before any effect starts, so further contacts in the same step are ignored.
    isLosed = true;
    if (move) move->Stopmove();
    if (impact) {
        // Without contact points the toucher's own position is used. The effect keeps its z, so
        // its depth does not change.
        zv::Vec2 at = c.points.empty() ? c.other->Position().xy() : c.points.front();
        zv::Object& fx = impact->Obj();
        fx.SetPosition({at, fx.Position().z});
        impact->Play();
    }
    StartSequence(DoLose(zv::Ref<zv::Object>(c.other)));
}

HandControll* BlockObj::FindHand(zv::Object* toucher) {
    if (!toucher) return nullptr;
    if (auto* hc = toucher->GetComponentInParent<HandControll>()) return hc;
    // The hand's body may sit beside the arm rather than under it: the hand that moves this body.
    if (zv::World* w = toucher->GetWorld())
        for (HandControll* hc : w->FindAll<HandControll>())
            if (hc->handPos && toucher->IsChildOf(hc->handPos->GetObject()))
                return hc;
    return nullptr;
}

zv::Seq BlockObj::DoLose(zv::Ref<zv::Object> toucher) {
    MyDebug::LogError(Obj().name);
    HandControll* found = FindHand(toucher.Get());
    // Held as a reference and tested again after the wait, because the hand may be destroyed
    // meanwhile.
    zv::Ref<HandControll> hand(found);
    if (!found) MyDebug::LogWarning("BlockObj: the touching object belongs to no HandControll", GetObject());
    // Freezing happens before the wait, the walk back only after it.
    if (!handBack && hand) hand->StopHand();
    preAction.Invoke();
    co_await zv::Wait(delay);
    if (handBack && hand) hand->HandBack();
    if (ctrl) ctrl->OnLose();
    action.Invoke();
}
