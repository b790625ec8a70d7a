// The parts round the hand: grab targets, the hand's contact script, the animation wrapper, the
// outline, the self-running tutorial drag and moving props, on the fixture level.
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/gameplay/HandMove.h"
#include "game/gameplay/MoveObject.h"
#include "tests/engine/store/LogCapture.h"
#include "tests/game/gameplay/HandTestKit.h"

using namespace zv;
using namespace zvtest;

namespace {

TEST_F(HandLevel, AGrabTargetAnswersOnlyTheHandFindsItAndTurnsTheTutorialOffAtEveryFirstContact) {
    Frames(1);
    auto* grap = Find<HandGrap>("Cake");
    Object* tutorial = map->GetObject()->Child(1);
    Vec3 cake = Live("Cake")->Position();

    Object* ball = world->CreateObject("Ball", map->dynamicContent.Get());
    ball->tag = "Ball";
    ball->SetPosition(cake);
    // Without gravity the ball rests on the target instead of falling out of its trigger.
    ball->AddComponent<Rigidbody2D>()->gravityScale = 0;
    ball->AddComponent<CircleCollider2D>()->radius = 0.3f;
    Frames(3);
    EXPECT_FALSE(hc->grabbed);
    EXPECT_FALSE(grap->hand) << "not looked for on a contact that is not the hand's";
    EXPECT_TRUE(tutorial->ActiveSelf());
    // Removed at once, so that the ball's contact cannot mix with those of the hand below.
    world->DestroyImmediate(ball);

    // The second round begins with the hand already found, which shows that turning the tutorial
    // off does not depend on the search.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        tutorial->SetActive(true);
        HandObj()->SetPosition(cake - Vec3{0, 0.35f, 0});
        Frames(2);
        EXPECT_TRUE(hc->grabbed);
        EXPECT_EQ(hc->stealObj.Get(), grap);
        EXPECT_EQ(grap->hand.Get(), hc) << "found in the scene";
        EXPECT_FALSE(tutorial->ActiveSelf());
        // Three units aside is clear of the target; the end of the contact must drop both the
        // grabbed flag and the target.
        HandObj()->SetPosition(cake + Vec3{3, 0, 0});
        Frames(2);
        EXPECT_FALSE(hc->grabbed);
        EXPECT_FALSE(hc->stealObj);
    }
}

// The touch is a plain flag and not a count of contacts, so code reading it cannot take false to
// mean that the palm is free.
TEST_F(HandLevel, EndingEitherOfTwoSolidContactsClearsOnTouch) {
    ClearCrate();
    Frames(1);
    auto* script = Find<HandScript>("Hand");
    // The palm (radius 0.3) between two boxes that each just reach it.
    HandObj()->SetRotation(0);
    Vec2 palm = HandAt() + Vec2{0, -0.35f};
    // Half the box (0.5) plus the palm's radius (0.3) is 0.8, so centres 0.79 apart overlap by
    // 0.01 on each side.
    Object* left = AddSolid("Left", palm - Vec2{0.79f, 0}, {1, 1});
    AddSolid("Right", palm + Vec2{0.79f, 0}, {1, 1});
    Frames(2);
    ASSERT_TRUE(script->onTouch);
    left->SetPosition({-20, 0, 0});
    Frames(2);
    EXPECT_FALSE(script->onTouch) << "the last event wins, though the right box still touches";
}

// The two calls look at the playing animation at different moments: SetAnimation when it would
// start one, AddAnimationWithDelay when it is called and not again when its wait is over.
TEST_F(HandLevel, SetAnimationLeavesAPlayingAnimationAloneAndAddWithDelayChecksOnlyBeforeItsWait) {
    auto* ani = Find<AnimControll>("Character");
    AnimationState& state = ani->ani->AnimationState();
    // At a scale of 1 the half second fed in below moves the animation by the same half second, so
    // a restart would show as a time back at 0.
    state.SetTimeScale(1);
    state.Update(0.5f); // skeletons advance in the render pass, which this world has not
    ASSERT_EQ(state.CurrentName(0), "idle");
    double t = state.Current(0)->time;
    ASSERT_GT(t, 0.4);
    ani->SetAnimation("idle");
    EXPECT_EQ(state.Current(0)->time, t) << "not restarted";
    EXPECT_TRUE(ani->checkAni("idle"));

    ani->AddAnimationWithDelay("happy");
    // These frames end inside the wait, so the change to happy comes after the check has passed
    // and before the entry is queued.
    Frames(10);
    ani->setAnim("happy", 0, false); // happy now plays, yet the queued one still comes
    Frames(12);
    EXPECT_EQ(state.QueuedCount(0), 1u);

    // Setting an animation also clears what is queued behind it, so the entry from the first half
    // does not count in the last check.
    ani->setAnim("happy", 0, false);
    ani->AddAnimationWithDelay("happy"); // already playing: nothing queued
    // Longer than the 22 frames in which the first entry turned up, so one wrongly queued would be
    // seen.
    Frames(25);
    EXPECT_EQ(state.QueuedCount(0), 0u);
}

TEST_F(HandLevel, AnOutlineTakesTheOutlineMaterialWhileEnabledAndGivesTheOldOneBack) {
    Frames(1);
    auto* outline = Find<SpriteOutline>("Crate");
    auto* sprite = Find<SpriteRenderer>("Crate");
    EXPECT_EQ(sprite->material, SpriteRenderer::kOutlineMaterial);
    outline->SetEnabled(false);
    EXPECT_EQ(sprite->material, SpriteRenderer::kDefaultMaterial);
    // Size and colour are changed while the outline is off; enabling it has to hand the new values
    // to the sprite along with the material.
    outline->_outlineSize = 3;
    outline->color = Color(1, 0.8f, 0, 1);
    outline->SetEnabled(true);
    EXPECT_EQ(sprite->material, SpriteRenderer::kOutlineMaterial);
    EXPECT_EQ(sprite->properties.GetFloat("_OutlineSize"), 3);
    EXPECT_EQ(sprite->properties.GetColor("_OutlineColor"), Color(1, 0.8f, 0, 1));
}

TEST_F(HandLevel, TheTutorialDragWaitsGrowsTravelsPulsesFadesAndStartsAgain) {
    Frames(1);
    Object* tut = map->GetObject()->Child(1);
    auto* demo = tut->FindChild("Finger")->GetComponent<HandMove>();
    auto seg = [&](int i) { return demo->line[size_t(i)].Get(); };
    Vec3 p0 = tut->FindChild("P0")->LocalPosition();
    // Measured in local positions, the space in which the finger travels.
    float len0 = Vec3::Distance(p0, tut->FindChild("P1")->LocalPosition());
    EXPECT_EQ(demo->Obj().LocalPosition(), p0);
    EXPECT_EQ(demo->Obj().LocalScale(), Vec3{});
    // A segment's x size is its length, which grows behind the finger from 0; its thickness stays
    // at 0.3.
    EXPECT_EQ(seg(0)->size, (Vec2{0, 0.3f}));

    // With the frame before, about 0.42 s have passed, just short of the wait.
    Frames(20);
    EXPECT_EQ(demo->Obj().LocalScale(), Vec3{}) << "waits half a second";
    bool passedP1 = false, pulsed = false, restarted = false;
    for (int i = 0; i < 600 && !restarted; ++i) {
        // Read before the frame, so that the very step in which the finger reaches P1 and turns to
        // the next point (1 to 2) is caught. The first segment may miss the bend by no more than
        // one step of the finger.
        int before = demo->currentP;
        Frames(1);
        if (before == 1 && demo->currentP == 2) {
            passedP1 = true;
            EXPECT_NEAR(seg(0)->size.x, len0, HandMove::kStep + 0.01f) << "the first segment reaches the bend";
        }
        // delay2 lies strictly between 0 and 0.5 only while it is counting down.
        if (demo->delay2 < 0.5f && demo->delay2 > 0) pulsed = true;
        // currentP is 1 from the beginning, so it means a new round only after P1 has been passed.
        restarted = passedP1 && demo->currentP == 1;
    }
    ASSERT_TRUE(restarted);
    EXPECT_TRUE(pulsed);
    EXPECT_EQ(demo->Obj().LocalPosition(), p0);
    EXPECT_EQ(demo->Obj().LocalScale(), Vec3{});
    // The wait is wound up again too, so each round opens with the same half second.
    EXPECT_EQ(demo->delay, 0.5f);
    // Every segment starts from nothing again: one kept at its length would hang in the air ahead of
    // the hand as soon as the next round shows the segments.
    EXPECT_EQ(seg(1)->size.x, 0);
    EXPECT_EQ(seg(0)->size.x, 0);
    EXPECT_LT(seg(0)->color.a, 0.02f);
}

TEST_F(HandLevel, TheTutorialTurnsFaintWhileAFingerIsDownAndComesBackAfter) {
    Frames(1);
    Object* tut = map->GetObject()->Child(1);
    auto* demo = tut->FindChild("Finger")->GetComponent<HandMove>();
    auto* finger = demo->GetComponent<SpriteRenderer>();
    SpriteRenderer* seg = demo->line[0].Get();
    for (SpriteRenderer* r : {finger, seg}) {
        EXPECT_EQ(r->sortingLayer, SortingLayer::Hand) << "drawn with the real arm";
        EXPECT_LT(r->sortingOrder, hc->line->sortingOrder) << "and under it";
    }
    Frames(60); // travelling: the segment behind the hand is fully shown
    ASSERT_EQ(demo->currentP, 1);
    EXPECT_FLOAT_EQ(seg->color.a, 1);
    EXPECT_FLOAT_EQ(finger->color.a, 1);
    // With the crate gone the drag below meets nothing that could bend the arm or send it back.
    ClearCrate();
    Grab();
    // The qualifier is needed because the local sprite named finger hides the fixture's finger
    // position. The small moves keep the touch down while the tutorial fades.
    for (int i = 0; i < 15; ++i) MoveFinger(HandLevel::finger + Vec2{0.02f, 0.05f});
    EXPECT_NEAR(seg->color.a, HandMove::kFaint, 1e-4f) << "faint within a fifth of a second";
    EXPECT_NEAR(finger->color.a, HandMove::kFaint, 1e-4f);
    Up();
    Frames(15);
    EXPECT_FLOAT_EQ(finger->color.a, 1);
}

TEST_F(HandLevel, TheTutorialEndsWithTheOutcome) {
    Frames(1);
    Object* tut = map->GetObject()->Child(1);
    ASSERT_TRUE(tut->ActiveSelf());
    // The outcome is raised directly, and the tutorial must be off when the call returns, without
    // waiting for a frame.
    Find<WinLoseController>("Outcome")->OnLose();
    EXPECT_FALSE(tut->ActiveSelf()) << "not looping on behind the close-up and the result screen";
}

TEST_F(HandLevel, AHandLevelWithoutTheHandsBodySaysSoAndIgnoresTouches) {
    Vec3 hand = HandObj()->Position();
    // Cleared before the first frame, which is when the missing body is reported.
    hc->handPos.Reset();
    test::LogCapture log;
    Frames(1);
    EXPECT_EQ(log.Count(LogLevel::Error, {"HandControll", "handPos"}), 1);
    Down(hand.xy());
    for (int i = 1; i <= 10; ++i) MoveFinger(hand.xy() + Vec2{0.2f, 0.3f} * float(i));
    Up();
    // The retract and the obstacle hit are called straight on the hand as well: with no body they
    // must return without raising an event or adding a position to the arm.
    hc->HandBack();
    hc->VaCham();
    Frames(30);
    EXPECT_EQ(startClicks + losses, 0);
    EXPECT_EQ(Count(), 2);
}

struct PropRig : HandLevel {
    MoveObject* mover = nullptr;
    Object *prop = nullptr, *a = nullptr, *b = nullptr;
    // Call it before running a frame, since the mover begins its first leg in the first one. A
    // stays at the origin and B is 0.5 away, so a leg takes five steps of 0.1.
    void Make(bool loop, bool flip) {
        prop = world->CreateObject("Prop", map->dynamicContent.Get());
        a = world->CreateObject("A", map->dynamicContent.Get());
        b = world->CreateObject("B", map->dynamicContent.Get());
        b->SetPosition({0.5f, 0, 0});
        mover = world->CreateObject("Mover", map->dynamicContent.Get())->AddComponent<MoveObject>();
        mover->targetObj = Ref<Object>(prop);
        mover->startPoint = Ref<Object>(a);
        mover->endPoint = Ref<Object>(b);
        mover->LoopMove = loop;
        mover->flip = flip;
        mover->speed = 5; // 0.1 a step
    }
};

TEST_F(PropRig, WithoutLoopAPropJumpsBackAtEachArrivalRaisesItsEventAndWaitsAStep) {
    Make(false, false);
    int backs = 0;
    mover->backPointAction.AddListener([&] { ++backs; });
    std::vector<float> xs;
    for (int i = 0; i < 14; ++i) {
        Frames(1);
        xs.push_back(prop->Position().x);
    }
    // The first leg starts before the first step and moves at once, then once a step. At the end it
    // jumps back in the step after arriving and holds there one step before moving on.
    std::vector<float> want{0.2f, 0.3f, 0.4f, 0.5f, 0, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0, 0.1f, 0.2f, 0.3f};
    ASSERT_EQ(xs.size(), want.size());
    for (size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(xs[i], want[i], 1e-5f) << i;
    // The two events belong to the two zeros in the list, the fifth and the eleventh sample.
    EXPECT_EQ(backs, 2);
    mover->Stopmove();
    float at = prop->Position().x;
    Frames(5);
    EXPECT_EQ(prop->Position().x, at) << "a speed of 0 freezes it on the spot";
}

TEST_F(PropRig, InLoopModeWithFlipThePropMirrorsAtEachEnd) {
    Make(true, true);
    float sign = 1;
    int turns = 0;
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        float s = prop->LocalScale().x;
        // Only frames in which the prop has turned go on to the checks.
        if (s == sign) continue;
        // The mirror changes the sign of the x scale and must leave its size alone.
        EXPECT_EQ(s, -sign);
        float x = prop->Position().x;
        // The next leg starts in the step it turns, so it is one step (0.1) off the end by now.
        EXPECT_NEAR(std::min(std::abs(x), std::abs(x - 0.5f)), 0.1f, 1e-5f) << "turns only at an end";
        sign = s;
        ++turns;
    }
    // Thirty steps hold about six legs of five, so four turns leave room at both ends of the run.
    EXPECT_GE(turns, 4);
}

} // namespace
