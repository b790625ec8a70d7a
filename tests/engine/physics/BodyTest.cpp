/*
 * Checks how a Rigidbody2D and the transform of its object drive each other when the body is
 * commanded, turned, teleported or re-parented under a moving carrier. A test builds a fresh
 * PhysicsFixture, adds bodies and colliders, writes a command or a transform, runs frames and
 * reads the pose back. A frame is one step of 0.02 s, so the expected numbers are a speed times
 * 0.02 for each frame run. The larger tests take their cases from tables.
 */
#include "PhysicsFixture.h"

#include <gtest/gtest.h>

using namespace zv;
using namespace zvtest;

namespace {

// ---- the hand's reach: commanded each step towards a point, maybe into a wall ----

struct ReachCase {
    const char* name;
    bool wall;
    float drag;
    // The place of the hand's centre, not of its rim. Box2D leaves a little slop between touching
    // shapes, hence the wider tolerance for the wall.
    float expectX, tolerance;
};
// GoogleTest finds this by argument lookup; without it a failing case would be printed as raw
// bytes.
void PrintTo(const ReachCase& c, std::ostream* os) { *os << c.name; }

class Reach : public ::testing::TestWithParam<ReachCase> {};

TEST_P(Reach, EndsWherePhysicsHoldsItAndStaysOnceCommandsStop) {
    const ReachCase& c = GetParam();
    PhysicsFixture f;
    if (c.wall) f.Box(f.Make("Wall", {5, 0}), {2, 4}); // face at x = 4
    Object* hand = f.Make("Hand", {0, 0});
    // A depth other than 0, so that the z check below can tell a value left alone from one reset
    // by the 2D body.
    hand->SetPosition({0, 0, -2});
    Rigidbody2D* rb = f.Body(hand, BodyType::Dynamic);
    rb->linearDrag = c.drag;
    f.Circle(hand, 0.5f);
    for (int i = 0; i < 25; ++i) { // 0.2 a step: 5 units unless something is in the way
        // The target is taken from where the body is now, so a blocked hand does not pile up
        // distance to catch up on.
        rb->MovePosition(rb->Position() + Vec2{0.2f, 0});
        f.Frames(1);
    }
    EXPECT_NEAR(rb->Position().x, c.expectX, c.tolerance);
    EXPECT_NEAR(hand->Position().x, rb->Position().x, 1e-5) << "the transform reads where the body is";
    EXPECT_EQ(hand->Position().z, -2) << "z is the object's own";

    // A move of 0.2 a step is 10 units a second; if that speed stayed on the body, the 20 idle
    // frames would carry the hand another 4 units.
    float held = hand->Position().x;
    f.Frames(20); // the finger stays still: no more commands
    EXPECT_NEAR(hand->Position().x, held, 0.01) << "no velocity is left over from the commands";
    EXPECT_NEAR(rb->Velocity().x, 0, 1e-3);
}

// Free, 25 moves of 0.2 end at 5, and drag must not shorten them. Against the face at 4 the radius
// of 0.5 stops the centre at 3.5.
INSTANTIATE_TEST_SUITE_P(Physics, Reach,
                         ::testing::Values(ReachCase{"FreeSpace", false, 0, 5.0f, 1e-3f},
                                           ReachCase{"FreeSpaceWithDrag", false, 5, 5.0f, 1e-3f},
                                           ReachCase{"IntoAWall", true, 0, 3.5f, 0.02f}),
                         [](const auto& info) { return std::string(info.param.name); });

// The whole unit is covered in one step and the earlier upward velocity takes no part in it: y
// stays 0 instead of reaching 0.02. That velocity is back afterwards, with nothing of the sideways
// speed added.
TEST(Physics, MovePositionGivesBackTheVelocityItFound) {
    PhysicsFixture f;
    Object* o = f.Make("o", {0, 0});
    Rigidbody2D* rb = f.Body(o, BodyType::Dynamic);
    f.Circle(o, 0.5f);
    rb->SetVelocity({0, 1});
    rb->MovePosition({1, 0});
    f.Frames(1);
    EXPECT_NEAR(rb->Position().x, 1, 1e-4);
    EXPECT_NEAR(rb->Position().y, 0, 1e-4);
    EXPECT_NEAR(rb->Velocity().x, 0, 1e-4);
    EXPECT_NEAR(rb->Velocity().y, 1, 1e-4);
}

struct TurnCase {
    const char* name;
    bool freeze;
    float from, to, expect; // expect in [0, 360)
};
void PrintTo(const TurnCase& c, std::ostream* os) { *os << c.name; }

class Turn : public ::testing::TestWithParam<TurnCase> {};

// Freezing the rotation must not block a commanded turn, so the frozen cases expect the same
// arrival as the free ones. The idle frames at the end would show any spin left over.
TEST_P(Turn, MoveRotationArrivesInOneStepTheShortWay) {
    const TurnCase& c = GetParam();
    PhysicsFixture f;
    Object* o = f.Make("o", {0, 0});
    o->SetRotation(c.from);
    Rigidbody2D* rb = f.Body(o, BodyType::Dynamic);
    rb->freezeRotation = c.freeze;
    f.Box(o, {1, 2});
    f.Frames(1);
    rb->MoveRotation(c.to);
    f.Frames(1);
    EXPECT_NEAR(o->Rotation(), c.expect, 1e-2);
    EXPECT_NEAR(rb->AngularVelocity(), 0, 1e-3);
    f.Frames(5);
    EXPECT_NEAR(o->Rotation(), c.expect, 1e-2) << "and stays";
}

// From 170 to -170 is 20 degrees through the back, and -170 reads back as 190. Box2D limits a body
// to a quarter turn per step, so 135 degrees cannot come from angular velocity alone.
INSTANTIATE_TEST_SUITE_P(Physics, Turn,
                         ::testing::Values(TurnCase{"Free", false, 0, 90, 90}, TurnCase{"Frozen", true, 0, 90, 90},
                                           TurnCase{"AcrossTheBack", false, 170, -170, 190},
                                           TurnCase{"MoreThanBox2DTurnsInAStep", false, 0, 135, 135},
                                           TurnCase{"FrozenAcrossTheBack", true, -170, 170, 170}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Physics, AWrittenTransformTeleportsTheBodyAndKeepsItsVelocity) {
    PhysicsFixture f;
    Object* o = f.Make("o", {0, 0});
    Rigidbody2D* rb = f.Body(o, BodyType::Dynamic);
    f.Circle(o, 0.5f);
    rb->SetVelocity({1, 0});
    f.Frames(1);
    o->SetPosition({5, 5, 0});
    EXPECT_NEAR(rb->Position().x, 5, 1e-5) << "read before any step: where the body is about to be";
    ASSERT_EQ(f.physics->OverlapPoint({5, 5}).size(), 1u);
    f.Frames(1);
    // One step at speed 1 adds 0.02 to the written 5, which shows both that the body took the new
    // place and that its velocity outlived the teleport.
    EXPECT_NEAR(o->Position().x, 5.02f, 1e-4);
    EXPECT_NEAR(o->Position().y, 5, 1e-4);
    EXPECT_NEAR(rb->Velocity().x, 1, 1e-4);

    rb->SetPosition({-3, 0}); // the body's own teleport moves the object too
    EXPECT_NEAR(o->Position().x, -3, 1e-5);
    f.Frames(1);
    EXPECT_NEAR(o->Position().x, -2.98f, 1e-4);
}

// ---- re-parenting under a moving, turned carrier (a prop carried by the hand) ----

struct CarryCase {
    const char* name;
    bool propHasBody;
    Vec2 propVelocity; // its own motion, on top of the carrier's
    float tolerance;
};
void PrintTo(const CarryCase& c, std::ostream* os) { *os << c.name; }

class Carry : public ::testing::TestWithParam<CarryCase> {};

TEST_P(Carry, KeepsTheWorldPoseAndFollowsTheNewParent) {
    PhysicsFixture f;
    Object* hand = f.Make("Hand", {0, 0});
    hand->SetRotation(30);
    hand->SetLocalScale({2, 2, 1});
    Rigidbody2D* handBody = f.Body(hand, BodyType::Kinematic);
    f.Circle(hand, 0.25f);
    Object* prop = f.Make("Prop", {3, 1});
    prop->SetRotation(10);
    Rigidbody2D* propBody = GetParam().propHasBody ? f.Body(prop, BodyType::Dynamic) : nullptr;
    BoxCollider2D* box = f.Box(prop, {0.5f, 0.5f});
    f.Frames(1);
    if (propBody) propBody->SetVelocity(GetParam().propVelocity);

    // The carrier is turned by 30 and scaled by 2, so the prop needs a local pose that undoes both
    // to go on reading (3, 1), 10 degrees and scale 1.
    prop->SetParent(hand, true);
    Vec3 local = prop->LocalPosition();
    EXPECT_NEAR(prop->Position().x, 3, 1e-4);
    EXPECT_NEAR(prop->Position().y, 1, 1e-4);
    EXPECT_NEAR(prop->Rotation(), 10, 1e-3);
    EXPECT_NEAR(prop->LossyScale().x, 1, 1e-4);

    handBody->SetVelocity({1, 0});
    handBody->SetAngularVelocity(45);
    f.Frames(1);
    ASSERT_EQ(box->ShapeCount(), 1);
    // Taken one frame after the re-parenting, because joining another body may replace the shape;
    // from here on it must stay the same one.
    b2Fixture* shape = box->Fixtures()[0];
    f.Frames(9);
    EXPECT_EQ(box->Fixtures()[0], shape) << "riding along does not rebuild the shape";
    Vec3 expect = hand->TransformPoint(local);
    EXPECT_NEAR(hand->Position().x, 0.2f, 1e-4);
    // (Turning 9 degrees about the carrier moves the prop by about 0.5: far more than its own drift.)
    EXPECT_NEAR(prop->Position().x, expect.x, GetParam().tolerance);
    EXPECT_NEAR(prop->Position().y, expect.y, GetParam().tolerance);
    EXPECT_NEAR(prop->Rotation(), 10 + 45 * 0.2f, 0.05) << "turned with the carrier";
    Vec2 at = prop->Position().xy();
    auto found = f.physics->OverlapPoint(at);
    ASSERT_EQ(found.size(), 1u) << "the shape is where the prop is";
    EXPECT_EQ(found[0], box);
    if (propBody) {
        EXPECT_NEAR(propBody->Position().x, at.x, 1e-3);
        EXPECT_EQ(box->AttachedRigidbody(), propBody);
    } else {
        EXPECT_EQ(box->AttachedRigidbody(), handBody) << "a bodiless collider rides on the nearest body";
    }
    // Taken back out, it stays where it was left.
    prop->SetParent(nullptr, true);
    // Half the box is 0.25, so the old point stays covered even if the prop drifts by 0.05, which
    // is 0.5 units a second over 5 frames.
    f.Frames(5);
    EXPECT_NEAR(prop->Position().x, at.x, 1e-3);
    EXPECT_EQ(f.physics->OverlapPoint(at).size(), 1u);
}

// In the last case the prop's own 0.5 units a second make 0.1 over the 10 frames, which is why its
// tolerance is 0.15.
INSTANTIATE_TEST_SUITE_P(Physics, Carry,
                         ::testing::Values(CarryCase{"ColliderOnly", false, {}, 1e-3f},
                                           CarryCase{"WithItsOwnBodyAtRest", true, {}, 1e-3f},
                                           CarryCase{"WithItsOwnBodyMoving", true, {0, 0.5f}, 0.15f}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
