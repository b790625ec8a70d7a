#include "PhysicsFixture.h"

#include "engine/core/Input.h"

#include <gtest/gtest.h>

using namespace zv;
using namespace zvtest;

namespace {

// Along y = 0, left to right: Inner (layer 3, -0.5..0.5), Sensor (a trigger, layer 2, 1.5..2.5),
// Wall (layer 1, 4..6) and Edge (a vertical segment at x = 8, layer 4). Up at y = 10 a capsule
// (layer 5), made of three shapes.
struct Lane : PhysicsFixture {
    Lane() {
        auto add = [&](const char* name, Vec2 pos, int layer) {
            Object* o = Make(name, pos);
            o->layer = layer;
            return o;
        };
        Box(add("Inner", {0, 0}, 3), {1, 1});
        Box(add("Sensor", {2, 0}, 2), {1, 1}, true);
        Box(add("Wall", {5, 0}, 1), {2, 2});
        add("Edge", {8, 0}, 4)->AddComponent<EdgeCollider2D>()->SetPoints({{0, -1}, {0, 1}});
        auto* cap = add("Capsule", {0, 10}, 5)->AddComponent<CapsuleCollider2D>();
        cap->size = {1, 3};
    }
};

struct RayCase {
    const char* name;
    Vec2 origin, direction;
    float length;
    uint32_t mask;
    bool hitTriggers, hitStartInside;
    const char* expectObject; // nullptr: no hit
    Vec2 expectPoint;
    Vec2 expectNormal;
    float expectDistance;
};
void PrintTo(const RayCase& c, std::ostream* os) { *os << c.name; }

class Raycast : public ::testing::TestWithParam<RayCase> {};

TEST_P(Raycast, ReportsTheFirstHitThePoliciesAllow) {
    const RayCase& c = GetParam();
    Lane lane;
    lane.physics->raysHitTriggers = c.hitTriggers;
    lane.physics->raysHitStartInside = c.hitStartInside;
    auto hit = lane.physics->Raycast(c.origin, c.direction, c.length, c.mask);
    if (!c.expectObject) {
        EXPECT_FALSE(hit) << "hit " << hit->object->name;
        return;
    }
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name, c.expectObject);
    EXPECT_EQ(hit->collider->GetObject(), hit->object);
    EXPECT_NEAR(hit->point.x, c.expectPoint.x, 1e-3);
    EXPECT_NEAR(hit->point.y, c.expectPoint.y, 1e-3);
    EXPECT_NEAR(hit->normal.x, c.expectNormal.x, 1e-3);
    EXPECT_NEAR(hit->normal.y, c.expectNormal.y, 1e-3);
    EXPECT_NEAR(hit->distance, c.expectDistance, 1e-3);
    EXPECT_NEAR(hit->fraction * c.length, c.expectDistance, 1e-3);
}

constexpr uint32_t L1 = 1u << 1, L2 = 1u << 2, L4 = 1u << 4, L5 = 1u << 5;

INSTANTIATE_TEST_SUITE_P(
    Physics, Raycast,
    ::testing::Values(
        RayCase{"AllLayersFirstSolid", {-3, 0}, {1, 0}, 20, kAllLayers, false, false, "Inner", {-0.5f, 0}, {-1, 0}, 2.5f},
        RayCase{"DirectionNeedNotBeUnit", {-3, 0}, {5, 0}, 20, kAllLayers, false, false, "Inner", {-0.5f, 0}, {-1, 0}, 2.5f},
        RayCase{"MaskSkipsOtherLayers", {-3, 0}, {1, 0}, 20, L1, false, false, "Wall", {4, 0}, {-1, 0}, 7},
        RayCase{"TooShort", {-3, 0}, {1, 0}, 2.4f, kAllLayers, false, false, nullptr, {}, {}, 0},
        RayCase{"TriggerSkippedByDefault", {-3, 0}, {1, 0}, 20, L2, false, false, nullptr, {}, {}, 0},
        RayCase{"TriggerWhenAllowed", {-3, 0}, {1, 0}, 20, L2, true, false, "Sensor", {1.5f, 0}, {-1, 0}, 4.5f},
        RayCase{"ZeroLength", {-3, 0}, {1, 0}, 0, kAllLayers, false, false, nullptr, {}, {}, 0},
        RayCase{"ZeroDirection", {-3, 0}, {0, 0}, 20, kAllLayers, false, false, nullptr, {}, {}, 0},
        RayCase{"StartInsideSkipsThatCollider", {0, 0}, {1, 0}, 20, kAllLayers, false, false, "Wall", {4, 0}, {-1, 0}, 4},
        RayCase{"StartInsideReportedWhenAllowed", {0, 0}, {1, 0}, 20, kAllLayers, false, true, "Inner", {0, 0}, {-1, 0}, 0},
        RayCase{"StartInsideCompoundShape", {0, 10}, {0, 1}, 5, L5, false, false, nullptr, {}, {}, 0},
        RayCase{"EdgeFromTheRight", {10, 0}, {-1, 0}, 5, L4, false, false, "Edge", {8, 0}, {1, 0}, 2},
        RayCase{"EdgeFromTheLeft", {7, 0}, {1, 0}, 5, L4, false, false, "Edge", {8, 0}, {-1, 0}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Physics, QueriesSeeTransformsWrittenSinceTheLastStep) {
    Lane lane;
    Object* wall = lane.world->FindObject("Wall");
    wall->SetPosition({5, 3, 0}); // no step in between
    EXPECT_FALSE(lane.physics->Raycast({-3, 0}, {1, 0}, 20, L1));
    auto hit = lane.physics->Raycast({-3, 3}, {1, 0}, 20, L1);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.x, 4, 1e-3);
}

// A query brings only the colliders on its layers up to date; one moved meanwhile on another layer
// is still where it was for Box2D, and is found at its new place as soon as a query can see it:
// after a step, or at once when it moved onto the query's layer.
TEST(Physics, AQuerySyncsTheCollidersOnItsLayersAndOneThatMovedOntoThem) {
    constexpr uint32_t L3 = 1u << 3;
    Lane lane;
    Object* wall = lane.world->FindObject("Wall");
    wall->SetPosition({5, 3, 0});
    EXPECT_FALSE(lane.physics->Raycast({-3, 3}, {1, 0}, 20, L3)) << "layer 3 sees no wall";
    wall->layer = 3;
    auto hit = lane.physics->Raycast({-3, 3}, {1, 0}, 20, L3);
    ASSERT_TRUE(hit) << "moved onto layer 3: brought in";
    EXPECT_EQ(hit->object, wall);
    EXPECT_NEAR(hit->point.x, 4, 1e-3);
    EXPECT_FALSE(lane.physics->Raycast({-3, 3}, {1, 0}, 20, L1)) << "and gone from layer 1";
    wall->layer = 1;
    wall->SetPosition({5, -3, 0});
    lane.physics->Raycast({-3, 10}, {1, 0}, 20, L5); // the capsule's layer only
    lane.physics->SyncTransforms();
    auto full = lane.physics->Raycast({-3, -3}, {1, 0}, 20, L1);
    ASSERT_TRUE(full);
    EXPECT_EQ(full->object, wall);
}

TEST(Physics, OverlapTestsReportEveryColliderTriggersIncluded) {
    Lane lane;
    auto names = [](const std::vector<Collider2D*>& cs) {
        std::vector<std::string> n;
        for (auto* c : cs) n.push_back(c->GetObject()->name);
        return n;
    };
    using N = std::vector<std::string>;
    EXPECT_EQ(names(lane.physics->OverlapPoint({2, 0})), N{"Sensor"});
    EXPECT_EQ(names(lane.physics->OverlapPoint({2, 0}, L1)), N{});
    EXPECT_EQ(names(lane.physics->OverlapPoint({3, 0})), N{});
    EXPECT_EQ(names(lane.physics->OverlapCircle({1, 0}, 0.6f)), (N{"Inner", "Sensor"}));
    EXPECT_EQ(names(lane.physics->OverlapBox({3, 0}, {3.2f, 0.5f}, 0)), (N{"Sensor", "Wall"}));
    EXPECT_EQ(names(lane.physics->OverlapBox({3, 0}, {3.2f, 0.5f}, 90)), N{}) << "turned upright it fits the gap";
    // A view-axis ray only reports a trigger when rays may.
    EXPECT_EQ(lane.physics->ColliderAtPoint({2, 0}), nullptr);
    lane.physics->raysHitTriggers = true;
    ASSERT_NE(lane.physics->ColliderAtPoint({2, 0}), nullptr);
    EXPECT_EQ(lane.physics->ColliderAtPoint({2, 0})->GetObject()->name, "Sensor");
}

TEST(Physics, PointerPressAndReleaseReachThePressedObject) {
    PhysicsFixture f;
    // 100 pixels a unit, y down, origin at the screen centre.
    f.physics->SetScreenToWorld([](Vec2 s) { return Vec2{(s.x - 540) / 100, (960 - s.y) / 100}; });
    Object* back = f.Make("Back", {0, 0});
    f.Box(back, {4, 4});
    Object* front = f.Make("Front", {0, 0});
    front->SetPosition({0, 0, -1}); // nearer the camera
    f.Box(front, {2, 2});
    Spy* backSpy = f.Watch(back);
    Spy* frontSpy = f.Watch(front);

    Input::PushPointer(0, PointerEvent::Down, {540, 960});
    f.Frames(1);
    EXPECT_EQ(frontSpy->pressed, 1);
    EXPECT_EQ(backSpy->pressed, 0) << "the nearer collider takes the press";
    Input::PushPointer(0, PointerEvent::Move, {1000, 100});
    f.Frames(1);
    Input::PushPointer(0, PointerEvent::Up, {1000, 100}); // far off both colliders
    f.Frames(1);
    EXPECT_EQ(frontSpy->released, 1);
    EXPECT_EQ(backSpy->released, 0);

    Input::PushPointer(0, PointerEvent::Down, {690, 960}); // (1.5, 0): only the back one
    f.Frames(1);
    Input::PushPointer(0, PointerEvent::Up, {690, 960});
    f.Frames(1);
    EXPECT_EQ(backSpy->pressed, 1);
    EXPECT_EQ(backSpy->released, 1);
    EXPECT_EQ(frontSpy->pressed, 1);
}

} // namespace

// Two bodiless colliders never make a contact, but an overlap test between colliders still sees
// them: a static edge across a static box (the arm across an obstacle), a trigger, a body's shape;
// not one that only comes near, not the collider itself, nothing for a disabled one.
TEST(Physics, OverlapColliderSeesBodilessPairsThatMakeNoContact) {
    PhysicsFixture f;
    Object* block = f.Make("Block", {0, 0});
    BoxCollider2D* box = f.Box(block, {1, 1});
    Object* arm = f.Make("Arm", {0, 0});
    auto* edge = arm->AddComponent<EdgeCollider2D>();
    edge->SetPoints({{-3, 0.2f}, {3, 0.2f}});
    f.Box(f.Make("Sensor", {0.4f, -0.4f}), {0.3f, 0.3f}, true);
    Object* dyn = f.Make("Ball", {-0.6f, 0});
    f.Body(dyn, BodyType::Dynamic)->gravityScale = 0;
    f.Circle(dyn, 0.2f);
    f.Box(f.Make("Near", {0.7f, 0.9f}), {0.3f, 0.3f}); // 0.05 clear of the block's corner
    // No step: the ball would be pushed out of the block; queries bring the shapes up to date.
    auto names = [&] {
        std::vector<std::string> n;
        for (const ColliderOverlap2D& o : f.physics->OverlapCollider(*box)) n.push_back(o.collider->GetObject()->name);
        return n;
    };
    EXPECT_EQ(names(), (std::vector<std::string>{"Arm", "Sensor", "Ball"}));
    auto overlaps = f.physics->OverlapCollider(*box);
    ASSERT_FALSE(overlaps.empty());
    EXPECT_NEAR(overlaps.front().point.y, 0.2f, 0.02f) << "a point on the arm inside the block";
    EXPECT_LE(std::abs(overlaps.front().point.x), 0.5f + 0.02f);
    EXPECT_TRUE(f.physics->OverlapCollider(*box, LayerBit(3)).empty()) << "the mask holds";
    edge->SetPoints({{-3, 2}, {3, 2}}); // moved off: seen at once, no step needed
    EXPECT_EQ(names(), (std::vector<std::string>{"Sensor", "Ball"}));
    box->SetEnabled(false);
    EXPECT_TRUE(f.physics->OverlapCollider(*box).empty());
}
