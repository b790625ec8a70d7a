#pragma once
// On every object the hand may grab. Its trigger tells the hand while the hand is over it; the
// hand carries it home on release, and an obstacle can drop it back where it came from.
#include "engine/core/Event.h"
#include "engine/core/Fields.h"

class HandControll;
class MoveObject;

class HandGrap : public zv::Component {
public:
    zv::Ref<HandControll> hand;  // or the scene's first hand, found on first contact
    zv::Ref<MoveObject> move;    // the driver moving this object, set by that driver
    zv::Ref<zv::Object> parent;  // the parent at the start of the level
    float delay = 0;
    zv::Event preAction, action;

    void OnFirstFrame() override;
    void OnTriggerBegin(const zv::Contact& c) override;
    void OnTriggerStay(const zv::Contact& c) override;
    void OnTriggerEnd(const zv::Contact& c) override;

    void ReturnOldParent(zv::Vec3 pos);
    void SetMove(MoveObject* driver);
    MoveObject* getMove() const;
    void TouchAction();

    template <class B>
    static void Reflect(B& t) {
        t.Field("hand", &HandGrap::hand)
            .Field("move", &HandGrap::move)
            .Field("parent", &HandGrap::parent)
            .Field("delay", &HandGrap::delay)
            .Field("preAction", &HandGrap::preAction)
            .Field("action", &HandGrap::action)
            .Method("ReturnOldParent", &HandGrap::ReturnOldParent)
            .Method("TouchAction", &HandGrap::TouchAction);
    }

private:
    static bool IsHand(const zv::Contact& c) { return c.other && c.other->tag == "Hand"; }
    zv::Seq DoTouch();
};
