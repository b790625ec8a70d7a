/*
 * Checks how collider fields and object transforms become Box2D shapes, and what extent a collider
 * reports for them. Two parameterised suites share one pattern: a case's callback builds a
 * collider in a fresh PhysicsFixture, and the test compares it with numbers worked out by hand.
 * One suite reads the bounds directly, while the other syncs first, then counts the shapes and
 * probes points. The single tests after them cover clamping to the bounds, edits made after the
 * collider exists, and the reuse of edge fixtures when a point list changes.
 */
#include "PhysicsFixture.h"

#include <gtest/gtest.h>

using namespace zv;
using namespace zvtest;

namespace {

// The callback runs inside the test body, so the collider lives in that test's own fixture. The
// corners are world coordinates, with scale, rotation and offset already applied.
struct BoundsCase {
    const char* name;
    std::function<Collider2D*(PhysicsFixture&)> make;
    Vec2 min, max;
};
void PrintTo(const BoundsCase& c, std::ostream* os) { *os << c.name; }

class Bounds : public ::testing::TestWithParam<BoundsCase> {};

// Box2D gives polygons a skin of about 0.01, so a tolerance of 1e-4 fails if that margin leaks
// into the result. There is no sync or step between building and reading: the bounds have to be
// right straight after the fields are set.
TEST_P(Bounds, FollowTheShapeAndItsTransformWithoutSkin) {
    PhysicsFixture f;
    Collider2D* c = GetParam().make(f);
    Bounds2D b = c->Bounds();
    EXPECT_NEAR(b.min.x, GetParam().min.x, 1e-4);
    EXPECT_NEAR(b.min.y, GetParam().min.y, 1e-4);
    EXPECT_NEAR(b.max.x, GetParam().max.x, 1e-4);
    EXPECT_NEAR(b.max.y, GetParam().max.y, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(
    Physics, Bounds,
    ::testing::Values(
        BoundsCase{"TurnedBox",
                   [](PhysicsFixture& f) {
                       Object* o = f.Make("o", {1, 1});
                       // A quarter turn swaps the sides: the 2 x 1 box is 1 wide and 2 tall about
                       // (1, 1), which gives x 0.5 to 1.5 and y 0 to 2.
                       o->SetRotation(90);
                       return f.Box(o, {2, 1});
                   },
                   {0.5f, 0}, {1.5f, 2}},
        BoundsCase{"MirroredBoxWithOffset",
                   [](PhysicsFixture& f) {
                       Object* o = f.Make("o", {0, 0});
                       // The sign of the scale moves the offset but must not turn the extent
                       // inside out: the centre goes to 1 * -2 = -2 and the width is 1 * 2, so x
                       // runs from -3 to -1 with min still below max.
                       o->SetLocalScale({-2, 1, 1});
                       auto* b = f.Box(o, {1, 1});
                       b->offset = {1, 0};
                       return b;
                   },
                   {-3, -0.5f}, {-1, 0.5f}},
        BoundsCase{"CircleTakesTheLargerScale",
                   [](PhysicsFixture& f) {
                       Object* o = f.Make("o", {0, 0});
                       // A circle cannot become an ellipse, so one factor serves both axes: 0.5 *
                       // 3 = 1.5, even along x where the scale is 1.
                       o->SetLocalScale({1, 3, 1});
                       return f.Circle(o, 0.5f);
                   },
                   {-1.5f, -1.5f}, {1.5f, 1.5f}},
        BoundsCase{"EdgeUnderAParent",
                   [](PhysicsFixture& f) {
                       Object* p = f.Make("p", {1, 0});
                       Object* o = f.Make("o", {1, 1}, p); // world (1, 1): local (0, 1)
                       auto* e = o->AddComponent<EdgeCollider2D>();
                       // Points are local to the object, so the parent's position must be counted
                       // once: (2, 1) plus world (1, 1) gives the far corner (3, 2).
                       e->SetPoints({{0, 0}, {2, 1}});
                       return e;
                   },
                   {1, 1}, {3, 2}},
        BoundsCase{"EdgeOfOnePointSitsOnIt",
                   [](PhysicsFixture& f) {
                       auto* e = f.Make("o", {1, 1})->AddComponent<EdgeCollider2D>();
                       // Bounds exist even where no shape can be built: both points land on (3,
                       // 4), a box of zero size. The Build suite expects no shapes from such an
                       // edge.
                       e->SetPoints({{2, 3}, {2, 3}});
                       return e;
                   },
                   {3, 4}, {3, 4}},
        BoundsCase{"ConcavePolygon",
                   [](PhysicsFixture& f) {
                       auto* p = f.Make("o", {0, 0})->AddComponent<PolygonCollider2D>();
                       p->SetPoints({{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}});
                       return p;
                   },
                   {0, 0}, {3, 3}},
        BoundsCase{"HorizontalCapsule",
                   [](PhysicsFixture& f) {
                       auto* c = f.Make("o", {0, 0})->AddComponent<CapsuleCollider2D>();
                       c->size = {3, 1};
                       // The long side of 3 already includes the round ends, so the half extents
                       // are 1.5 and 0.5 with no radius added.
                       c->direction = CapsuleDirection::Horizontal;
                       return c;
                   },
                   {-1.5f, -0.5f}, {1.5f, 0.5f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Physics, ClosestPointOnBoundsClampsToTheBox) {
    PhysicsFixture f;
    Object* o = f.Make("o", {1, 1});
    o->SetRotation(90);
    Collider2D* c = f.Box(o, {2, 1}); // bounds (0.5, 0)..(1.5, 2)
    // In order: outside on one side, inside (returned unchanged), outside on both axes (goes to
    // the corner), and above, where y alone is clamped.
    struct {
        Vec2 p, expect;
    } cases[] = {{{5, 1}, {1.5f, 1}}, {{1, 1.5f}, {1, 1.5f}}, {{-1, -1}, {0.5f, 0}}, {{1, 9}, {1, 2}}};
    for (auto& k : cases) {
        Vec2 q = c->ClosestPointOnBounds(k.p);
        EXPECT_NEAR(q.x, k.expect.x, 1e-4) << k.p.x << "," << k.p.y;
        EXPECT_NEAR(q.y, k.expect.y, 1e-4) << k.p.x << "," << k.p.y;
    }
}

// Shapes Box2D would assert on are never built; the others are, with the right extent.
struct BuildCase {
    const char* name;
    std::function<Collider2D*(PhysicsFixture&)> make;
    // Counts Box2D shapes rather than colliders: 0 when the geometry is degenerate, more than 1
    // when an outline is split into segments or triangles.
    int expectShapes;
    std::vector<Vec2> inside, outside;
};
void PrintTo(const BuildCase& c, std::ostream* os) { *os << c.name; }

class Build : public ::testing::TestWithParam<BuildCase> {};

TEST_P(Build, MakesOnlyShapesBox2DAccepts) {
    PhysicsFixture f;
    Collider2D* c = GetParam().make(f);
    // Builds the shapes from the current fields, so the count below does not depend on a step
    // having run.
    f.physics->SyncTransforms();
    EXPECT_EQ(c->ShapeCount(), GetParam().expectShapes);
    for (Vec2 p : GetParam().inside) EXPECT_TRUE(c->OverlapPoint(p)) << p.x << "," << p.y;
    for (Vec2 p : GetParam().outside) EXPECT_FALSE(c->OverlapPoint(p)) << p.x << "," << p.y;
    f.Frames(2); // and stepping with them is fine
}

Collider2D* EdgeWith(PhysicsFixture& f, std::vector<Vec2> pts) {
    auto* e = f.Make("o", {0, 0})->AddComponent<EdgeCollider2D>();
    e->SetPoints(std::move(pts));
    return e;
}

Collider2D* ScaledBox(PhysicsFixture& f, Vec3 scale) {
    Object* o = f.Make("o", {0, 0});
    o->SetLocalScale(scale);
    auto* b = f.Box(o, {1, 1});
    b->offset = {1, 0};
    return b;
}

// The near-duplicate edge shows that distance is measured from the last point kept: 0.003 is
// within the 0.005 slop of 0 and goes, 0.006 is beyond it and stays, and the repeated (1, 0) goes.
// Four points remain, hence 3 segments; comparing raw neighbours would drop 0.006 too and give 2.
// Among the scaled boxes, a zero on x or y leaves no area and no shape, while a zero on z changes
// nothing in 2D.
INSTANTIATE_TEST_SUITE_P(
    Physics, Build,
    ::testing::Values(
        BuildCase{"EdgeOfTwoIdenticalPoints", [](PhysicsFixture& f) { return EdgeWith(f, {{1, 1}, {1, 1}}); }, 0, {}, {}},
        // Steps shorter than Box2D's slop are merged into one segment rather than left as a gap.
        BuildCase{"EdgeDropsNearDuplicates",
                  [](PhysicsFixture& f) { return EdgeWith(f, {{0, 0}, {0.003f, 0}, {0.006f, 0}, {1, 0}, {1, 0}, {1, 1}}); },
                  3, {}, {}},
        BuildCase{"EdgeOfOnePoint", [](PhysicsFixture& f) { return EdgeWith(f, {{1, 1}}); }, 0, {}, {}},
        BuildCase{"BoxMirroredOnX", [](PhysicsFixture& f) { return ScaledBox(f, {-1, 1, 1}); }, 1, {{-1, 0}},
                  {{1, 0}}},
        BuildCase{"BoxOfZeroScale", [](PhysicsFixture& f) { return ScaledBox(f, {0, 0, 1}); }, 0, {}, {{0, 0}}},
        BuildCase{"BoxFlattenedToALine", [](PhysicsFixture& f) { return ScaledBox(f, {1, 0, 1}); }, 0, {}, {}},
        BuildCase{"BoxWithZeroZScale", [](PhysicsFixture& f) { return ScaledBox(f, {1, 1, 0}); }, 1, {{1, 0}}, {}},
        BuildCase{"CircleOfZeroRadius", [](PhysicsFixture& f) { return f.Circle(f.Make("o", {0, 0}), 0); }, 0, {}, {}},
        BuildCase{"CollinearPolygon",
                  [](PhysicsFixture& f) {
                      auto* p = f.Make("o", {0, 0})->AddComponent<PolygonCollider2D>();
                      p->SetPoints({{0, 0}, {1, 1}, {2, 2}});
                      return p;
                  },
                  0, {}, {}},
        BuildCase{"ConcavePolygonIsCut",
                  [](PhysicsFixture& f) {
                      auto* p = f.Make("o", {0, 0})->AddComponent<PolygonCollider2D>();
                      // Six points give 6 - 2 = 4 triangles. The inside probes sit one in each arm
                      // and (2, 2) sits in the notch, which a convex hull would wrongly cover.
                      p->SetPoints({{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}}); // an L
                      return p;
                  },
                  4, {{0.5f, 2.5f}, {2.5f, 0.5f}}, {{2, 2}}},
        BuildCase{"ClockwisePolygonOfTwelvePoints",
                  [](PhysicsFixture& f) {
                      std::vector<Vec2> pts;
                      // The negative angle walks the unit circle clockwise in steps of 30 degrees,
                      // against Box2D's counter-clockwise order. Twelve points also exceed its
                      // limit of 8 per polygon, so the outline is cut into 12 - 2 = 10 triangles.
                      for (int i = 0; i < 12; ++i) pts.push_back({std::cos(-i * kPi / 6), std::sin(-i * kPi / 6)});
                      auto* p = f.Make("o", {0, 0})->AddComponent<PolygonCollider2D>();
                      p->SetPoints(pts);
                      return p;
                  },
                  10, {{0, 0}, {0.9f, 0}}, {{1.1f, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Physics, ShapesFollowScaleChangesAtRunTime) {
    PhysicsFixture f;
    Object* o = f.Make("o", {0, 0});
    auto* box = f.Box(o, {1, 1});
    EXPECT_TRUE(box->OverlapPoint({0.4f, 0}));
    o->SetLocalScale({0, 0, 1});
    // Nothing syncs or steps in this test, so the overlap query itself has to pick up the new
    // scale. The collider outlives the loss of its shape and gets one back below.
    EXPECT_FALSE(box->OverlapPoint({0, 0}));
    EXPECT_EQ(box->ShapeCount(), 0);
    // The width becomes 1 * 3, so the half width is 1.5 and both probes at 1.4 are inside. One of
    // them alone would not show that the box stayed centred.
    o->SetLocalScale({-3, 1, 1}); // a flip, larger
    EXPECT_TRUE(box->OverlapPoint({-1.4f, 0}));
    EXPECT_TRUE(box->OverlapPoint({1.4f, 0}));
    // With y scale 1 the half height goes from 0.5 to 2, so 1.9 is covered only if the plain write
    // was noticed.
    box->size = {1, 4}; // a field written by game code
    EXPECT_TRUE(box->OverlapPoint({0, 1.9f}));
}

} // namespace

namespace {

// The arm grows and its end moves nearly every step: the segments that did not change keep their
// Box2D fixtures, and only the changed tail is rebuilt.
TEST(Physics, AnEdgeColliderRebuildsOnlyTheSegmentsThatChanged) {
    PhysicsFixture f;
    auto* e = f.Make("arm", {0, 0})->AddComponent<EdgeCollider2D>();
    e->SetPoints({{0, 0}, {1, 0}, {2, 0}, {3, 0}});
    f.Frames(1);
    ASSERT_EQ(e->ShapeCount(), 3);
    // A copy of the pointers, since reuse is judged by fixture identity: equal geometry in a new
    // fixture would not pass.
    std::vector<b2Fixture*> before = e->Fixtures();
    // Segments 0 and 1 keep both endpoints. The third turns from (2, 0)-(3, 0) into (2, 0)-(3, 1),
    // and (3, 1)-(4, 1) is new, so 4 shapes are expected.
    e->SetPoints({{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 1}}); // the last point moved, one more added
    f.Frames(1);
    ASSERT_EQ(e->ShapeCount(), 4);
    EXPECT_EQ(e->Fixtures()[0], before[0]);
    EXPECT_EQ(e->Fixtures()[1], before[1]);
    EXPECT_FLOAT_EQ(e->Bounds().max.x, 4.0f) << "the new tail is there";
    EXPECT_FLOAT_EQ(e->Bounds().max.y, 1.0f);
    // Shrinking must remove the surplus tail and still leave the first segment's fixture in place.
    e->SetPoints({{0, 0}, {1, 0}});
    f.Frames(1);
    EXPECT_EQ(e->ShapeCount(), 1);
    EXPECT_EQ(e->Fixtures()[0], before[0]);
}

} // namespace
