/*
 * Drives the prop by chaining legs, each a sequence that starts the next one when it arrives.
 * Travel and Turn do the stepping and report through `arrived`; the four leg methods choose what
 * follows. A leg that ends without arriving starts nothing, which is how a speed of 0 or a
 * destroyed object breaks the chain. All legs share instantLegs_, which catches a chain that would
 * never wait.
 */
#include "game/gameplay/MoveObject.h"

#include "engine/core/Time.h"
#include "game/flow/MyDebug.h"
#include "game/gameplay/BlockObj.h"
#include "game/gameplay/HandGrap.h"

#include <cmath>

void MoveObject::OnFirstFrame() {
    if (!targetObj || !startPoint || !endPoint) {
        MyDebug::LogError("MoveObject: targetObj, startPoint and endPoint must all be set", GetObject());
        return;
    }
    if (speed < 0) MyDebug::LogWarning("MoveObject: a negative speed never reaches the end point", GetObject());
    // A grab or a hit stops the prop through this driver.
    if (auto* block = targetObj->GetComponent<BlockObj>()) block->move = zv::Ref<MoveObject>(this);
    if (auto* grap = targetObj->GetComponent<HandGrap>()) grap->SetMove(this);
    StartSequence(rotate ? RotateToEndPoint(false) : MoveToEndPoint(false));
}

void MoveObject::Flip() {
    if (!targetObj) return;
    zv::Vec3 s = targetObj->LocalScale();
    targetObj->SetLocalScale({-s.x, s.y, s.z});
}

// Two instant legs in a row are the limit. A prop that begins at its end point makes one instant
// leg (count 1), then steps towards the start point and the count returns to 0. With both ends in
// one place the second leg brings it to 2 and the chain stops.
bool MoveObject::Spinning(bool legTookAStep) {
    instantLegs_ = legTookAStep ? 0 : instantLegs_ + 1;
    // Two ends in one place would start leg after leg without ever waiting for a step.
    if (instantLegs_ < 2) return false;
    MyDebug::LogWarning("MoveObject: both ends are the same place or facing; the prop stays still", GetObject());
    return true;
}

// A level may take the prop or a point out on purpose: the legs just end.
bool MoveObject::Gone(const zv::Ref<zv::Object>& point) const { return !targetObj || !point; }

// The result comes back through `arrived`, a reference to a local of the calling leg; that leg
// awaits this one, so the local outlives it.
zv::Seq MoveObject::Travel(zv::Ref<zv::Object> point, bool& arrived) {
    arrived = false;
    bool stepped = false;
    if (Gone(point)) co_return;
    while (!zv::Vec3::Approx(targetObj->Position(), point->Position())) {
        if (speed == 0) co_return;
        float step = zv::Time::FixedDeltaTime() * speed;
        targetObj->SetPosition(zv::Vec3::MoveTowards(targetObj->Position(), point->Position(), step));
        co_await zv::NextPhysicsStep();
        stepped = true;
        // The prop or point may vanish during the wait, so both are tested again before the loop
        // condition reads them.
        if (Gone(point)) co_return;
    }
    // The speed may have dropped to 0 during the last wait; the prop is then at the point, but no
    // further leg may start.
    arrived = speed != 0 && !Spinning(stepped);
}

zv::Seq MoveObject::MoveToEndPoint(bool wait) {
    // After a jump back the prop rests at the start for one physics step. That wait also keeps
    // repeated jumps from running on without a pause, so the instant-leg count can begin again.
    if (wait) {
        co_await zv::NextPhysicsStep();
        instantLegs_ = 0;
    }
    bool arrived = false;
    co_await Travel(endPoint, arrived);
    if (!arrived) co_return;
    if (LoopMove) {
        if (flip) Flip();
        StartSequence(MoveToStartPoint());
    } else {
        BackFromStartPoint();
    }
}

zv::Seq MoveObject::MoveToStartPoint() {
    bool arrived = false;
    co_await Travel(startPoint, arrived);
    if (!arrived) co_return;
    if (flip) Flip();
    StartSequence(MoveToEndPoint(false));
}

void MoveObject::BackFromStartPoint() {
    if (!targetObj || !startPoint) {
        MyDebug::LogWarning("MoveObject: BackFromStartPoint needs targetObj and startPoint", GetObject());
        return;
    }
    // The event comes before the jump, so its listeners still find the prop where the leg left it.
    backPointAction.Invoke();
    targetObj->SetPosition(startPoint->Position());
    StartSequence(MoveToEndPoint(true));
}

zv::Seq MoveObject::Turn(zv::Ref<zv::Object> point, bool& arrived) {
    arrived = false;
    if (Gone(point)) co_return;
    // The direction runs from the point to the object, so the up vector ends facing away from the
    // point. It is taken once, at the start of the leg.
    zv::Vec3 d = (targetObj->Position() - point->Position()).Normalized();
    d.z = 0;
    if (d.SqrLength() == 0) {
        MyDebug::LogWarning("MoveObject: the object sits on its turning point and has no direction to face",
                            GetObject());
        co_return;
    }
    bool stepped = false;
    while (!zv::Vec3::Approx({targetObj->Up(), 0}, d)) {
        if (speed == 0) co_return;
        // The step is the distance the tip of the up vector moves, not an angle.
        float step = zv::Time::FixedDeltaTime() * speed;
        zv::Vec2 up = targetObj->Up();
        zv::Vec2 next = zv::Vec3::MoveTowards({up, 0}, d, step).xy();
        // Facing exactly away, the move shortens the up vector without turning it: start the turn.
        if (std::fabs(zv::Vec2::Cross(up, d.xy())) < 1e-6f && zv::Vec2::Dot(up, d.xy()) < 0)
            next = up + zv::Vec2{-up.y, up.x} * step;
        targetObj->SetUp(next);
        co_await zv::NextPhysicsStep();
        stepped = true;
        if (Gone(point)) co_return;
    }
    arrived = speed != 0 && !Spinning(stepped);
}

zv::Seq MoveObject::RotateToEndPoint(bool wait) {
    if (wait) {
        co_await zv::NextPhysicsStep();
        instantLegs_ = 0;
    }
    bool arrived = false;
    co_await Turn(endPoint, arrived);
    if (arrived) StartSequence(RotateToStartPoint());
}

zv::Seq MoveObject::RotateToStartPoint() {
    bool arrived = false;
    co_await Turn(startPoint, arrived);
    if (arrived) StartSequence(RotateToEndPoint(false));
}
