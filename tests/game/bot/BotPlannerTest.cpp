// The solver bot's planner on small scenes: the ways it finds keep the palm off what is in the way,
// keep the arm off what catches it, and wait for moving hazards.
#include "game/bot/BotPlanner.h"

#include <gtest/gtest.h>

using zv::Vec2;

namespace {

BotPoly Box(Vec2 c, Vec2 half) {
    return BotPoly::Hull({{c.x - half.x, c.y - half.y}, {c.x + half.x, c.y - half.y}, {c.x + half.x, c.y + half.y},
                          {c.x - half.x, c.y + half.y}});
}

BotScene Scene(Vec2 hand, Vec2 target) {
    BotScene s;
    s.hand = hand;
    s.target = target;
    return s;
}

// The smallest distance from the palm's travel along the way (palm ahead of the body) to a shape.
float PalmClearance(const BotPath& p, const BotPoly& shape) {
    float best = 1e9f;
    for (size_t i = 1; i < p.points.size(); ++i) {
        Vec2 a = p.points[i - 1], b = p.points[i];
        Vec2 u = (b - a).Normalized() * BotHandModel::kPalmLead;
        bool last = i + 1 == p.points.size();
        best = std::min(best, shape.SegmentDistance(a + u, last ? b - u : b + u));
    }
    return best;
}

bool StraightBlocked(const BotScene& s, const BotPoly& shape) { return shape.SegmentDistance(s.hand, s.target) < 0.3f; }

TEST(BotPlanner, GoesRoundASolidInFrontOfTheTarget) {
    BotScene s = Scene({0, -7}, {0, 3});
    s.solids.push_back(Box({0, -1}, {1.5f, 0.7f}));
    ASSERT_TRUE(StraightBlocked(s, s.solids[0]));
    BotPath p = BotPlanner::Plan(s, {});
    ASSERT_TRUE(p.Ok()) << p.problem;
    EXPECT_GT(p.points.size(), 2u) << "a way with a turn";
    EXPECT_GE(PalmClearance(p, s.solids[0]), 0.45f - 1e-3f);
    EXPECT_EQ(p.points.front(), s.hand);
    EXPECT_EQ(p.points.back(), s.target);
}

TEST(BotPlanner, KeepsThePalmOffAFreezingObstacleOnTheStraightLine) {
    BotScene s = Scene({0, -7}, {0, 3});
    s.hazards.push_back({BotPoly::Circle({0, -2}, 0.6f)});
    BotPath p = BotPlanner::Plan(s, {});
    ASSERT_TRUE(p.Ok()) << p.problem;
    EXPECT_GE(PalmClearance(p, s.hazards[0].shape), 0.45f - 1e-3f);
}

TEST(BotPlanner, FindsNoWayThroughAWallOfObstacles) {
    BotScene s = Scene({0, -7}, {0, 3});
    s.hazards.push_back({Box({0, -1}, {6, 0.5f})});
    BotPath p = BotPlanner::Plan(s, {});
    EXPECT_FALSE(p.Ok());
    EXPECT_FALSE(p.problem.empty());
}

TEST(BotPlanner, AnotherWayIsADifferentWay) {
    BotScene s = Scene({0, -7}, {0, 3});
    s.solids.push_back(Box({0, -1}, {1.5f, 0.7f}));
    BotPath first = BotPlanner::Plan(s, {0.45f, false, 0});
    BotPath other = BotPlanner::Plan(s, {0.45f, false, 1});
    ASSERT_TRUE(first.Ok() && other.Ok());
    // One passes the box on its left, the other on its right.
    auto side = [](const BotPath& p) {
        float x = 0;
        for (Vec2 q : p.points) x += q.x;
        return x > 0;
    };
    EXPECT_NE(side(first), side(other));
}

// A saw sweeps the middle and catches the arm: only a way that wraps the arm round the pegs on
// the right keeps the arm out of its sweep.
TEST(BotPlanner, WrapsTheArmRoundPegsToKeepItOffWhatCatchesIt) {
    BotScene s = Scene({-0.56f, -7.3f}, {0.5f, 4});
    s.solids.push_back(BotPoly::Circle({3.6f, -1.2f}, 0.35f));
    s.solids.push_back(BotPoly::Circle({3.8f, 2.2f}, 0.35f));
    s.movers.push_back({{-2.5f, 0.5f}, {2.5f, 0.5f}, 2, true, {0, 0.5f}, true});
    s.hazards.push_back({BotPoly::Circle({0, 0.5f}, 0.7f), 0, true});
    BotPath p = BotPlanner::Plan(s, {});
    ASSERT_TRUE(p.Ok()) << p.problem;
    BotPoly sweep = s.Sweep(s.hazards[0]);
    std::vector<Vec2> walked;
    for (Vec2 q : p.points) {
        walked.push_back(q);
        auto arm = BotPlanner::ArmFor(s, walked);
        for (size_t i = 1; i < arm.size(); ++i) EXPECT_GT(sweep.SegmentDistance(arm[i - 1], arm[i]), 0.1f);
    }
    EXPECT_GT(p.points[p.points.size() - 2].x, 3.2f) << "the last turn is beyond the saw's reach";
}

// A hazard that crosses the way back and forth: the timed plan stops before its track, and going on
// is clear only while the hazard is away.
TEST(BotPlanner, WaitsForAMovingObstacleToPass) {
    BotScene s = Scene({0, -7}, {0, 3});
    s.movers.push_back({{-4, -2}, {4, -2}, 2, true, {-4, -2}, true});
    s.hazards.push_back({BotPoly::Circle({-4, -2}, 0.5f), 0});
    BotPath p = BotPlanner::Plan(s, {0.45f, true, 0});
    ASSERT_TRUE(p.Ok()) << p.problem;
    size_t w = 0;
    while (w < p.points.size() && !p.waitHere[w]) ++w;
    ASSERT_LT(w, p.points.size()) << "a point to wait at";
    EXPECT_LT(p.points[w].y, -2 - 0.5f - 0.45f) << "it waits short of the track";

    // The saw comes from the left towards the middle: going now would meet it.
    s.movers[0].pos = {-1, -2};
    s.hazards[0].shape = BotPoly::Circle({-1, -2}, 0.5f);
    EXPECT_FALSE(BotPlanner::ClearToGo(s, p, w, p.points[w], 0.45f));
    // Once it has passed the middle and heads away to the right, the way is clear.
    s.movers[0].pos = {2.5f, -2};
    s.hazards[0].shape = BotPoly::Circle({2.5f, -2}, 0.5f);
    EXPECT_TRUE(BotPlanner::ClearToGo(s, p, w, p.points[w], 0.45f));
}

TEST(BotMover, TurnsAtTheEndsOrJumpsBack) {
    struct Case {
        bool loop;
        double seconds;
        Vec2 expected;
    } cases[] = {
        {true, 1.0, {2, 0}},   // halfway to b
        {true, 3.0, {2, 0}},   // reached b at 2 s, one second back
        {false, 3.0, {2, 0}},  // jumped back to a at 2 s (and a step), then on again
    };
    for (const Case& c : cases) {
        BotMover m{{0, 0}, {4, 0}, 2, c.loop, {0, 0}, true};
        Vec2 p = m.PositionIn(c.seconds);
        EXPECT_NEAR(p.x, c.expected.x, c.loop ? 1e-4f : 0.05f) << "loop " << c.loop << " at " << c.seconds;
    }
}

TEST(BotHandModel, CreepsNearTheFingerAndNeverOvershoots) {
    Vec2 at{0, 0};
    Vec2 far = BotHandModel::Step(at, {10, 0});
    Vec2 near = BotHandModel::Step(at, {0.5f, 0});
    EXPECT_GT(far.x, near.x * 5);
    EXPECT_LT(near.x, 0.5f);
    EXPECT_NEAR(far.x, 1.2f * 10 / std::sqrt(200.0f), 1e-4f);
}

// Every obstacle catches the arm: once the hand has crossed a track, the arm lies across it until the
// walk home pulls it in. So going on is clear only when the hazard stays off the arm for the whole rest
// of the level, not only off the palm until the next wait.
TEST(BotPlanner, ATimedCrossingIsARaceUntilTheWalkHomeHasPulledTheArmIn) {
    struct Case {
        const char* what;
        float speed;    // the saw's
        Vec2 sawAt;     // where it is when the hand would go on
        bool towardsB;  // heading right
        bool clear;
    };
    for (Case c : {Case{"slow, heading away: back long after the arm is home", 0.6f, {1.5f, -2}, true, true},
                   Case{"fast, heading away: back at the arm before the walk home is done", 4.0f, {1.5f, -2}, true, false},
                   Case{"slow, coming at the middle from the right", 0.6f, {1.4f, -2}, false, false}}) {
        SCOPED_TRACE(c.what);
        BotScene s = Scene({0, -7}, {0, 3});
        s.movers.push_back({{-4, -2}, {4, -2}, c.speed, true, c.sawAt, c.towardsB});
        s.hazards.push_back({BotPoly::Circle(c.sawAt, 0.5f), 0, true});
        BotPath p = BotPlanner::Plan(s, {0.45f, true, 0});
        ASSERT_TRUE(p.Ok()) << p.problem;
        size_t w = 0;
        while (w < p.points.size() && !p.waitHere[w]) ++w;
        ASSERT_LT(w, p.points.size()) << "a point to wait at";
        EXPECT_EQ(BotPlanner::ClearToGo(s, p, w, p.points[w], 0.45f), c.clear);
    }
}

} // namespace
