// The moving props: both MoveObject modes, the jump back and its wait, flips, the stop for good,
// the scrolling tiles, the run to a finish point, bone following and the transform switch.
#include "engine/anim/SkeletonAnimation.h"
#include "game/gameplay/ChangeTransform.h"
#include "game/gameplay/FollowBone.h"
#include "game/gameplay/LeanToPos.h"
#include "game/gameplay/MoveController.h"
#include "game/gameplay/MoveObject.h"
#include "game/gameplay/moveWater.h"
#include "tests/engine/store/LogCapture.h"
#include "tests/game/gameplay/props/PropsTestKit.h"

#include <cmath>
#include <vector>

using namespace zv;
using namespace zvprops;

namespace {

// The world owns these objects. They stay null until Mover runs, and a test that calls TearDown
// and SetUp has to call Mover again, because the old pointers are dead by then.
struct MovingProps : PropsWorld {
    Object* prop = nullptr;
    Object* start = nullptr;
    Object* end = nullptr;

    // A prop between (0, 0) and (1, 0): at speed 5 a leg is ten steps of 0.1.
    MoveObject* Mover(bool loop, bool flip = false, bool rotate = false, float speed = 5) {
        start = Make("Start", {0, 0, 0});
        end = Make("End", {1, 0, 0});
        // In turn mode the prop stands below the middle of the two points, so their directions
        // from it mirror each other; otherwise it starts on the start point.
        prop = Make("Prop", rotate ? Vec3{0.5f, -1, 0} : Vec3{0, 0, 0});
        auto* m = Make("Driver")->AddComponent<MoveObject>();
        m->LoopMove = loop;
        m->flip = flip;
        m->rotate = rotate;
        m->speed = speed;
        m->targetObj = Ref<Object>(prop);
        m->startPoint = Ref<Object>(start);
        m->endPoint = Ref<Object>(end);
        return m;
    }
    float X() const { return prop->Position().x; }
};

TEST_F(MovingProps, WithoutLoopThePropJumpsBackAtEachArrivalRaisesTheEventAndWaitsOneStep) {
    MoveObject* m = Mover(false);
    std::vector<int64_t> jumps;
    m->backPointAction.AddListener([&] { jumps.push_back(Frame()); });
    // Seeded with the position before frame 1, so that the index equals the frame number that the
    // listener records.
    std::vector<float> x{0}; // x[f]: after frame f
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        x.push_back(X());
    }
    ASSERT_GE(jumps.size(), 4u);
    for (size_t k = 0; k < jumps.size(); ++k) {
        SCOPED_TRACE(k);
        // For a jump in frame f the prop is at 0 after f, at 0.1 after f + 1 and at 1 after f +
        // 10; the next jump comes in f + 11.
        size_t f = size_t(jumps[k]);
        EXPECT_FLOAT_EQ(x[f - 1], 1) << "it sat on the end point for the step before the jump";
        EXPECT_FLOAT_EQ(x[f], 0) << "placed on the start point, and not moved in that step";
        EXPECT_NEAR(x[f + 1], 0.1f, 1e-5f) << "then on at speed";
        // Ten steps of travel, the step on the end point: with the step's wait, eleven a round.
        if (k > 0) {
            EXPECT_EQ(jumps[k] - jumps[k - 1], 11);
        }
    }
    EXPECT_FLOAT_EQ(prop->LocalScale().x, 1) << "flip is a loop-mode setting";
}

TEST_F(MovingProps, InLoopModeWithFlipTheXScaleChangesSignAtEachEnd) {
    Mover(true, true);
    // Unequal sizes other than 1 show that a flip only changes the sign of x: writing 1 or -1, or
    // touching y, would fail below.
    prop->SetLocalScale({2, 3, 1});
    float sign = 1, before = X();
    std::vector<float> flippedAt; // where the prop stood when its scale flipped (it turns back at once)
    for (int i = 0; i < 80; ++i) {
        Frames(1);
        float s = prop->LocalScale().x;
        EXPECT_FLOAT_EQ(std::fabs(s), 2);
        EXPECT_FLOAT_EQ(prop->LocalScale().y, 3);
        if ((s > 0) != (sign > 0)) flippedAt.push_back(before);
        sign = s;
        before = X();
    }
    ASSERT_GE(flippedAt.size(), 5u);
    // The first leg runs to the end point, so flips with an even index happen at x = 1 and odd
    // ones at x = 0.
    for (size_t k = 0; k < flippedAt.size(); ++k) EXPECT_FLOAT_EQ(flippedAt[k], k % 2 == 0 ? 1 : 0) << k;
}

TEST_F(MovingProps, TurnModeSwingsTheFacingBetweenThePointsWithoutTravelling) {
    Mover(true, false, true, 4);
    // From (0.5, -1) the directions away from the points: towards the end first, then the start.
    Vec2 awayEnd = Vec2{-0.5f, -1}.Normalized(), awayStart = Vec2{0.5f, -1}.Normalized();
    // Facings reached, in order. A facing held for several frames is entered once, because it is
    // compared with the last entry.
    std::vector<Vec2> reached;
    for (int i = 0; i < 150; ++i) {
        Frames(1);
        EXPECT_EQ(prop->Position(), (Vec3{0.5f, -1, 0}));
        Vec2 up = prop->Up();
        // Up is matched within 1e-4 but the ideal direction is stored, so the comparison at the
        // end can be exact.
        for (Vec2 d : {awayEnd, awayStart})
            if ((up - d).Length() < 1e-4f && (reached.empty() || !(reached.back() == d))) reached.push_back(d);
    }
    ASSERT_GE(reached.size(), 3u);
    for (size_t k = 0; k < reached.size(); ++k) EXPECT_EQ(reached[k], k % 2 == 0 ? awayEnd : awayStart) << k;
}

TEST_F(MovingProps, SpeedZeroMidLegFreezesThePropForGood) {
    struct Case {
        const char* what;
        bool loop, rotate;
        // A plain function pointer: the lambdas capture nothing and reach the world only through
        // the component they are given.
        void (*stop)(MoveObject*);
    };
    for (Case c : {Case{"loop, set to 0", true, false, [](MoveObject* m) { m->speed = 0; }},
                   Case{"jump back, Stopmove", false, false, [](MoveObject* m) { m->Stopmove(); }},
                   Case{"turn, MoveController", true, true, [](MoveObject* m) {
                            auto* mc = m->GetObject()->AddComponent<MoveController>();
                            mc->move = {Ref<MoveObject>(m)};
                            mc->StopMove();
                        }}}) {
        SCOPED_TRACE(c.what);
        TearDown(); // a fresh world per case
        SetUp();
        MoveObject* m = Mover(c.loop, false, c.rotate);
        // In the two travelling cases a leg of length 1 needs ten steps of 0.1, so four frames
        // leave the prop between the points.
        Frames(4);
        c.stop(m);
        Vec3 at = prop->Position();
        float facing = prop->Rotation();
        // One frame has to pass at speed 0 so that the running leg can notice it; in the case that
        // only writes the field, raising it straight away would leave no trace of the stop.
        Frames(1);
        m->speed = 5; // raised again: no leg restarts
        Frames(40);
        EXPECT_EQ(prop->Position(), at);
        EXPECT_FLOAT_EQ(prop->Rotation(), facing);
        // The sequences have ended, not just paused, which is why the raised speed has nothing
        // left to drive.
        EXPECT_EQ(m->RunningSequences(), 0);
    }
}

TEST_F(MovingProps, LegsBetweenTwoPointsInOnePlaceStopWithAWarningInsteadOfSpinning) {
    for (bool rotate : {false, true}) {
        SCOPED_TRACE(rotate ? "turn" : "loop");
        TearDown();
        SetUp();
        MoveObject* m = Mover(true, false, rotate);
        if (rotate) { // both straight above the prop: one facing, straight down, against its up
            start->SetPosition({0.5f, 0, 0});
            end->SetPosition({0.5f, 1, 0});
        } else {
            end->SetPosition(start->Position());
        }
        test::LogCapture log;
        // Many frames, yet one warning: the sequence has to end once a leg has no length rather
        // than warn again each frame.
        Frames(300);
        EXPECT_EQ(log.Count(LogLevel::Warning, {"MoveObject", "same place"}), 1);
        EXPECT_EQ(m->RunningSequences(), 0);
        if (rotate) {
            EXPECT_NEAR((prop->Up() - Vec2{0, -1}).Length(), 0, 1e-4f) << "turned round first";
        }
    }
}

TEST_F(MovingProps, TwoTilesScrollSeamlesslyFromPos2TowardsPos1) {
    Object* a = Make("Tile1", {0, 0, 0});
    Object* b = Make("Tile2", {1.28f, 0, 0});
    auto* w = Make("Water")->AddComponent<moveWater>();
    w->speed = 3;
    w->obj1 = Ref<Object>(a);
    w->obj2 = Ref<Object>(b);
    int wrapsA = 0, wrapsB = 0; // a tile sent from the front to the back
    // Positions of the previous frame, needed to spot a wrap: the tiles run to the left, so an x
    // that grew means the tile was sent to the back.
    float ax = 0, bx = 1.28f;
    for (int i = 0; i < 200; ++i) {
        Frames(1);
        SCOPED_TRACE(i);
        EXPECT_NEAR(Vec3::Distance(a->Position(), b->Position()), 1.28f, 1e-4f) << "edge to edge";
        for (Object* t : {a, b}) {
            EXPECT_EQ(t->Position().y, 0);
            EXPECT_GE(t->Position().x, -1.28f - 1e-4f);
            EXPECT_LE(t->Position().x, 1.28f + 1e-4f);
        }
        wrapsA += a->Position().x > ax;
        wrapsB += b->Position().x > bx;
        ax = a->Position().x;
        bx = b->Position().x;
    }
    // Not set by the test: the component takes both from where the two tiles stood at the
    // beginning.
    EXPECT_EQ(w->pos1, (Vec3{0, 0, 0}));
    EXPECT_EQ(w->pos2, (Vec3{1.28f, 0, 0}));
    // 1.28 at 0.06 a step is 22 steps a phase: nine phases, the tiles taking turns at the back.
    EXPECT_EQ(wrapsA, 5);
    // Tile1 starts in front and wraps at about frames 22, 66, 110, 154 and 198, Tile2 at about 44,
    // 88, 132 and 176.
    EXPECT_EQ(wrapsB, 4);
}

TEST_F(MovingProps, ARunToTheFinishRaisesItsActionOnceOnArrival) {
    Object* target = Make("Ball", {0, 0, 0});
    Object* finish = Make("Finish", {0, 1, 0});
    auto* run = Make("Run")->AddComponent<LeanToPos>();
    run->speed = 2;
    run->target = Ref<Object>(target);
    run->finishP = Ref<Object>(finish);
    std::vector<int64_t> actions;
    run->action.AddListener([&] { actions.push_back(Frame()); });
    Frames(5);
    EXPECT_EQ(target->Position(), (Vec3{0, 0, 0})) << "nothing before StartRun";
    ASSERT_TRUE(Registry::Get().Call(run, "StartRun"));
    int64_t started = Frame();
    Frames(3);
    // It must neither restart the run nor add a second one: the action still comes once, and 25
    // frames after the first call.
    run->StartRun(); // a second call mid-run
    Frames(40);
    EXPECT_EQ(target->Position(), (Vec3{0, 1, 0}));
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions[0] - started, 25) << "1 unit at 0.04 a step, then the step that sees the arrival";
}

TEST_F(MovingProps, AFollowerSitsOnItsBoneAndPointsAwayFromTheSecondBone) {
    Object* hero = Make("Hero", {1, -2, 0});
    hero->SetActive(false); // the file is read when the component comes alive
    auto* ske = hero->AddComponent<SkeletonAnimation>();
    ske->dataFile = "characters/hero.json";
    ske->animationName = "";
    hero->SetActive(true);
    ASSERT_TRUE(ske->IsLoaded());
    auto* hat = Make("Hat")->AddComponent<FollowBone>();
    hat->ske = Ref<SkeletonAnimation>(ske);
    hat->boneName = "head";
    hat->boneName2 = "torso";
    auto* badge = Make("Badge")->AddComponent<FollowBone>();
    badge->ske = Ref<SkeletonAnimation>(ske);
    badge->boneName = "r_arm5";
    hero->SetPosition({-2, 1, 0}); // the bones go with their owner
    Frames(1);
    // Read after the frame that lets the followers catch up with the moved hero.
    Vec3 head = ske->BoneWorldPosition("head"), torso = ske->BoneWorldPosition("torso");
    EXPECT_TRUE(Vec3::Approx(hat->Obj().Position(), head));
    Vec2 away = (head - torso).xy().Normalized();
    EXPECT_NEAR((hat->Obj().Up() - away).Length(), 0, 1e-4f);
    EXPECT_TRUE(Vec3::Approx(badge->Obj().Position(), ske->BoneWorldPosition("r_arm5")));
    EXPECT_FLOAT_EQ(badge->Obj().Rotation(), 0) << "no second bone: position only";
}

TEST_F(MovingProps, SetScaleScalesAndPlacesOnlyWhenThePositionIsNotZero) {
    struct Case {
        Vec3 position;
        Vec3 expected;
    };
    // A zero position means leave the object where it is: the box stays at (3, 4, 0) in the first
    // case and goes to (-1, 2, 0) in the second. The exact origin therefore cannot be asked for as
    // a destination.
    for (Case c : {Case{{0, 0, 0}, {3, 4, 0}}, Case{{-1, 2, 0}, {-1, 2, 0}}}) {
        Object* box = Make("Box", {3, 4, 0});
        auto* ct = Make("Switch")->AddComponent<ChangeTransform>();
        ct->position = c.position;
        ct->scale = {0.5f, 2, 1};
        ASSERT_TRUE(Registry::Get().Call(ct, "SetScale", Ref<Object>(box))) << "wired by name with the object";
        // No frame has run: position and scale are written within the call.
        EXPECT_EQ(box->Position(), c.expected);
        EXPECT_EQ(box->LocalScale(), (Vec3{0.5f, 2, 1}));
    }
}

} // namespace
