/*
 * Moves the target towards the finish point as a timed sequence, one physics step at a time.
 * StartRun checks the references and guards against a second run, and Run clears the flag and
 * raises the event.
 */
#include "game/gameplay/LeanToPos.h"

#include "engine/core/Time.h"
#include "game/flow/MyDebug.h"

void LeanToPos::StartRun() {
    if (!target || !finishP) {
        MyDebug::LogError("LeanToPos: target and finishP must both be set", GetObject());
        return;
    }
    if (running_) return;
    if (!(speed > 0)) MyDebug::LogWarning("LeanToPos: the speed is not above 0; the run never arrives", GetObject());
    running_ = true;
    // The flag goes up first, so whatever Run does to it stands; a refused start takes it back.
    if (!StartSequence(Run())) running_ = false;
}

zv::Seq LeanToPos::Run() {
    while (target && finishP && !zv::Vec3::Approx(target->Position(), finishP->Position())) {
        target->SetPosition(
            zv::Vec3::MoveTowards(target->Position(), finishP->Position(), zv::Time::FixedDeltaTime() * speed));
        co_await zv::NextPhysicsStep();
    }
    // Cleared before the event, so a listener may call StartRun again.
    running_ = false;
    if (!target || !finishP) {
        MyDebug::LogWarning("LeanToPos: the target or the finish point is gone; the run ends", GetObject());
        co_return;
    }
    action.Invoke();
}
