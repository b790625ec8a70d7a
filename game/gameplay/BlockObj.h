#pragma once
// A dangerous obstacle. The first touch of the hand or the arm loses the level, either by freezing
// and hiding the hand or by sending it back; nothing after that touch counts.
//
// It reacts to collisions only, so its collider is solid. The arm's collider has no body of its own,
// and two bodiless colliders never touch: an obstacle that must catch the arm, not only the hand,
// carries a dynamic Rigidbody2D (no gravity, rotation frozen, heavy).
#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/render/scene/ParticleSystem.h"

class MoveObject;
class HandControll;
class WinLoseController;

class BlockObj : public zv::Component {
public:
    static constexpr float kDefaultDelay = 0.25f;

    bool handBack = false;               // true: the hand walks back; false: it freezes and hides
    zv::Ref<zv::ParticleSystem> impact;  // optional, played where the hit happened
    zv::Ref<MoveObject> move;            // the driver carrying this obstacle, set by that driver
    zv::Ref<WinLoseController> ctrl;     // the level's outcome, found before the first frame
    zv::Event preAction, action;
    bool isLosed = false;
    float delay = kDefaultDelay;         // seconds between the hit and the loss

    void OnFirstFrame() override;
    void OnCollisionBegin(const zv::Contact& c) override { Hit(c); }
    void OnCollisionStay(const zv::Contact& c) override { Hit(c); }

    template <class B>
    static void Reflect(B& t) {
        t.Field("handBack", &BlockObj::handBack)
            .Field("impact", &BlockObj::impact)
            .Field("move", &BlockObj::move)
            .Field("ctrl", &BlockObj::ctrl)
            .Field("preAction", &BlockObj::preAction)
            .Field("action", &BlockObj::action)
            .Field("isLosed", &BlockObj::isLosed)
            .Field("delay", &BlockObj::delay);
    }

private:
    void Hit(const zv::Contact& c);
    zv::Seq DoLose(zv::Ref<zv::Object> toucher);
    static HandControll* FindHand(zv::Object* toucher);
};
