// The second half of the hand: marking a grab target, the grab and the walk home along the
// bends, the win signal, the lose retract, the stop and hiding the hand.
#include "engine/physics/Collider2D.h"
#include "engine/core/Time.h"
#include "game/flow/MyDebug.h"
#include "game/gameplay/HandControll.h"
#include "game/gameplay/HandGrap.h"
#include "game/gameplay/MoveObject.h"

namespace {

template <class Fn>
void EachCollider(zv::Object* o, Fn fn) {
    if (!o) return;
    for (auto& c : o->Components())
        if (auto* col = dynamic_cast<zv::Collider2D*>(c.get())) fn(*col);
}

// A grab target the hand carries is its first child; put it back where it was taken from.
void DropCarried(zv::Object* handObject) {
    if (!handObject || handObject->ChildCount() == 0) return;
    zv::Object* carried = handObject->Child(0);
    if (auto* grap = carried->GetComponent<HandGrap>()) grap->ReturnOldParent(carried->Position());
}

} // namespace

void HandControll::setStealMode(bool canGrap, HandGrap* obj) {
    grabbed = canGrap;
    stealObj = zv::Ref<HandGrap>(obj);
    if (!line) return;
    if (canGrap && !isBack) SetLineColor(kCyan);
    else SetLineColor(Count() >= kRedAt ? kRed : hand);
}

void HandControll::StartWalk(zv::Seq walk) {
    // Both walks pull the same line and pop the same list: the later one takes over.
    if (walk_) StopSequence(walk_);
    walk_ = StartSequence(std::move(walk));
}

zv::Seq HandControll::BackToOldPos() {
    if (GrapBackSFx) GrapBackSFx->PlaySFX(0);
    if (target) target->SetActive(false);
    if (handSc) handSc->SetGrapHand();
    isBack = true;
    co_await zv::Wait(0.25f);
    if (!Ready()) co_return; // the hand was taken out of the level meanwhile

    if (grabbed && stealObj) {
        HandGrap* grap = stealObj.Get();
        if (MoveObject* driver = grap->getMove()) driver->speed = 0;
        if (!TouchOnly) grap->Obj().SetParent(HandObject(), true);
        // Neither the carried target nor the hand may snag on anything on the way home.
        EachCollider(grap->GetObject(), [](zv::Collider2D& c) { c.isTrigger = true; });
        EachCollider(HandObject(), [](zv::Collider2D& c) { c.isTrigger = true; });
    }
    if (!TouchOnly) {
        co_await WalkBends(true);
        co_await WalkFinalStretch(true);
    }
    if (isStop) {
        SetAt(1, At(0));
        endClick.Invoke();
        if (handSc) handSc->SetGrapNor();
    } else {
        StartSequence(OnWin());
    }
    for (auto& o : Obj) Outline(o.Get(), 0);
    co_await zv::NextFrame();
}

zv::Seq HandControll::WalkBends(bool grab) {
    const float step = DrawSpeed * zv::Time::FixedDeltaTime();
    while (Ready() && Count() > 2 && !isStop) {
        int k = Count() - 1;
        zv::Vec3 b = At(k - 1);
        zv::Vec2 outwards = (At(k) - b).xy();
        // The grab keeps the hand pointing outwards through the body; the lose walk turns the
        // object so its down axis points outwards.
        if (grab) handPos->MoveRotation(FacingAngle(outwards));
        else HandObject()->SetUp(-outwards);
        while (Ready() && !zv::Vec3::Approx(At(k), b) && !isStop) {
            zv::Vec3 p = zv::Vec3::MoveTowards(At(k), b, step);
            SetAt(k, p);
            if (grab) handPos->SetPosition(p.xy());
            else HandObject()->SetPosition(p);
            setPointEdge();
            if (grab && stealObj) stealObj->Obj().SetLocalPosition({HandObject()->Up() * 0.2f, 0});
            co_await zv::NextPhysicsStep();
        }
        PopObj();
        line->SetPositionCount(Count() - 1);
    }
}

zv::Seq HandControll::WalkFinalStretch(bool grab) {
    const float step = DrawSpeed * zv::Time::FixedDeltaTime();
    auto goal = [&] { return Oldpos ? Oldpos->Position() : At(0); };
    while (Ready() && !zv::Vec3::Approx(At(1), goal()) && !isStop) {
        zv::Vec3 p = zv::Vec3::MoveTowards(At(1), goal(), step);
        SetAt(1, p);
        if (grab) handPos->SetPosition(p.xy());
        else HandObject()->SetPosition(p);
        setPointEdge();
        if (stealObj) stealObj->Obj().SetLocalPosition({HandObject()->Up() * 0.5f, 0});
        co_await zv::NextPhysicsStep();
    }
}

zv::Seq HandControll::OnWin() {
    co_await zv::Wait(0.5f);
    if (line) line->SetEnabled(false);
    endClick.Invoke();
    onWin.Invoke();
}

void HandControll::HandBack() {
    isBack = true;
    if (!Ready()) return;
    StartWalk(DoHandBack());
}

zv::Seq HandControll::DoHandBack() {
    if (!handBackAnim.empty() && ani) ani->SetAnimation(handBackAnim);
    DropCarried(HandObject());
    co_await WalkBends(false);
    co_await WalkFinalStretch(false);
    if (Ready()) HandObject()->SetUp((At(0) - At(1)).xy());
    onLose.Invoke();
}

void HandControll::StopHand() {
    isBack = true;
    isStop = true;
    if (lineCol) lineCol->SetEnabled(false);
    EachCollider(HandObject(), [](zv::Collider2D& c) { c.SetEnabled(false); });
    DropCarried(HandObject());
    for (auto& o : Obj) Outline(o.Get(), 0);
    StartSequence(DelayHideHand());
}

void HandControll::EndGame() { StartSequence(DelayHideHand()); }

zv::Seq HandControll::DelayHideHand() {
    co_await zv::Wait(0.5f);
    if (zv::Object* h = HandObject()) h->SetActive(false);
    if (line) line->SetEnabled(false);
}
