// Box2D is brought up to date only with what changed: a collider is looked at again when its object
// (or an ancestor) moved, a watched field or its layer was written, or its carrier may have changed,
// and never merely because a step or a query came. What changed is still where the next query looks.
#include "PhysicsFixture.h"

#include <gtest/gtest.h>

using namespace zv;
using namespace zvtest;

namespace {

// A 1 x 1 box on "Crate" at (3, 0), two levels down: Group / Holder / Crate. Twenty more boxes,
// untouched, along y = 10.
struct Shelf : PhysicsFixture {
    Object* group = Make("Group", {0, 0});
    Object* holder = Make("Holder", {0, 0}, group);
    Object* crate = Make("Crate", {3, 0}, holder);
    BoxCollider2D* box = Box(crate, {1, 1});
    Shelf() {
        for (int i = 0; i < 20; ++i) Box(Make("Still" + std::to_string(i), {float(i) * 2 - 20, 10}), {1, 1});
        physics->SyncTransforms();
    }
    // The name of what a downward ray through x meets first, "" for nothing.
    std::string DownAt(float x) {
        auto hit = physics->Raycast({x, 5}, {0, -1}, 10);
        return hit ? hit->object->name : "";
    }
    uint64_t LookedAtBy(const std::function<void()>& what) {
        uint64_t before = physics->CollidersLookedAt();
        what();
        return physics->CollidersLookedAt() - before;
    }
};

TEST(PhysicsSync, AColliderMovedThroughItsParentIsWhereTheNextQueryLooks) {
    struct Case {
        const char* what;
        std::function<void(Shelf&)> change;
        float nowAt; // x where the crate now is; its old place (3) is empty
    };
    const Case cases[] = {
        {"parent moved", [](Shelf& s) { s.holder->SetPosition({2, 0, 0}); }, 5},
        {"grandparent moved", [](Shelf& s) { s.group->SetLocalPosition({-6, 0, 0}); }, -3},
        {"grandparent turned", [](Shelf& s) { s.group->SetRotation(180); }, -3},
        {"parent scaled", [](Shelf& s) { s.holder->SetLocalScale({2, 1, 1}); }, 6},
        {"re-parented under a moved object",
         [](Shelf& s) { s.crate->SetParent(s.Make("Elsewhere", {-8, 0}), false); }, -5},
        {"parent re-parented", [](Shelf& s) { s.holder->SetParent(s.Make("Far", {4, 0}), false); }, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Shelf s;
        ASSERT_EQ(s.DownAt(3), "Crate");
        c.change(s);
        EXPECT_EQ(s.DownAt(c.nowAt), "Crate") << "no step between the move and the query";
        EXPECT_EQ(s.DownAt(3), "");
    }
}

TEST(PhysicsSync, OnlyTheCollidersThatChangedAreLookedAt) {
    Shelf s;
    EXPECT_EQ(s.LookedAtBy([&] { s.DownAt(3); }), 0u) << "a query with nothing changed";
    EXPECT_EQ(s.LookedAtBy([&] { s.Frames(5); }), 0u) << "steps with nothing moving";
    EXPECT_EQ(s.LookedAtBy([&] { s.group->SetPosition({1, 0, 0}), s.DownAt(4); }), 1u)
        << "the one collider under the moved group";
    EXPECT_EQ(s.LookedAtBy([&] { s.DownAt(4), s.Frames(1); }), 0u) << "and then not again";
    EXPECT_EQ(s.LookedAtBy([&] { s.group->SetPosition({2, 0, 0}), s.group->SetPosition({1, 0, 0}), s.Frames(1); }), 1u)
        << "written twice, looked at once";
}

// Each shape field that reaches Box2D, written as a plain value between two queries: the second
// sees it. (A layer written at run time ends contacts: ContactTest's "ChangedLayer".)
TEST(PhysicsSync, AWrittenFieldIsSeenByTheNextQuery) {
    struct Case {
        const char* what;
        std::function<void(Shelf&)> change;
        Vec2 probe; // a point the crate covers only after the change
    };
    const Case cases[] = {
        {"box size", [](Shelf& s) { s.box->size = {3, 1}; }, {4.2f, 0}},
        {"offset", [](Shelf& s) { s.box->offset = {0, 2}; }, {3, 2}},
        {"circle radius",
         [](Shelf& s) {
             s.world->DestroyImmediate(s.crate);
             s.Circle(s.Make("Crate", {3, 0}), 0.2f);
             s.physics->SyncTransforms();
             s.crate = s.world->FindObject("Crate");
             s.crate->GetComponent<CircleCollider2D>()->radius = 1.5f;
         },
         {4.2f, 0}},
        {"polygon points",
         [](Shelf& s) {
             auto* poly = s.crate->AddComponent<PolygonCollider2D>();
             poly->points = {{0, 0}, {0.5f, 0}, {0.5f, 0.5f}};
             s.physics->SyncTransforms();
             poly->points = {{0, 0}, {2, 0}, {2, 0.5f}};
         },
         {4.7f, 0.1f}},
        {"capsule direction",
         [](Shelf& s) {
             auto* cap = s.crate->AddComponent<CapsuleCollider2D>();
             cap->size = {0.4f, 3};
             s.physics->SyncTransforms();
             cap->direction = CapsuleDirection::Horizontal;
         },
         {4.4f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Shelf s;
        auto covered = [&] { return !s.physics->OverlapPoint(c.probe).empty(); };
        EXPECT_FALSE(covered()) << "before";
        c.change(s);
        EXPECT_TRUE(covered()) << "after, with no step between";
    }
}

TEST(PhysicsSync, ATriggerSwitchAndAnEdgeReshapeAreSeenByTheNextQuery) {
    Shelf s;
    s.box->isTrigger = true;
    EXPECT_EQ(s.DownAt(3), "") << "rays skip triggers";
    s.box->isTrigger = false;
    EXPECT_EQ(s.DownAt(3), "Crate");
    auto* edge = s.Make("Rail", {0, 0})->AddComponent<EdgeCollider2D>();
    edge->SetPoints({{-9, 0}, {-8, 0}});
    EXPECT_EQ(s.DownAt(-7), "");
    edge->points = {{-9, 0}, {-6, 0}};
    EXPECT_EQ(s.DownAt(-7), "Rail");
}

// A body Box2D moves writes its pose back without putting its own shapes on the list: they are
// already there. One on a child of the body is looked at (and stays where it is on the body).
TEST(PhysicsSync, ABodyMovedByBox2DDoesNotQueueItsOwnShapes) {
    Shelf s;
    Object* ball = s.Make("Ball", {-5, -5});
    auto* rb = s.Body(ball, BodyType::Dynamic);
    rb->gravityScale = 0;
    s.Circle(ball, 0.5f);
    s.Frames(1);
    rb->SetVelocity({5, 0});
    EXPECT_EQ(s.LookedAtBy([&] { s.Frames(3); }), 0u);
    EXPECT_EQ(s.physics->CollidersWaiting(), 0u);
    EXPECT_GT(ball->Position().x, -5 + 0.2f) << "it did move";
    auto hit = s.physics->Raycast({ball->Position().x, 0}, {0, -1}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, ball) << "where the write-back put it";

    Object* tail = s.Make("Tail", {0, 0}, ball);
    tail->SetLocalPosition({0, -2, 0});
    s.Box(tail, {0.5f, 0.5f});
    s.Frames(1);
    EXPECT_EQ(s.LookedAtBy([&] { s.Frames(1); }), 1u) << "the shape on the child";
    Vec2 below = tail->Position().xy();
    auto onTail = s.physics->OverlapPoint(below);
    ASSERT_EQ(onTail.size(), 1u);
    EXPECT_EQ(onTail[0]->GetObject(), tail);
}

// A collider enabled again, or given a carrier body, is looked at without anything else changing.
TEST(PhysicsSync, EnablingAColliderOrAddingABodyBringsItIn) {
    Shelf s;
    s.box->SetEnabled(false);
    EXPECT_EQ(s.DownAt(3), "");
    s.box->SetEnabled(true);
    EXPECT_EQ(s.DownAt(3), "Crate");
    auto* rb = s.Body(s.holder, BodyType::Kinematic);
    s.physics->SyncTransforms();
    EXPECT_EQ(s.box->AttachedRigidbody(), rb);
    rb->SetEnabled(false);
    s.physics->SyncTransforms();
    EXPECT_EQ(s.box->AttachedRigidbody(), nullptr);
    EXPECT_EQ(s.DownAt(3), "Crate");
}

} // namespace
