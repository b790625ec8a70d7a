#pragma once
// A dangerous obstacle. The first touch of the hand or the arm loses the level, either by freezing
// and hiding the hand or by sending it back; nothing after that touch counts.
//
// The hand is a dynamic body, so it reaches the obstacle through collision calls. The arm's edge
// collider has no body, nor have most obstacles, and two bodiless colliders never make a contact:
// so every physics step the obstacle also looks for the arm (and the hand) overlapping its own
// colliders itself.
// That way every obstacle catches the arm, whatever its level file gives it, and no obstacle needs a
// body for it. What touches counts only when it is tagged "Hand" or "Line" and is solid: the hand and
// the carried target are triggers on their way home and pass obstacles.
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
    void OnPhysicsStep() override;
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
    static bool Catches(const zv::Contact& c);
    zv::Seq DoLose(zv::Ref<zv::Object> toucher);
    static HandControll* FindHand(zv::Object* toucher);
};
