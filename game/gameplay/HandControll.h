#pragma once
// The player's stretch arm. The arm is a line whose first position is its root and whose last is
// the hand; the positions between are bends where it wraps round level objects. While the finger
// is on the play field the hand (a dynamic body) travels after it, the line follows, and an edge
// collider copies the line so props can hit the arm. A level object crossing the arm's last
// stretch adds a bend; swinging back takes it off again. Released over a grab target, the hand
// walks home along the bends carrying it and raises onWin; an obstacle can send it back empty
// (onLose) or freeze it.
//
// Walks: a lose retract started while a grab walk runs ends that walk; the later one owns the line.
#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/scene/LineRenderer.h"
#include "game/audio/PlaySfx.h"
#include "game/gameplay/AnimControll.h"
#include "game/gameplay/HandScript.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

class HandGrap;

class HandControll : public zv::Component {
public:
    static constexpr zv::Color kCyan{0, 1, 1, 1};
    static constexpr zv::Color kRed{1, 0, 0, 1};
    // The arm's drawn look (the colours above and `hand` stay its tint): an ink outline and a lighter
    // core. Over a target the outline turns white and wider, a glow that reads without its hue.
    static constexpr float kArmOutline = 0.045f, kArmOutlineOver = 0.085f, kArmShade = 0.3f;
    static constexpr zv::Color kArmInk{26 / 255.0f, 8 / 255.0f, 3 / 255.0f, 1};
    static constexpr zv::Color kArmGlow{1, 1, 1, 1};
    static constexpr const char* kHandBone = "r_arm5"; // the end of the character's right arm
    // The arm leaves the body at the character's shoulder, whatever the level file puts where: the line
    // starts at this bone and follows it while the character moves. The line stands in for the
    // skeleton's own drawn arm while it shows, and everything the skeleton draws from kOverArmSlot on
    // (the sleeve, the head and face, the other arm) goes over it, so the arm passes behind the head.
    static constexpr const char* kShoulderBone = "r_arm1";
    static constexpr const char* kOverArmSlot = "r_sleeve";
    static constexpr std::array<const char*, 4> kDrawnArmSlots{"r_arm1", "r_arm2", "r_arm3", "r_arm4"};
    static constexpr float kPrizeSettle = 0.3f; // seconds for the prize hand to settle on the bone
    static constexpr int kRedAt = 100;   // the line warns at this many positions
    static constexpr int kMaxCount = 120; // and collapses past this many

    bool TouchOnly = false;
    float segment = 0.3f;
    zv::Ref<zv::Rigidbody2D> handPos;
    zv::Ref<zv::Object> OriginalHandPos;
    zv::Ref<zv::LineRenderer> line;
    std::vector<zv::Vec3> points;
    bool grabbed = false;
    zv::Ref<HandGrap> stealObj;
    std::vector<zv::Ref<zv::Object>> Obj;
    zv::Vec3 dir{};
    zv::Event startClick;
    zv::Event endClick;
    zv::Ref<AnimControll> ani;
    zv::Color hand{0.1803922f, 0.0627451f, 0.02352941f, 1};
    zv::Ref<PlaySfx> handStreSFx;
    zv::Vec3 offset{};
    float speed = 0;
    zv::Ref<HandScript> handSc;
    bool move = false;
    bool sound = false;
    std::optional<zv::RaycastHit2D> ray1;
    std::string IdleAnimName = "idle";
    zv::Ref<zv::EdgeCollider2D> lineCol;
    zv::Vec3 contact{};
    int currentPoint = 0;
    int gameplay = 1; // layer mask of what bends the arm
    float DrawSpeed = 0;
    bool isBack = false;
    bool isStop = false;
    zv::Ref<zv::Object> Oldpos;
    zv::Ref<zv::Object> target;
    zv::Ref<PlaySfx> GrapBackSFx;
    zv::Event onWin, onLose;
    std::string handBackAnim;

    // The signed angle that turns the hand's local down axis onto d.
    static float FacingAngle(zv::Vec2 d);

    void OnFirstFrame() override;
    void OnPhysicsStep() override;
    void OnAfterFrame() override;

    // Where the arm leaves the body: the shoulder bone of the character, or OriginalHandPos when the
    // level has no character to read it from.
    zv::Vec3 ArmRoot() const;

    void VaCham();
    void setStealMode(bool canGrap, HandGrap* obj);
    void HandBack();
    void StopHand();
    void EndGame();
    void setHandback(const std::string& anim) { handBackAnim = anim; }

    template <class B>
    static void Reflect(B& t) {
        t.Field("TouchOnly", &HandControll::TouchOnly)
            .Field("segment", &HandControll::segment)
            .Field("handPos", &HandControll::handPos)
            .Field("OriginalHandPos", &HandControll::OriginalHandPos)
            .Field("line", &HandControll::line)
            .Field("points", &HandControll::points)
            .Field("grabbed", &HandControll::grabbed)
            .Field("stealObj", &HandControll::stealObj)
            .Field("Obj", &HandControll::Obj)
            .Field("dir", &HandControll::dir)
            .Field("startClick", &HandControll::startClick)
            .Field("endClick", &HandControll::endClick)
            .Field("ani", &HandControll::ani)
            .Field("hand", &HandControll::hand)
            .Field("handStreSFx", &HandControll::handStreSFx)
            .Field("offset", &HandControll::offset)
            .Field("speed", &HandControll::speed)
            .Field("handSc", &HandControll::handSc)
            .Field("move", &HandControll::move)
            .Field("sound", &HandControll::sound)
            .Field("IdleAnimName", &HandControll::IdleAnimName)
            .Field("lineCol", &HandControll::lineCol)
            .Field("contact", &HandControll::contact)
            .Field("currentPoint", &HandControll::currentPoint)
            .Field("gameplay", &HandControll::gameplay)
            .Field("DrawSpeed", &HandControll::DrawSpeed)
            .Field("isBack", &HandControll::isBack)
            .Field("isStop", &HandControll::isStop)
            .Field("Oldpos", &HandControll::Oldpos)
            .Field("target", &HandControll::target)
            .Field("GrapBackSFx", &HandControll::GrapBackSFx)
            .Field("onWin", &HandControll::onWin)
            .Field("onLose", &HandControll::onLose)
            .Field("handBackAnim", &HandControll::handBackAnim)
            .Method("VaCham", &HandControll::VaCham)
            .Method("HandBack", &HandControll::HandBack)
            .Method("StopHand", &HandControll::StopHand)
            .Method("EndGame", &HandControll::EndGame)
            .Method("setHandback", &HandControll::setHandback);
    }

private:
    zv::SeqHandle walk_; // the grab or lose walk that owns the line now

    // ---- reach ----
    void SetRayCast();
    void CheckFirstTouch();
    void setPointEdge();
    void GoRoi();
    void PlusCount();
    void Release();
    void KeepHandOffArm();
    // The arm's first point follows the shoulder (the edge collider too, once the arm has a shape).
    void FollowShoulder();
    // The character draws its head over the arm and leaves its own arm to the line.
    void PutArmUnderTheHead();
    bool reached_ = false; // the first stretch has given the edge collider the line's shape

    // ---- grab, retract and end ----
    zv::Seq BackToOldPos();
    zv::Seq OnWin();
    // After a won walk the hand and its prize go with the character's hand bone (the happy jump),
    // the prize upright.
    zv::Seq HoldPrize();
    float restRotation_ = 0; // the hand's turn at the start, at the character's side
    zv::Seq DoHandBack();
    zv::Seq DelayHideHand();
    // One bend pulled in: the hand end moves to the bend before it, then the bend is dropped.
    // Grab walks move the body and carry the target; lose walks move the object and turn it.
    zv::Seq WalkBends(bool grab);
    zv::Seq WalkFinalStretch(bool grab);
    void CarryTarget(float lift); // the carried target rides lift units up the palm
    void StartWalk(zv::Seq walk);

    // ---- line helpers ----
    int Count() const { return line ? line->PositionCount() : 0; }
    zv::Vec3 At(int i) const { return line->GetPosition(i); }
    void SetAt(int i, zv::Vec3 p) { line->SetPosition(i, p); }
    void SetLast(zv::Vec3 p) { line->SetPosition(Count() - 1, p); }
    void SetLineColor(zv::Color c) { line->SetColors(c, c); }
    void SetArmLook(bool overTarget);
    zv::Vec3 BodyPosition() const;
    zv::Object* HandObject() const { return handPos ? handPos->GetObject() : nullptr; }
    // Drops the last Obj entry and switches its outline off once it holds the arm nowhere else.
    void PopObj();
    static void Outline(zv::Object* o, float size);
    bool Ready() const;
};
