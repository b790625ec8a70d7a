#pragma once
// Relays an animation's start and end events (called by name from the clip) to events wired in the
// level, until it is told the job is finished.
#include "engine/core/Event.h"
#include "engine/core/Fields.h"

class AnimatorAction : public zv::Component {
public:
    bool finsih = false; // once set, neither event is raised
    zv::Event startAction, endAction;

    void StartAnim() {
        if (!finsih) startAction.Invoke();
    }
    void EndAnim() {
        if (!finsih) endAction.Invoke();
    }
    void Setfinish(bool state) { finsih = state; }

    template <class B>
    static void Reflect(B& t) {
        t.Field("finsih", &AnimatorAction::finsih)
            .Field("startAction", &AnimatorAction::startAction)
            .Field("endAction", &AnimatorAction::endAction)
            .Method("StartAnim", &AnimatorAction::StartAnim)
            .Method("EndAnim", &AnimatorAction::EndAnim)
            .Method("Setfinish", &AnimatorAction::Setfinish);
    }
};
