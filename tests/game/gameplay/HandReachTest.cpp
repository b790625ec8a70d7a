// The reach: drags, the contact ray, bends, unwrapping, the length guard and the first-touch snap,
// with scripted touches on the fixture level.
#include "tests/game/gameplay/HandTestKit.h"

using namespace zv;
using namespace zvtest;

namespace {

int StretchSounds(const SilentAudio& d) {
    int n = 0;
    for (auto& p : d.History()) n += p.clip == "handStretch" && !p.swapped;
    return n;
}

float OutlineOf(Object* o) { return o->GetComponent<SpriteRenderer>()->properties.GetFloat("_OutlineSize", -1); }

TEST_F(HandLevel, TheHandNeverCollidesWithItsOwnArm) {
    EXPECT_TRUE(physics->LayersCollide(kHandLayer, kLineLayer)) << "a rule of the hand, not of the world";
    Frames(1);
    EXPECT_FALSE(physics->LayersCollide(kHandLayer, kLineLayer));
    EXPECT_TRUE(physics->LayersCollide(kHandLayer, 0)) << "solids still stop the hand";
    ClearCrate();
    Grab();
    Vec2 to = HandAt() + Vec2{1.5f, 3};
    SlideTo(to);
    EXPECT_LT((HandAt() - to).Length(), 0.01f);
    EXPECT_FALSE(Find<HandScript>("Hand")->onTouch) << "its arm's last stretch ends inside it";
}

TEST_F(HandLevel, ATouchThatBeginsOverTheUiIsNoDragEvenAfterItLeavesTheUi) {
    Frames(1);
    Vec2 start = HandAt();
    Input::SetPointerOverUIQuery([](Vec2) { return true; });
    Grab();
    Input::SetPointerOverUIQuery(nullptr);
    SlideTo(start + Vec2{1.5f, 2}, 10, 10);
    EXPECT_EQ(startClicks, 0);
    EXPECT_FALSE(hc->move);
    EXPECT_EQ(HandAt(), start);
    EXPECT_EQ(Count(), 2);
}

TEST_F(HandLevel, StretchSoundOncePerDragOnItsFirstMoveAndStartClickOnDownAndEveryMovedStep) {
    Frames(1);
    Grab();
    EXPECT_EQ(startClicks, 1);
    EXPECT_EQ(StretchSounds(*device), 0) << "not at touch-down";
    Vec2 from = finger;
    for (int i = 1; i <= 5; ++i) MoveFinger(from + Vec2{0.1f * float(i), 0.2f * float(i)});
    EXPECT_EQ(startClicks, 6);
    EXPECT_EQ(StretchSounds(*device), 1);
    Frames(5); // a still finger: no moved steps
    EXPECT_EQ(startClicks, 6);
    Up();
    Grab();
    for (int i = 1; i <= 3; ++i) MoveFinger(finger + Vec2{0.1f, 0});
    EXPECT_EQ(StretchSounds(*device), 2) << "once more for the second drag";
    EXPECT_EQ(startClicks, 10);
}

TEST_F(HandLevel, AStillFingerLeavesTheHandWhereItIsButTheRayIsStillCast) {
    ClearCrate();
    Frames(1);
    Vec2 root = LineAt(0).xy();
    Grab();
    SlideTo(root + Vec2{1.5f, 3});
    Vec2 at = HandAt();
    Vec3 end = LineEnd();
    AddSolid("Block", root + Vec2{0.75f, 1.5f}, {0.4f, 0.4f});
    Frames(10);
    EXPECT_EQ(HandAt(), at) << "no drift once the commands stop";
    EXPECT_EQ(LineEnd(), end);
    EXPECT_EQ(Count(), 2) << "no bend without a moved step";
    ASSERT_TRUE(hc->ray1.has_value());
    EXPECT_EQ(hc->ray1->object->name, "Block");
    MoveFinger(finger + Vec2{0.005f, 0});
    EXPECT_EQ(Count(), 3) << "the first moved step bends the arm there";
}

TEST_F(HandLevel, OnlyTheFirstFingerCounts) {
    ClearCrate();
    Frames(1);
    Grab();
    SlideTo(HandAt() + Vec2{1, 2});
    Vec2 at = HandAt();
    int clicks = startClicks;
    Down({3, 5}, 1);
    for (int i = 1; i <= 10; ++i) MoveFinger(Vec2{3, 5} - Vec2{0.3f, 0.5f} * float(i), 1);
    Up(1);
    EXPECT_EQ(HandAt(), at);
    EXPECT_EQ(startClicks, clicks);
    MoveFinger(finger + Vec2{0.5f, 0});
    EXPECT_GT(HandAt().x, at.x) << "the first finger still drives";
}

// A box across the arm's straight stretch: its near face is `gap` from the root, the point before.
struct GapCase {
    float gap;
    int bends;
};
struct BendGap : HandLevel, ::testing::WithParamInterface<GapCase> {};

TEST_P(BendGap, AContactWithinSegmentOfThePointBeforeAddsNoBend) {
    ClearCrate();
    Frames(1);
    Vec2 root = LineAt(0).xy();
    Grab();
    SlideTo(root + Vec2{0.2f, 4});
    // Centred on the stretch, which runs from the root to (0.2, 4) off it.
    float y = GetParam().gap - 0.1f;
    Object* box = AddSolid("Box", root + Vec2{0.05f * y, y}, {0.2f, 0.2f});
    MoveFinger(finger + Vec2{0.005f, 0});
    EXPECT_EQ(Count() - 2, GetParam().bends);
    EXPECT_EQ(ObjCount(box), GetParam().bends);
    for (int i = 0; i < 5; ++i) MoveFinger(finger + Vec2{(i % 2) ? 0.005f : -0.005f, 0});
    EXPECT_EQ(Count() - 2, GetParam().bends) << "the ray now ends on the bend itself";
}

INSTANTIATE_TEST_SUITE_P(Gaps, BendGap, ::testing::Values(GapCase{0.2f, 0}, GapCase{0.28f, 0}, GapCase{0.34f, 1},
                                                          GapCase{2.0f, 1}));

TEST_F(HandLevel, WrappingTheSameCrateTwiceListsItTwiceAndOutlinesItFromTheFirstWrapToTheLastUnwrap) {
    Frames(1);
    Object* crate = Live("Crate");
    EXPECT_EQ(OutlineOf(crate), 0);
    Grab();
    Path({{1.2f, -4}, {1.2f, -0.5f}});
    ASSERT_EQ(hc->Obj.size(), 0u);
    // Over the top to the left, a little at a time, watching the first wrap happen.
    bool marked = false;
    Vec2 from = finger, to{-0.6f, 1.0f};
    for (int i = 1; i <= 60; ++i) {
        MoveFinger(from + (to - from) * (float(i) / 60));
        if (!marked && ObjCount(crate) == 1) {
            EXPECT_EQ(OutlineOf(crate), 5) << "on at the first wrap";
            // Mark it: a second UpdateOutline(5) would overwrite this.
            crate->GetComponent<SpriteRenderer>()->properties.SetFloat("_OutlineSize", 7);
            marked = true;
        }
    }
    SlideTo(to);
    ASSERT_TRUE(marked);
    ASSERT_EQ(ObjCount(crate), 2);
    EXPECT_EQ(Count(), 4);
    EXPECT_EQ(OutlineOf(crate), 7) << "not switched on again by the second wrap";

    SlideTo({0.3f, 1.0f}); // right of the crate's right face, left of the first stretch
    EXPECT_EQ(ObjCount(crate), 1);
    EXPECT_EQ(OutlineOf(crate), 7) << "still wrapped once";
    SlideTo({1.2f, -4});
    EXPECT_EQ(ObjCount(crate), 0);
    EXPECT_EQ(Count(), 2);
    EXPECT_EQ(OutlineOf(crate), 0) << "off with its last entry";
}

// Each case starts the line at `from` positions, then one bend is added.
struct GuardCase {
    int from;
    int count;     // positions after the bend
    Color before;  // the line's colour before it
    Color after;
};
struct LengthGuard : HandLevel, ::testing::WithParamInterface<GuardCase> {};

TEST_P(LengthGuard, TheHundredthPositionTurnsRedAndTheHundredAndTwentyFirstCollapsesTheLine) {
    ClearCrate();
    Frames(1);
    Vec3 root = LineAt(0);
    Grab();
    SlideTo(root.xy() + Vec2{0, 4});
    Up();
    AddSolid("Bar", root.xy() + Vec2{0, 2}, {1, 0.2f});
    Object* marker = world->CreateObject("Marker");
    hc->Obj.assign(3, Ref<Object>(marker));
    hc->line->SetPositionCount(GetParam().from);
    for (int i = 0; i < GetParam().from; ++i) hc->line->SetPosition(i, root);
    hc->line->SetPosition(GetParam().from - 1, Vec3{HandAt(), 0});
    hc->line->SetColors(GetParam().before, GetParam().before);

    hc->VaCham();
    EXPECT_EQ(Count(), GetParam().count);
    EXPECT_EQ(hc->currentPoint, GetParam().count);
    EXPECT_EQ(Line().startColor, GetParam().after);
    EXPECT_EQ(Line().endColor, GetParam().after);
    EXPECT_EQ(LineAt(0), root) << "the root stays";
    EXPECT_EQ(LineEnd(), (Vec3{hc->handPos->Position(), 0}));
    EXPECT_EQ(hc->Obj.size(), 4u) << "the list is not cleared by the collapse";
}

const Color kArm = Color(0.1803922f, 0.0627451f, 0.02352941f, 1);
INSTANTIATE_TEST_SUITE_P(Counts, LengthGuard,
                         ::testing::Values(GuardCase{98, 99, kArm, kArm}, GuardCase{99, 100, kArm, HandControll::kRed},
                                           GuardCase{100, 101, kArm, kArm},
                                           GuardCase{119, 120, HandControll::kRed, HandControll::kRed},
                                           GuardCase{120, 2, HandControll::kRed, kArm}));

TEST_F(HandLevel, ReleasingOverNoTargetLeavesTheArmAndTheNextDragGoesOnFromTheHand) {
    Frames(1);
    Grab();
    Path({{1.2f, -4}, {1.2f, -0.5f}, {-0.6f, 1.0f}});
    Up();
    std::vector<Vec3> arm = Line().positions;
    Vec2 at = HandAt();
    Frames(30);
    EXPECT_EQ(Line().positions, arm);
    EXPECT_EQ(HandAt(), at);
    EXPECT_FALSE(hc->isBack);
    EXPECT_FALSE(hc->move);

    // Down three units to the right of the hand: the hand keeps that offset and does not jump.
    Down(at + Vec2{3, 0});
    SlideTo(at + Vec2{3, -1}, 10, 0);
    for (int i = 0; i < 120 && (HandAt() - (at + Vec2{0, -1})).Length() > 0.01f; ++i)
        MoveFinger(at + Vec2{3 + ((i % 2) ? 0.005f : -0.005f), -1});
    EXPECT_NEAR(HandAt().x, at.x, 0.02f);
    EXPECT_NEAR(HandAt().y, at.y - 1, 0.02f);
}

// The arm leaves the body at the shoulder and goes with it when the character moves (the edge collider
// too once the arm has a shape); the hand starts at the end of the hanging arm. While the line shows
// it stands in for the skeleton's own arm, which is back once the line is hidden.
TEST_F(HandLevel, TheArmLeavesFromTheShoulderGoesWithItAndHandsTheDrawnArmBack) {
    Frames(1);
    SkeletonAnimation& body = *Find<AnimControll>("Character")->ani;
    Object* character = body.GetObject();
    auto shoulder = [&] { return body.BoneWorldPosition(HandControll::kShoulderBone).xy(); };
    auto edgeStart = [&] { return hc->lineCol->Points().front() + hc->GetObject()->Position().xy(); };
    EXPECT_LT(Vec2::Distance(LineAt(0).xy(), shoulder()), 1e-4f);
    EXPECT_EQ(LineAt(1), hc->OriginalHandPos->Position());
    EXPECT_EQ(HandObj()->Position(), hc->OriginalHandPos->Position());

    character->SetPosition(character->Position() + Vec3{0.4f, 0.3f, 0});
    Frames(1);
    EXPECT_LT(Vec2::Distance(LineAt(0).xy(), shoulder()), 1e-4f) << "the root follows the shoulder";

    ClearCrate();
    Grab();
    SlideTo(HandAt() + Vec2{1, 3});
    EXPECT_LT(Vec2::Distance(edgeStart(), shoulder()), 1e-4f);
    character->SetPosition(character->Position() + Vec3{-0.4f, 0.2f, 0});
    Frames(1);
    EXPECT_LT(Vec2::Distance(LineAt(0).xy(), shoulder()), 1e-4f);
    EXPECT_LT(Vec2::Distance(edgeStart(), shoulder()), 1e-4f) << "what props hit is where the arm is drawn";

    const int drawnArm = body.Skeleton().Data().FindSlot(HandControll::kDrawnArmSlots[0]);
    EXPECT_TRUE(body.StoodIn(drawnArm));
    hc->EndGame();
    Frames(int(0.5f / kStep) + 2);
    ASSERT_FALSE(Line().Enabled());
    EXPECT_FALSE(body.StoodIn(drawnArm)) << "the character has its own arm again";
}

TEST_F(HandLevel, AHandSentIntoASolidStopsAtItsSurfaceAndTheLineEndsThere) {
    Frames(1);
    Vec2 start = HandAt();
    Grab();
    SlideTo({start.x, 0}, 20, 60); // straight up through the crate (its bottom is at y -2.85)
    // The palm (radius 0.3, 0.35 ahead of the wrist) rests on the crate's bottom face.
    EXPECT_NEAR(HandAt().y, -2.85f - 0.65f, 0.03f);
    EXPECT_NEAR(HandAt().x, start.x, 0.03f);
    EXPECT_TRUE(Find<HandScript>("Hand")->onTouch);
    EXPECT_EQ(LineEnd(), HandObj()->Position()) << "where physics holds the hand";
}

struct SnapCase {
    const char* animation;
    bool snaps;
};
struct FirstTouch : HandLevel, ::testing::WithParamInterface<SnapCase> {};

TEST_P(FirstTouch, OnlyInTheIdleAnimationTheHandSnapsToTheDrawnArmAndTurnsAlongTheForearm) {
    auto* ani = Find<AnimControll>("Character");
    ani->setAnim(GetParam().animation, 0, true);
    Frames(1);
    Vec3 away = HandObj()->Position() + Vec3{1, 1, 0};
    HandObj()->SetPosition(away);
    HandObj()->SetRotation(0);
    hc->line->SetPosition(1, away);
    Grab();
    Vec3 r5 = ani->GetBonePos("r_arm5"), r4 = ani->GetBonePos("r_arm4");
    if (GetParam().snaps) {
        EXPECT_TRUE(Vec3::Approx(HandObj()->Position(), r5));
        EXPECT_NEAR(HandObj()->Rotation(), Object::NormalizeAngle(HandControll::FacingAngle((r5 - r4).xy())), 1e-3f);
    } else {
        EXPECT_EQ(HandObj()->Position(), away);
        EXPECT_EQ(HandObj()->Rotation(), 0);
    }
    EXPECT_EQ(LineEnd(), HandObj()->Position());
}

INSTANTIATE_TEST_SUITE_P(Animations, FirstTouch, ::testing::Values(SnapCase{"idle", true}, SnapCase{"happy", false}));

// The finger's point lies on the camera's plane, 10 in front of the play plane, so each step covers
// speed x step x d / sqrt(d^2 + 10^2): the hand eases in instead of jumping onto the finger.
TEST_F(HandLevel, TheReachEasesInWithTheCamerasDepth) {
    ClearCrate();
    Frames(1);
    Grab();
    for (float d : {0.5f, 2.0f, 8.0f}) {
        SCOPED_TRACE(d);
        Vec2 at = HandAt();
        MoveFinger(at + Vec2{0, d});
        float expected = 60 * kStep * d / std::sqrt(d * d + 100);
        EXPECT_NEAR(HandAt().y - at.y, expected, 1e-4f);
        EXPECT_NEAR(HandAt().x, at.x, 1e-4f);
        Up();
        Grab();
    }
}

TEST(HandFacing, TheHandsDownAxisPointsAlongTheDirection) {
    struct Case {
        Vec2 d;
        float angle;
    } cases[] = {{{0, -1}, 0}, {{1, 0}, 90}, {{-1, 0}, -90}, {{0, 1}, 180}, {{1, -1}, 45}, {{-1, 1}, -135}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.angle);
        EXPECT_NEAR(HandControll::FacingAngle(c.d), c.angle, 1e-3f);
        float r = c.angle * kDeg2Rad;
        Vec2 down{std::sin(r), -std::cos(r)}; // (0, -1) turned by the angle
        EXPECT_NEAR(Vec2::Dot(down, c.d.Normalized()), 1, 1e-5f);
    }
}

// At 60 frames and 50 steps a second one frame in six runs no step: a drag that begins there
// starts on the next step, from where the finger is then.
TEST_F(HandLevel, ADragBeganInAFrameWithoutAStepStartsOnTheNextStep) {
    world->SetFrameClock(std::make_unique<VirtualFrameClock>(1.0 / 60.0));
    Frames(1);
    bool seen = false;
    for (int attempt = 0; attempt < 8 && !seen; ++attempt) {
        int64_t steps = world->time.stepCount;
        Grab();
        if (world->time.stepCount != steps) { // the Began met a step at once
            Up();
            Frames(3); // five frames an attempt: every phase of the six-frame pattern comes round
            continue;
        }
        seen = true;
        EXPECT_FALSE(hc->move);
        int clicks = startClicks;
        Vec2 at = HandAt();
        MoveFinger(finger + Vec2{0.5f, 0});
        EXPECT_TRUE(hc->move) << "the kept Began reached the step";
        EXPECT_EQ(startClicks, clicks + 1);
        EXPECT_EQ(HandAt(), at) << "the offset is taken there; the hand does not jump";
        MoveFinger(finger + Vec2{0.5f, 0});
        MoveFinger(finger + Vec2{0.5f, 0});
        EXPECT_GT(HandAt().x, at.x);
    }
    EXPECT_TRUE(seen);
}

} // namespace
