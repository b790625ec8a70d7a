// The reach (set-up, the per-step drag, the contact ray, bending, unwrapping, the length guard),
// then the grab, the walks home and the end of the hand.
#include "game/gameplay/HandControll.h"

#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/scene/Renderer.h"
#include "engine/render/scene/Camera.h"
#include "game/flow/Controller.h"
#include "game/flow/MyDebug.h"
#include "game/gameplay/HandGrap.h"
#include "game/gameplay/MoveObject.h"
#include "game/gameplay/SpriteOutline.h"

#include <algorithm>

namespace {

bool PointerOverUI() {
    if (Controller* c = Controller::Instance()) return c->IsPointerOverUIObject();
    return zv::Input::IsPointerOverUI(zv::Input::MousePosition());
}

// The finger on the main camera's own plane (depth 0): its z is what eases the reach.
bool FingerPoint(zv::Vec2 screen, zv::Vec3& out) {
    zv::Camera* cam = zv::Camera::Main();
    if (!cam) return false;
    out = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
    return true;
}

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

float HandControll::FacingAngle(zv::Vec2 d) {
    float a = zv::UnsignedAngle(d, {0, -1});
    return d.x < 0 ? -a : a;
}

bool HandControll::Ready() const { return line && handPos; }

// The arm's last stretch ends inside the hand: if the two could collide the arm would shove the hand
// and hold it as if it touched a solid. The two layers never collide, in every level.
void HandControll::KeepHandOffArm() {
    zv::PhysicsWorld* physics = zv::PhysicsWorld::Get();
    if (!lineCol || !physics) return;
    int handLayer = HandObject()->layer, armLayer = lineCol->Obj().layer;
    if (handLayer == armLayer) {
        MyDebug::LogError("HandControll: the hand and the arm's edge collider share layer " + std::to_string(handLayer) +
                              "; put them on layers of their own",
                          GetObject());
        return;
    }
    physics->SetLayerCollision(handLayer, armLayer, false);
}

zv::Vec3 HandControll::BodyPosition() const { return {handPos->Position(), 0}; }

void HandControll::OnFirstFrame() {
    line = zv::Ref<zv::LineRenderer>(GetComponent<zv::LineRenderer>());
    std::string missing;
    if (!line) missing += " line (a LineRenderer on this object)";
    if (!handPos) missing += " handPos";
    if (!missing.empty()) {
        MyDebug::LogError("HandControll: the hand cannot move without" + missing, GetObject());
        return;
    }
    for (auto [ok, what] : {std::pair{bool(OriginalHandPos), "OriginalHandPos"}, {bool(lineCol), "lineCol"},
                            {bool(handSc), "handSc"}, {bool(Oldpos), "Oldpos"}, {speed > 0, "a speed above 0"},
                            {DrawSpeed > 0, "a DrawSpeed above 0"}})
        if (!ok) MyDebug::LogWarning(std::string("HandControll: the level sets no ") + what, GetObject());

    KeepHandOffArm();
    SetArmLook(false);
    restRotation_ = HandObject()->Rotation();
    setPointEdge();
    // The hand starts at OriginalHandPos, at the end of the character's hanging arm; the line runs
    // to it from the shoulder.
    zv::Vec3 rest = OriginalHandPos ? OriginalHandPos->Position() : GetObject()->Position();
    if (Count() < 2) line->SetPositionCount(2);
    SetAt(0, ArmRoot());
    SetAt(1, rest);
    HandObject()->SetPosition(rest);
    PutArmUnderTheHead();
    // As they are, not relative: two equal points make no shape until the first stretch.
    if (lineCol) lineCol->SetPoints({rest.xy(), rest.xy()});
    dir = At(1) - At(0);
}

zv::Vec3 HandControll::ArmRoot() const {
    if (ani && ani->ani && ani->ani->IsLoaded()) {
        zv::Vec3 p = ani->GetBonePos(kShoulderBone);
        return {p.x, p.y, 0};
    }
    return OriginalHandPos ? OriginalHandPos->Position() : GetObject()->Position();
}

void HandControll::PutArmUnderTheHead() {
    zv::SkeletonAnimation* body = ani && ani->ani ? ani->ani.Get() : nullptr;
    if (!body || !line) return;
    body->frontSlot = kOverArmSlot;
    body->frontLayer = line->sortingLayer;
    body->frontOrder = line->sortingOrder + 1;
    body->SetStandIn({kDrawnArmSlots.begin(), kDrawnArmSlots.end()}, line.Get());
    // The hand stays on top of the head it may reach past.
    if (zv::Object* h = HandObject())
        for (auto& c : h->Components())
            if (auto* r = dynamic_cast<zv::Renderer*>(c.get()))
                if (r->sortingLayer == body->frontLayer && r->sortingOrder <= body->frontOrder)
                    r->sortingOrder = body->frontOrder + 1;
}

void HandControll::FollowShoulder() {
    if (!Ready() || Count() < 2) return;
    zv::Vec3 root = ArmRoot();
    if (zv::Vec3::Approx(At(0), root)) return;
    SetAt(0, root);
    if (reached_) setPointEdge();
}

void HandControll::OnAfterFrame() { FollowShoulder(); }

void HandControll::OnPhysicsStep() {
    FollowShoulder();
    if (isBack || !Ready()) return;
    zv::Vec3 P{};
    if (zv::Input::TouchCount() > 0) {
        zv::Touch touch = zv::Input::GetTouch(0);
        SetRayCast();
        zv::Vec3 F;
        switch (touch.phase) {
        case zv::TouchPhase::Began:
            if (PointerOverUI()) break;
            if (!FingerPoint(touch.position, F)) {
                MyDebug::LogError("HandControll: no main camera to read the finger through", GetObject());
                break;
            }
            CheckFirstTouch();
            offset = At(Count() - 1) - zv::Vec3{F.x, F.y, 0};
            startClick.Invoke();
            move = true;
            sound = true;
            break;
        case zv::TouchPhase::Moved: {
            if (!move || !FingerPoint(touch.position, F)) break;
            if (sound) {
                if (handStreSFx) handStreSFx->PlaySFX(0);
                sound = false;
            }
            startClick.Invoke();
            zv::Vec3 at = HandObject()->Position();
            // Normalised in 3D: the camera's depth shortens the plane step as the hand nears the finger.
            zv::Vec3 u = (F + offset - at).Normalized();
            zv::Vec2 flat{u.x, u.y};
            P = at + zv::Vec3{flat, 0} * (speed * zv::Time::DeltaTime());
            handPos->MovePosition(P.xy());
            if (flat.Length() > 0.01f) handPos->MoveRotation(FacingAngle(flat));
            reached_ = true;
            setPointEdge();
            GoRoi();
            VaCham();
            break;
        }
        case zv::TouchPhase::Ended:
            offset = {};
            handPos->SetVelocity({});
            Release();
            break;
        default:
            break;
        }
    } else {
        handPos->SetVelocity({});
        Release();
    }
    // Against a solid the line ends where physics holds the hand, not where it was sent.
    if (handSc && handSc->onTouch) SetLast(HandObject()->Position());
    else if (!(P == zv::Vec3{})) SetLast(P);
}

void HandControll::Release() {
    if (!move) return;
    if (grabbed && !isBack) StartWalk(BackToOldPos());
    move = false;
}

void HandControll::SetRayCast() {
    zv::Vec3 h = BodyPosition();
    zv::Vec3 q = At(Count() - 2);
    dir = q - h;
    ray1.reset();
    if (zv::PhysicsWorld* physics = zv::PhysicsWorld::Get())
        ray1 = physics->Raycast(h.xy(), dir.xy(), dir.Length(), uint32_t(gameplay));
}

void HandControll::VaCham() {
    if (!Ready()) return;
    SetRayCast();
    if (!ray1 || !ray1->collider) return;
    zv::Vec2 near = ray1->collider->ClosestPointOnBounds(ray1->point);
    contact = {near, 0};
    if (zv::Vec3::Distance(At(Count() - 2), contact) <= segment) return;
    zv::Object* hit = ray1->object;
    SetLast(contact);
    PlusCount();
    currentPoint = Count();
    SetLast(BodyPosition());
    bool listed = std::any_of(Obj.begin(), Obj.end(), [&](const zv::Ref<zv::Object>& o) { return o.Get() == hit; });
    if (!listed) Outline(hit, 5);
    Obj.emplace_back(hit);
}

void HandControll::GoRoi() {
    if (isBack || Count() < 3 || Obj.empty()) return;
    int n = Count();
    zv::Vec3 a = At(n - 3), b = At(n - 2), t = At(n - 1);
    zv::Vec2 ab = (b - a).xy();
    float sHand = zv::Vec2::Cross(ab, (t - a).xy());
    // A wrapped object that is gone holds nothing: let the bend go.
    if (zv::Object* held = Obj.back().Get()) {
        float sObj = zv::Vec2::Cross(ab, (held->Position() - a).xy());
        if ((sObj > 0) == (sHand > 0)) return;
    }
    line->SetPositionCount(n - 1);
    SetLast(t);
    PopObj();
}

void HandControll::PlusCount() {
    line->SetPositionCount(Count() + 1);
    if (Count() == kRedAt) SetLineColor(kRed);
    if (Count() > kMaxCount) {
        line->SetPositionCount(2);
        SetAt(1, BodyPosition());
        SetLineColor(hand);
    }
}

void HandControll::setPointEdge() {
    points.assign(line->positions.begin(), line->positions.end());
    if (!lineCol) return;
    zv::Vec2 origin = GetObject()->Position().xy();
    std::vector<zv::Vec2> edge;
    edge.reserve(points.size());
    for (const zv::Vec3& p : points) edge.push_back(p.xy() - origin);
    lineCol->SetPoints(std::move(edge));
}

void HandControll::CheckFirstTouch() {
    if (!ani || !ani->checkAni(IdleAnimName)) return;
    zv::Vec3 r5 = ani->GetBonePos("r_arm5");
    zv::Vec3 r4 = ani->GetBonePos("r_arm4");
    zv::Object* h = HandObject();
    h->SetRotation(FacingAngle((r5 - r4).xy()));
    h->SetPosition(r5);
    SetLast(h->Position());
}

void HandControll::PopObj() {
    if (Obj.empty()) return;
    zv::Ref<zv::Object> last = Obj.back();
    Obj.pop_back();
    bool still = std::any_of(Obj.begin(), Obj.end(), [&](const zv::Ref<zv::Object>& o) { return o == last; });
    if (!still) Outline(last.Get(), 0);
}

void HandControll::Outline(zv::Object* o, float size) {
    if (!o) return;
    if (auto* outline = o->GetComponent<SpriteOutline>()) outline->UpdateOutline(size);
}

// ---- grab, retract and end ----


void HandControll::setStealMode(bool canGrap, HandGrap* obj) {
    grabbed = canGrap;
    stealObj = zv::Ref<HandGrap>(obj);
    if (!line) return;
    if (canGrap && !isBack) SetLineColor(kCyan);
    else SetLineColor(Count() >= kRedAt ? kRed : hand);
    SetArmLook(canGrap && !isBack);
}

void HandControll::SetArmLook(bool overTarget) {
    if (!line) return;
    line->outlineWidth = overTarget ? kArmOutlineOver : kArmOutline;
    line->outlineColor = overTarget ? kArmGlow : kArmInk;
    line->shade = kArmShade;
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
        if (!TouchOnly) StartSequence(HoldPrize());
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
            if (grab) CarryTarget(0.2f);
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
        CarryTarget(0.5f);
        co_await zv::NextPhysicsStep();
    }
}

// Only a target the hand holds as its child rides in the palm. One merely hovered when an obstacle
// sends the hand back (or a TouchOnly target) keeps its place: its local position is in its own
// parent's frame, and writing the palm offset there would throw it to the middle of the level.
void HandControll::CarryTarget(float lift) {
    if (!stealObj || stealObj->Obj().Parent() != HandObject()) return;
    stealObj->Obj().SetLocalPosition({HandObject()->Up() * lift, 0});
}

zv::Seq HandControll::HoldPrize() {
    if (!ani || !HandObject()) co_return;
    // Where the hand came home, measured from the bone, so nothing jumps when the holding starts; the
    // gap then closes, so the hand ends on the character's own arm once the line is hidden.
    const zv::Vec3 offset = HandObject()->Position() - ani->GetBonePos(kHandBone);
    float closing = 0;
    for (;;) {
        zv::Object* h = HandObject();
        if (!ani || !h || !h->ActiveInHierarchy()) co_return;
        closing = std::min(1.0f, closing + zv::Time::DeltaTime() / kPrizeSettle);
        zv::Vec3 p = ani->GetBonePos(kHandBone) + offset * (1 - closing);
        h->SetPosition(p);
        if (line && line->Enabled()) SetLast(p); // the arm still shows: it ends in the hand
        h->SetRotation(restRotation_);
        if (handPos) {
            handPos->SetPosition(p.xy());
            handPos->SetRotation(restRotation_);
        }
        // The prize is the hand's first child (the hover marking may have ended on the way home).
        if (h->ChildCount() > 0 && h->Child(0)->GetComponent<HandGrap>()) h->Child(0)->SetRotation(0);
        co_await zv::NextFrame();
    }
}

zv::Seq HandControll::OnWin() {
    co_await zv::Wait(0.5f);
    if (line) line->SetEnabled(false);
    // A TouchOnly hand never came home: without its arm it would float alone at the target.
    if (TouchOnly)
        if (zv::Object* h = HandObject()) h->SetActive(false);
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
