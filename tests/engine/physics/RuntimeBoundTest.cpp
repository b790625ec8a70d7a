// Numbers that code computes at run time (a runaway mover, a division by a tiny time, a value read
// from somewhere bad) never reach Box2D unchecked: whatever a body is told, it stays finite and
// within the world bound, and the step goes on (Box2D would assert, release builds too).
#include "PhysicsFixture.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <limits>

using namespace zv;
using namespace zvtest;

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
const float kNaN = std::nanf("");

struct Push {
    const char* name;
    std::function<void(Object*, Rigidbody2D*)> apply; // done before each of the frames
};
void PrintTo(const Push& p, std::ostream* os) { *os << p.name; }

class RuntimeBound : public ::testing::TestWithParam<Push> {};

TEST_P(RuntimeBound, ABodyStaysFiniteAndInsideTheWorld) {
    PhysicsFixture f;
    Object* o = f.Make("Mover", {-5, 3});
    Rigidbody2D* rb = f.Body(o, BodyType::Dynamic);
    rb->gravityScale = 0;
    f.Circle(o, 0.5f);
    Object* wall = f.Make("Wall", {0, 0}); // something to collide with on the way
    f.Box(wall, {1, 20});
    f.Frames(1);
    for (int frame = 0; frame < 30; ++frame) {
        GetParam().apply(o, rb);
        f.Frames(1);
        b2Body* body = rb->Body();
        ASSERT_NE(body, nullptr);
        b2Vec2 p = body->GetPosition();
        b2Vec2 v = body->GetLinearVelocity();
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << "frame " << frame;
        ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y)) << "frame " << frame;
        ASSERT_TRUE(std::isfinite(body->GetAngle())) << "frame " << frame;
        EXPECT_LE(std::fabs(p.x), kWorldBound) << "frame " << frame;
        EXPECT_LE(std::fabs(p.y), kWorldBound) << "frame " << frame;
        Vec3 t = o->Position();
        ASSERT_TRUE(std::isfinite(t.x) && std::isfinite(t.y)) << "the transform reads back finite";
    }
    // Still a working body: a sane command after the bad ones is obeyed.
    o->SetPosition({2, 2, 0});
    f.Frames(1);
    rb->MovePosition({2.5f, 2});
    f.Frames(1);
    EXPECT_NEAR(rb->Position().x, 2.5f, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(
    Pushes, RuntimeBound,
    ::testing::Values(
        Push{"TransformFarBeyond", [](Object* o, Rigidbody2D*) { o->SetPosition({1e30f, -1e30f, 0}); }},
        Push{"TransformToFloatMax", [](Object* o, Rigidbody2D*) { o->SetPosition({FLT_MAX, -FLT_MAX, 0}); }},
        Push{"TransformInfinite", [](Object* o, Rigidbody2D*) { o->SetPosition({kInf, -kInf, 0}); }},
        Push{"TransformNaN", [](Object* o, Rigidbody2D*) { o->SetPosition({kNaN, 1, 0}); }},
        Push{"RotationHugeAndNaN", [](Object* o, Rigidbody2D*) { o->SetRotation(o->Position().x > 0 ? 1e30f : kNaN); }},
        Push{"BodySetPositionBeyond", [](Object*, Rigidbody2D* rb) { rb->SetPosition({3e38f, 3e38f}); }},
        Push{"VelocityNonFinite", [](Object*, Rigidbody2D* rb) { rb->SetVelocity({kInf, kNaN}); }},
        Push{"VelocityHuge", [](Object*, Rigidbody2D* rb) { rb->SetVelocity({3e38f, -3e38f}); }},
        Push{"AngularVelocityHuge", [](Object*, Rigidbody2D* rb) { rb->SetAngularVelocity(3e38f); }},
        Push{"MoveToFloatMax", [](Object*, Rigidbody2D* rb) { rb->MovePosition({FLT_MAX, -FLT_MAX}); }},
        Push{"MoveFarBeyond", [](Object*, Rigidbody2D* rb) { rb->MovePosition({1e30f, 1e30f}); }},
        Push{"MoveNonFinite", [](Object*, Rigidbody2D* rb) { rb->MovePosition({kNaN, kInf}); }},
        Push{"MoveRotationHuge", [](Object*, Rigidbody2D* rb) { rb->MoveRotation(3e38f); }},
        Push{"ScaleHuge", [](Object* o, Rigidbody2D*) { o->SetLocalScale({1e30f, 1e30f, 1}); }}),
    [](const ::testing::TestParamInfo<Push>& i) { return std::string(i.param.name); });

} // namespace
