#include "game/gameplay/MoveObject.h"

#include "engine/core/Time.h"
#include "game/flow/MyDebug.h"
#include "game/gameplay/HandGrap.h"

void MoveObject::OnFirstFrame() {
    if (!targetObj || !startPoint || !endPoint) {
        MyDebug::LogError("MoveObject: targetObj, startPoint and endPoint must all be set", GetObject());
        return;
    }
    // A grab stops the prop it carries; obstacles take the driver the same way from their own side.
    if (auto* grap = targetObj->GetComponent<HandGrap>()) grap->SetMove(this);
    StartSequence(rotate ? RotateToEndPoint(false) : MoveToEndPoint(false));
}

void MoveObject::Flip() {
    if (!targetObj) return;
    zv::Vec3 s = targetObj->LocalScale();
    targetObj->SetLocalScale({-s.x, s.y, s.z});
}

bool MoveObject::Alive() const { return targetObj && startPoint && endPoint; }

zv::Seq MoveObject::Travel(zv::Object* point, bool& arrived) {
    arrived = false;
    while (Alive() && !zv::Vec3::Approx(targetObj->Position(), point->Position())) {
        if (speed == 0) co_return;
        float step = zv::Time::FixedDeltaTime() * speed;
        targetObj->SetPosition(zv::Vec3::MoveTowards(targetObj->Position(), point->Position(), step));
        co_await zv::NextPhysicsStep();
    }
    arrived = speed != 0 && Alive();
}

zv::Seq MoveObject::MoveToEndPoint(bool wait) {
    if (wait) co_await zv::NextPhysicsStep();
    bool arrived = false;
    co_await Travel(endPoint.Get(), arrived);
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
    co_await Travel(startPoint.Get(), arrived);
    if (!arrived) co_return;
    if (flip) Flip();
    StartSequence(MoveToEndPoint(false));
}

void MoveObject::BackFromStartPoint() {
    if (!targetObj || !startPoint) return;
    backPointAction.Invoke();
    targetObj->SetPosition(startPoint->Position());
    StartSequence(MoveToEndPoint(true));
}

zv::Seq MoveObject::Turn(zv::Object* point, bool& arrived) {
    arrived = false;
    if (!Alive()) co_return;
    zv::Vec3 d = (targetObj->Position() - point->Position()).Normalized();
    d.z = 0;
    if (d.SqrLength() == 0) {
        MyDebug::LogWarning("MoveObject: the object sits on its turning point and has no direction to face",
                            GetObject());
        co_return;
    }
    while (Alive() && !zv::Vec3::Approx({targetObj->Up(), 0}, d)) {
        if (speed == 0) co_return;
        float step = zv::Time::FixedDeltaTime() * speed;
        targetObj->SetUp(zv::Vec3::MoveTowards({targetObj->Up(), 0}, d, step).xy());
        co_await zv::NextPhysicsStep();
    }
    arrived = speed != 0 && Alive();
}

zv::Seq MoveObject::RotateToEndPoint(bool wait) {
    if (wait) co_await zv::NextPhysicsStep();
    bool arrived = false;
    co_await Turn(endPoint.Get(), arrived);
    if (arrived) StartSequence(RotateToStartPoint());
}

zv::Seq MoveObject::RotateToStartPoint() {
    bool arrived = false;
    co_await Turn(startPoint.Get(), arrived);
    if (arrived) StartSequence(RotateToEndPoint(false));
}
