// The grab and the walk home, the win signal, the lose retract, the stop and the end of the hand,
// on the fixture level.
#include "engine/physics/CircleCollider2D.h"
#include "game/gameplay/MoveObject.h"
#include "tests/engine/store/LogCapture.h"
#include "tests/game/gameplay/HandTestKit.h"

using namespace zv;
using namespace zvtest;

namespace {

constexpr float kWalkStep = 15 * kStep; // the fixture's DrawSpeed over one physics step

struct Sample {
    double t;
    int count;
    size_t obj;
    Vec3 end;
    Vec3 goal; // the bend the hand end heads for (Oldpos on the last stretch)
};

struct Grab : HandLevel {
    Vec2 cake{-0.6f, 3.2f};
    std::vector<Object*> bends;

    // The hand straight over the cake (the crate moved away), then three bends laid into the arm
    // with one wrapped object each, as if it had come round three props.
    void ReachCakeWithBends(std::initializer_list<Vec2> points = {{2, -4}, {2.5f, 0}, {1, 3}}) {
        ClearCrate();
        Frames(1);
        HandLevel::Grab();
        SlideTo(cake);
        ASSERT_TRUE(hc->grabbed) << "the palm is over the cake's trigger";
        Vec3 root = LineAt(0), end = LineEnd();
        std::vector<Vec3> line{root};
        for (Vec2 p : points) line.push_back({p, 0});
        line.push_back(end);
        hc->line->SetPositions(line);
        hc->Obj.clear();
        for (size_t i = 0; i < points.size(); ++i) {
            bends.push_back(world->CreateObject("Bend" + std::to_string(i + 1)));
            hc->Obj.emplace_back(bends.back());
        }
    }
    std::vector<Sample> Run(int frames, const std::function<void(int)>& each = nullptr) {
        std::vector<Sample> out;
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            out.push_back({world->time.time, Count(), hc->Obj.size(), LineEnd(), Count() > 2 ? LineAt(Count() - 2) : Oldpos()});
            if (each) each(i);
        }
        return out;
    }
    Vec3 Oldpos() const { return hc->Oldpos->Position(); }
};

TEST_F(Grab, TheWalkPullsTheArmInBendByBendAtDrawSpeedDroppingOneEntryPerBendAndWinsHalfASecondAfter) {
    ReachCakeWithBends();
    Object* cakeObj = Live("Cake");
    Up();
    double released = world->time.time;
    EXPECT_TRUE(hc->isBack) << "set at release";
    EXPECT_FALSE(Live("Cake/Glow")->ActiveSelf()) << "target hidden when the grab begins";
    auto trace = Run(400);

    // Nothing moves during the 0.25 s pause.
    size_t first = 0;
    while (first < trace.size() && trace[first].end == trace[0].end && trace[first].count == 5) ++first;
    ASSERT_LT(first, trace.size());
    EXPECT_NEAR(trace[first].t - released, 0.25, kStep + 1e-6);
    EXPECT_EQ(cakeObj->Parent(), HandObj()) << "carried from the end of the pause";

    // Every step the hand end moves DrawSpeed x step towards the bend before it, or lands on it;
    // the bend is dropped, with its one Obj entry, in the step after the landing.
    size_t home = 0;
    for (size_t i = first; i < trace.size() && !home; ++i) {
        const Sample& s = trace[i];
        const Sample& prev = trace[i - 1];
        SCOPED_TRACE(i);
        EXPECT_EQ(s.obj, size_t(s.count - 2));
        float moved = Vec3::Distance(s.end, prev.end);
        EXPECT_LE(moved, kWalkStep + 1e-4f);
        if (moved < kWalkStep - 1e-4f) {
            EXPECT_TRUE(Vec3::Approx(s.end, s.goal)) << "a short step only to land on the goal";
        }
        if (s.count == 2 && Vec3::Approx(s.end, Oldpos())) home = i;
    }
    ASSERT_NE(home, 0u) << "the first segment ends at Oldpos";
    // Remaining bends were dropped last-first.
    EXPECT_TRUE(hc->Obj.empty());

    // Time spent walking: each bend stretch and the final stretch take ceil(length / step) steps.
    std::vector<Vec3> poly{{2, -4, 0}, {2.5f, 0, 0}, {1, 3, 0}, trace[0].end};
    int expected = 0;
    expected += int(std::ceil(Vec3::Distance(poly[3], poly[2]) / kWalkStep - 1e-4f));
    expected += int(std::ceil(Vec3::Distance(poly[2], poly[1]) / kWalkStep - 1e-4f));
    expected += int(std::ceil(Vec3::Distance(poly[1], poly[0]) / kWalkStep - 1e-4f));
    expected += int(std::ceil(Vec3::Distance(poly[0], Oldpos()) / kWalkStep - 1e-4f));
    EXPECT_EQ(int(home - first) + 1, expected);

    ASSERT_EQ(wins, 1);
    EXPECT_NEAR(winAt - trace[home].t, 0.5 + kStep, kStep + 1e-6) << "0.5 s after the walk's last step";
    EXPECT_EQ(endClickAt, winAt);
    EXPECT_FALSE(Line().Enabled()) << "the arm is hidden at the win";
    EXPECT_EQ(cakeObj->Parent(), HandObj()) << "brought home";
    EXPECT_EQ(losses, 0);
}

// At 60 frames a second some frames run no step: the walk still moves DrawSpeed x step per step.
TEST_F(Grab, AtSixtyFramesASecondTheWalkAdvancesByPhysicsSteps) {
    ReachCakeWithBends({{1, 3}});
    Vec3 end = LineEnd();
    Up();
    world->SetFrameClock(std::make_unique<VirtualFrameClock>(1.0 / 60.0));
    for (int i = 0; i < 100 && LineEnd() == end; ++i) Frames(1);
    int64_t first = world->time.stepCount;
    for (int i = 0; i < 1000 && !(Count() == 2 && Vec3::Approx(LineEnd(), Oldpos())); ++i) Frames(1);
    ASSERT_TRUE(Vec3::Approx(LineEnd(), Oldpos()));
    int steps = int(world->time.stepCount - first) + 1;
    int expected = int(std::ceil(Vec3::Distance(end, {1, 3, 0}) / kWalkStep)) +
                   int(std::ceil(Vec3::Distance({1, 3, 0}, Oldpos()) / kWalkStep));
    EXPECT_EQ(steps, expected);
}

TEST_F(Grab, TheWalkDropsObjEntriesInBendOrderFromTheHandBack) {
    ReachCakeWithBends();
    Up();
    std::vector<std::string> lastEntry;
    Run(300, [&](int) {
        std::string n = hc->Obj.empty() ? "-" : hc->Obj.back()->name;
        if (lastEntry.empty() || lastEntry.back() != n) lastEntry.push_back(n);
    });
    EXPECT_EQ(lastEntry, (std::vector<std::string>{"Bend3", "Bend2", "Bend1", "-"}));
}

TEST_F(Grab, WithTouchOnlyNothingIsCarriedTheArmStaysAndOnWinFollowsThePauseByHalfASecond) {
    ReachCakeWithBends();
    hc->TouchOnly = true;
    Object* cakeObj = Live("Cake");
    Vec3 cakeAt = cakeObj->Position();
    std::vector<Vec3> arm = Line().positions;
    Up();
    double released = world->time.time;
    Run(60);
    EXPECT_EQ(cakeObj->Parent(), map->dynamicContent.Get());
    EXPECT_EQ(cakeObj->Position(), cakeAt);
    EXPECT_EQ(Line().positions, arm) << "not walked back";
    ASSERT_EQ(wins, 1);
    EXPECT_NEAR(winAt - released, 0.75, kStep + 1e-6);
    EXPECT_FALSE(Line().Enabled());
    EXPECT_FALSE(HandObj()->ActiveSelf()) << "the hand goes with its arm, not half a second later";
}

TEST_F(Grab, AMovingTargetStopsMovingAtTheGrab) {
    Live("Crate")->SetPosition({20, 20, 0});
    Object* cakeObj = Live("Cake");
    Vec3 at = cakeObj->Position();
    Object* a = world->CreateObject("A", map->dynamicContent.Get());
    Object* b = world->CreateObject("B", map->dynamicContent.Get());
    a->SetPosition(at);
    b->SetPosition(at + Vec3{0.6f, 0, 0});
    auto* mover = world->CreateObject("Mover", map->dynamicContent.Get())->AddComponent<MoveObject>();
    mover->targetObj = Ref<Object>(cakeObj);
    mover->startPoint = Ref<Object>(a);
    mover->endPoint = Ref<Object>(b);
    mover->LoopMove = true;
    mover->speed = 0.4f;
    Frames(1);
    EXPECT_EQ(cakeObj->GetComponent<HandGrap>()->getMove(), mover) << "the driver introduces itself";
    HandLevel::Grab();
    SlideTo(cakeObj->Position().xy(), 10, 30);
    ASSERT_TRUE(hc->grabbed);
    EXPECT_NE(cakeObj->Position(), at) << "it was moving";
    Up();
    Frames(int(0.25f / kStep) + 2);
    EXPECT_EQ(mover->speed, 0);
    EXPECT_EQ(mover->RunningSequences(), 0) << "its legs have ended";
}

TEST_F(Grab, AStopDuringTheWalkCollapsesTheArmRaisesEndClickAndNeverOnWin) {
    ReachCakeWithBends();
    Object* cakeObj = Live("Cake");
    Up();
    Run(30); // well into the first bend stretch
    ASSERT_EQ(cakeObj->Parent(), HandObj());
    Vec3 cakeAt = cakeObj->Position();
    hc->StopHand();
    double stopped = world->time.time;
    EXPECT_EQ(cakeObj->Parent(), map->dynamicContent.Get()) << "the carried cake is dropped where it is";
    EXPECT_TRUE(Vec3::Approx(cakeObj->Position(), cakeAt));
    EXPECT_FALSE(hc->lineCol->Enabled());
    EXPECT_FALSE(HandObj()->GetComponent<CircleCollider2D>()->Enabled());
    Run(2);
    EXPECT_EQ(LineAt(1), LineAt(0)) << "the arm collapses onto its root";
    EXPECT_EQ(endClicks, 1);
    EXPECT_TRUE(HandObj()->ActiveSelf());
    Run(int(0.5f / kStep));
    EXPECT_FALSE(HandObj()->ActiveSelf()) << "hidden 0.5 s after the stop";
    EXPECT_FALSE(Line().Enabled());
    EXPECT_NEAR(world->time.time - stopped, 0.5 + 2 * kStep, 1e-6);
    Run(100);
    EXPECT_EQ(wins, 0);
    EXPECT_EQ(endClicks, 1);
}

// The line's colour as a target is entered and left.
struct MarkCase {
    int count;
    bool back;
    Color over, after;
};
struct Marking : HandLevel, ::testing::WithParamInterface<MarkCase> {};

TEST_P(Marking, CyanWhileOverATargetThenRedFromAHundredPositionsElseTheArmColour) {
    Frames(1);
    auto* grap = Find<HandGrap>("Cake");
    hc->line->SetPositionCount(GetParam().count);
    hc->isBack = GetParam().back;
    hc->setStealMode(true, grap);
    EXPECT_TRUE(hc->grabbed);
    EXPECT_EQ(hc->stealObj.Get(), grap);
    EXPECT_EQ(Line().startColor, GetParam().over);
    EXPECT_EQ(Line().endColor, GetParam().over);
    hc->setStealMode(false, nullptr);
    EXPECT_FALSE(hc->grabbed);
    EXPECT_FALSE(hc->stealObj);
    EXPECT_EQ(Line().startColor, GetParam().after);
    EXPECT_EQ(Line().endColor, GetParam().after);
}

const Color kArm = Color(0.1803922f, 0.0627451f, 0.02352941f, 1);
INSTANTIATE_TEST_SUITE_P(Lines, Marking,
                         ::testing::Values(MarkCase{50, false, HandControll::kCyan, kArm},
                                           MarkCase{99, false, HandControll::kCyan, kArm},
                                           MarkCase{100, false, HandControll::kCyan, HandControll::kRed},
                                           MarkCase{110, true, HandControll::kRed, HandControll::kRed},
                                           MarkCase{60, true, kArm, kArm}));

// Over a target the arm's outline turns from dark ink to a wider white glow: a change of lightness
// and shape, not of hue alone.
TEST_F(HandLevel, OverATargetTheArmGlowsBesidesTurningCyan) {
    Frames(1);
    ASSERT_GT(Line().outlineWidth, 0);
    const Color ink = Line().outlineColor;
    const float width = Line().outlineWidth;
    EXPECT_LT(ink.r + ink.g + ink.b, 0.5f);
    hc->setStealMode(true, Find<HandGrap>("Cake"));
    EXPECT_GT(Line().outlineColor.r + Line().outlineColor.g + Line().outlineColor.b, 2.5f);
    EXPECT_GT(Line().outlineWidth, width);
    hc->setStealMode(false, nullptr);
    EXPECT_EQ(Line().outlineColor, ink);
    EXPECT_EQ(Line().outlineWidth, width);
}

TEST_F(HandLevel, EndGameHidesTheHandAndTheArmHalfASecondLaterWithoutAnyEvent) {
    Frames(1);
    hc->EndGame();
    Frames(int(0.5f / kStep) - 1);
    EXPECT_TRUE(HandObj()->ActiveSelf());
    EXPECT_TRUE(Line().Enabled());
    Frames(2);
    EXPECT_FALSE(HandObj()->ActiveSelf());
    EXPECT_FALSE(Line().Enabled());
    Frames(50);
    EXPECT_EQ(startClicks + endClicks + wins + losses, 0);
}

struct BackCase {
    const char* handBackAnim;
    const char* animationAfter;
};
struct LoseRetract : Grab, ::testing::WithParamInterface<BackCase> {};

TEST_P(LoseRetract, HandBackWalksTheArmHomeEmptyPlaysItsAnimationIfAnyAndRaisesOnLose) {
    ReachCakeWithBends();
    hc->setStealMode(false, nullptr);
    hc->setHandback(GetParam().handBackAnim);
    auto* ani = Find<AnimControll>("Character");
    ani->setAnim("idle", 0, true);
    hc->HandBack();
    EXPECT_TRUE(hc->isBack);
    EXPECT_EQ(ani->ani->AnimationState().CurrentName(0), GetParam().animationAfter);
    Run(400);
    ASSERT_EQ(losses, 1);
    EXPECT_EQ(wins, 0);
    EXPECT_EQ(Count(), 2);
    EXPECT_TRUE(Vec3::Approx(LineAt(1), Oldpos()));
    EXPECT_TRUE(hc->Obj.empty());
    Vec2 up = HandObj()->Up(), toRoot = (LineAt(0) - LineAt(1)).xy().Normalized();
    EXPECT_NEAR(Vec2::Dot(up, toRoot), 1, 1e-4f) << "ends facing its root";
}

INSTANTIATE_TEST_SUITE_P(Animations, LoseRetract,
                         ::testing::Values(BackCase{"sad", "sad"}, BackCase{"", "idle"}));

// Home with the prize: the hand settles into the character's hand and goes with it as it jumps, the
// prize upright whatever way the walk left it turned.
TEST_F(Grab, AfterTheWinTheHandFollowsTheCharactersHandAndThePrizeStaysUpright) {
    ReachCakeWithBends();
    Object* cakeObj = Live("Cake");
    Up();
    Run(600);
    ASSERT_EQ(wins, 1);
    ASSERT_EQ(cakeObj->Parent(), HandObj());
    // The walk ends at Oldpos, below the drawn arm's end; the hand has settled on it since.
    auto* ani = Find<AnimControll>("Character");
    EXPECT_LT(Vec3::Distance(HandObj()->Position(), ani->GetBonePos(HandControll::kHandBone)), 1e-3f)
        << "the prize is held in the character's own hand";
    HandObj()->SetRotation(140); // as a walk may leave it
    Frames(1);
    EXPECT_NEAR(cakeObj->Rotation(), 0, 1e-3f);
    const Vec3 before = HandObj()->Position();
    Object* character = Live("Character");
    character->SetPosition(character->Position() + Vec3{0.5f, 1.2f, 0}); // the jump
    Frames(3);
    EXPECT_NEAR(HandObj()->Position().x, before.x + 0.5f, 1e-3f);
    EXPECT_NEAR(HandObj()->Position().y, before.y + 1.2f, 1e-3f);
    float r = cakeObj->Rotation();
    EXPECT_NEAR(std::min(r, 360 - r), 0, 1e-3f);
}

// An obstacle sends the hand back while it only hovers over the target: the target is not the hand's
// child, so it stays exactly where it was for the whole lose walk.
TEST_F(Grab, AHoveredTargetStaysPutThroughTheLoseWalk) {
    ReachCakeWithBends();
    Object* cakeObj = Live("Cake");
    ASSERT_EQ(hc->stealObj.Get(), cakeObj->GetComponent<HandGrap>()) << "the hand hovers over the cake";
    ASSERT_NE(cakeObj->Parent(), HandObj());
    // A target wide enough that the hand stays over it all the way home (its trigger never ends).
    cakeObj->GetComponent<BoxCollider2D>()->SetSize({30, 30});
    Frames(1);
    const Vec3 before = cakeObj->Position();
    Object* parentBefore = cakeObj->Parent();
    hc->HandBack();
    float drift = 0;
    Run(400, [&](int) { drift = std::max(drift, (cakeObj->Position() - before).Length()); });
    ASSERT_EQ(losses, 1);
    ASSERT_TRUE(hc->stealObj) << "still hovering at the end of the walk";
    EXPECT_EQ(cakeObj->Parent(), parentBefore);
    EXPECT_LT(drift, 1e-5f) << "the hovered cake moved with the hand";
}

// The open question of a lose retract while the grab walk runs: the later walk ends the earlier.
TEST_F(Grab, AHandBackDuringTheGrabWalkEndsTheGrabWalkAndTheLoseWalkAloneFinishes) {
    ReachCakeWithBends();
    Object* cakeObj = Live("Cake");
    Up();
    Run(25);
    ASSERT_GT(Count(), 2) << "still among the bends";
    ASSERT_EQ(cakeObj->Parent(), HandObj());
    hc->HandBack();
    EXPECT_EQ(cakeObj->Parent(), map->dynamicContent.Get()) << "the carried cake is dropped";
    bool consistent = true;
    Run(400, [&](int) { consistent = consistent && hc->Obj.size() == size_t(Count() - 2); });
    EXPECT_TRUE(consistent) << "one walk pops one entry per bend";
    EXPECT_EQ(losses, 1);
    EXPECT_EQ(wins, 0);
    EXPECT_EQ(endClicks, 0);
    EXPECT_TRUE(Vec3::Approx(LineAt(1), Oldpos()));
}

TEST_F(HandLevel, AWholeWinRoundTheCrateFinishesTheLevel) {
    test::LogCapture log;
    Frames(1);
    Object* cake = Live("Cake");
    EXPECT_TRUE(map->GetObject()->Child(1)->ActiveSelf()) << "the tutorial shows on the newest level";
    Grab();
    Path({{1.2f, -4}, {1.2f, -0.5f}, {-0.6f, 3.0f}});
    ASSERT_TRUE(hc->grabbed);
    EXPECT_GE(Count(), 3) << "the arm wraps the crate";
    EXPECT_FALSE(map->GetObject()->Child(1)->ActiveSelf()) << "the tutorial is turned off at the target";
    Up();
    Frames(int(8.0f / kStep));
    EXPECT_EQ(wins, 1);
    EXPECT_EQ(cake->Parent(), HandObj());
    EXPECT_TRUE(map->isFinished);
    EXPECT_TRUE(gc->isLevelDone);
    EXPECT_EQ(log.Count(LogLevel::Info, {"FINISH LEVEL 1"}), 1);
    EXPECT_EQ(Find<AnimControll>("Character")->ani->AnimationState().CurrentName(0), "happy");
}

} // namespace
