/*
 * Checks which collider pairs report contacts, when the begin, stay and end calls arrive and what
 * they carry, also when colliders are changed or destroyed between steps or inside a call. Watch
 * puts a Spy on an object, frames are run, and the lines from Take are compared with the expected
 * ones. Take empties the journal, so a comparison covers only what came since the previous one,
 * and the order of the lines counts. The last test leaves contacts aside and loads components and
 * settings from JSON.
 */
#include "PhysicsFixture.h"

#include <gtest/gtest.h>

#include "engine/core/Assets.h"

#include <nlohmann/json.hpp>

using namespace zv;
using namespace zvtest;

namespace {

// ---- which pairs touch at all (Box2D: at least one body must be dynamic) ----

enum class Kind { None, Dynamic, Kinematic, Static };

struct PairCase {
    const char* name;
    // None leaves a bare collider without a Rigidbody2D, which counts as static in these cases.
    Kind a, b;
    int layerA, layerB;
    bool ignore34; // layers 3 and 4 set not to collide
    bool expectContact;
    bool triggers = false; // both colliders
};
void PrintTo(const PairCase& c, std::ostream* os) { *os << c.name; }

class ContactRules : public ::testing::TestWithParam<PairCase> {};

TEST_P(ContactRules, OnlyPairsWithADynamicBodyOnCollidingLayersTouch) {
    const PairCase& c = GetParam();
    PhysicsFixture f;
    // Both objects are 1 x 1 boxes with centres 0.5 apart, so they overlap from the start and only
    // the body kinds and layers decide whether a contact is made.
    auto make = [&](const char* name, Vec2 pos, Kind k, int layer) {
        Object* o = f.Make(name, pos);
        o->layer = layer;
        if (k != Kind::None)
            f.Body(o, k == Kind::Dynamic ? BodyType::Dynamic : k == Kind::Kinematic ? BodyType::Kinematic : BodyType::Static);
        f.Box(o, {1, 1}, c.triggers);
        f.Watch(o);
        return o;
    };
    // Set before the colliders exist, so an ignored pair never starts to touch. Ending a contact
    // that is already there is the job of the LayersStopColliding case below.
    if (c.ignore34) f.physics->SetLayerCollision(3, 4, false);
    make("A", {0, 0}, c.a, c.layerA);
    make("B", {0.5f, 0}, c.b, c.layerB);
    f.Frames(2);
    Lines log = f.Take();
    if (c.expectContact) {
        // The second frame can add lines of its own, so only the two begins at the front are
        // compared.
        ASSERT_GE(log.size(), 2u);
        std::string call = c.triggers ? ":TriggerBegin:" : ":CollisionBegin:";
        EXPECT_EQ(log[0], "A" + call + "B");
        EXPECT_EQ(log[1], "B" + call + "A");
    } else {
        // The message is built only when the check fails, and then the log holds a line, so
        // front() is not called on an empty list.
        EXPECT_TRUE(log.empty()) << log.front();
    }
}

// Layers 3 and 4 ignore each other while 3 and 5 still touch: the setting belongs to a pair, not
// to a layer.
INSTANTIATE_TEST_SUITE_P(Physics, ContactRules,
                         ::testing::Values(PairCase{"StaticStatic", Kind::None, Kind::None, 0, 0, false, false},
                                           PairCase{"StaticBodies", Kind::Static, Kind::Static, 0, 0, false, false},
                                           PairCase{"KinematicStatic", Kind::Kinematic, Kind::None, 0, 0, false, false},
                                           PairCase{"KinematicKinematic", Kind::Kinematic, Kind::Kinematic, 0, 0, false, false},
                                           PairCase{"DynamicStatic", Kind::Dynamic, Kind::None, 0, 0, false, true},
                                           PairCase{"DynamicKinematic", Kind::Dynamic, Kind::Kinematic, 0, 0, false, true},
                                           PairCase{"DynamicDynamic", Kind::Dynamic, Kind::Dynamic, 0, 0, false, true},
                                           PairCase{"IgnoredLayers", Kind::Dynamic, Kind::None, 3, 4, true, false},
                                           PairCase{"OtherLayersStillCollide", Kind::Dynamic, Kind::None, 3, 5, true, true},
                                           // After a grab both the target and the hand are triggers.
                                           PairCase{"TriggerAndTrigger", Kind::Dynamic, Kind::None, 0, 0, false, true, true},
                                           PairCase{"StaticTriggers", Kind::None, Kind::None, 0, 0, false, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- a trigger and the hand over it: how the contact ends ----

struct Overlap : PhysicsFixture {
    Object* cake;
    Object* hand;
    BoxCollider2D* cakeBox;
    CircleCollider2D* handCircle;
    // The base constructor has already made the world and emptied the journal. The cake spans -1
    // to 1 and has no body; the hand spans -0.3 to 0.7 in x, lies wholly inside it and brings the
    // dynamic body that a contact needs.
    Overlap() {
        cake = Make("Cake", {0, 0});
        cakeBox = Box(cake, {2, 2}, true);
        hand = Make("Hand", {0.2f, 0});
        Body(hand, BodyType::Dynamic);
        handCircle = Circle(hand, 0.5f);
        Watch(cake);
        Watch(hand);
    }
};

// Three frames give one begin and two stays for each side, the cake's line first every time.
TEST(Physics, TriggerBeginsOnceThenStaysEveryStepWithoutPoints) {
    Overlap s;
    s.Frames(3);
    EXPECT_EQ(s.Take(), (Lines{"Cake:TriggerBegin:Hand", "Hand:TriggerBegin:Cake", "Cake:TriggerStay:Hand",
                               "Hand:TriggerStay:Cake", "Cake:TriggerStay:Hand", "Hand:TriggerStay:Cake"}));
    Spy* spy = s.cake->GetComponent<Spy>();
    ASSERT_FALSE(spy->received.empty());
    EXPECT_TRUE(spy->received[0].points.empty());
    // ownCollider is the receiver's and collider the other side's; the Spy read here sits on the
    // cake.
    EXPECT_EQ(spy->received[0].ownCollider, s.cakeBox);
    EXPECT_EQ(spy->received[0].collider, s.handCircle);
}

// 60 frames are 1.2 s, so the hand sleeps through the later ones. The first frame gives the begin
// and the other 59 one stay each, which means the stays cannot depend on a body being awake.
TEST(Physics, StaysKeepComingWhileTheBodiesSleep) {
    Overlap s;
    s.Frames(60); // Box2D puts a still body to sleep after half a second
    EXPECT_FALSE(s.hand->GetComponent<Rigidbody2D>()->IsAwake());
    Lines log = s.Take();
    EXPECT_EQ(std::count(log.begin(), log.end(), "Hand:TriggerStay:Cake"), 59);
    EXPECT_EQ(log.back(), "Hand:TriggerStay:Cake");
}

struct EndCase {
    const char* name;
    // Runs between two frames, while the pair is touching.
    std::function<void(Overlap&)> act;
    Lines rightAway; // made by the action itself
    Lines nextFrame;
};
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class ContactEnds : public ::testing::TestWithParam<EndCase> {};

// The journal is read once after the action and again after a frame, so an end that came at once
// and was repeated by the next step would be noticed.
TEST_P(ContactEnds, EveryWayOfLeavingEndsTheContactOnce) {
    Overlap s;
    s.Frames(1);
    ASSERT_EQ(s.Take().size(), 2u);
    GetParam().act(s);
    EXPECT_EQ(s.Take(), GetParam().rightAway);
    s.Frames(1);
    EXPECT_EQ(s.Take(), GetParam().nextFrame);
}

// A side that is switched off hears nothing itself; its partner alone gets the end, and at once.
// When both sides live on, as after moving apart, both are told in the next step. Destroy waits
// for the end of the frame, so that frame still brings a stay to each side before the hand gets
// the end.
INSTANTIATE_TEST_SUITE_P(
    Physics, ContactEnds,
    ::testing::Values(
        EndCase{"MovedApart", [](Overlap& s) { s.hand->SetPosition({5, 0, 0}); }, {},
                {"Cake:TriggerEnd:Hand", "Hand:TriggerEnd:Cake"}},
        EndCase{"TriggerDisabled", [](Overlap& s) { s.cakeBox->SetEnabled(false); }, {"Hand:TriggerEnd:Cake"}, {}},
        EndCase{"TriggerObjectDeactivated", [](Overlap& s) { s.cake->SetActive(false); }, {"Hand:TriggerEnd:Cake"}, {}},
        EndCase{"HandColliderDisabled", [](Overlap& s) { s.handCircle->SetEnabled(false); }, {"Cake:TriggerEnd:Hand"}, {}},
        EndCase{"HandDeactivated", [](Overlap& s) { s.hand->SetActive(false); }, {"Cake:TriggerEnd:Hand"}, {}},
        EndCase{"TriggerDestroyedAtTheEndOfTheFrame", [](Overlap& s) { s.world->Destroy(s.cake); }, {},
                {"Cake:TriggerStay:Hand", "Hand:TriggerStay:Cake", "Hand:TriggerEnd:Cake"}},
        // Resized (rebuilt in place, the contact held for the step) and then disabled before it.
        EndCase{"ResizedThenDisabled",
                [](Overlap& s) {
                    s.cakeBox->size = {2.5f, 2.5f};
                    // Applies the new size now, so the shape has already been replaced when the
                    // collider is disabled. The pair must still end, once, and not again in the
                    // next step.
                    s.physics->SyncTransforms();
                    s.cakeBox->SetEnabled(false);
                },
                {"Hand:TriggerEnd:Cake"}, {}},
        EndCase{"DisabledAndEnabledAgain",
                [](Overlap& s) {
                    // The end comes straight away, but a new contact is found only by a step, so
                    // the begins arrive one frame later.
                    s.cakeBox->SetEnabled(false);
                    s.cakeBox->SetEnabled(true);
                },
                {"Hand:TriggerEnd:Cake"}, {"Cake:TriggerBegin:Hand", "Hand:TriggerBegin:Cake"}},
        EndCase{"BecameSolid", [](Overlap& s) { s.cakeBox->isTrigger = false; }, {},
                {"Cake:TriggerEnd:Hand", "Hand:TriggerEnd:Cake", "Cake:CollisionBegin:Hand", "Hand:CollisionBegin:Cake"}},
        // The grab: the target becomes the hand's child, so its shape joins the hand's body.
        EndCase{"ReparentedOntoTheOthersBody", [](Overlap& s) { s.cake->SetParent(s.hand, true); }, {},
                {"Cake:TriggerEnd:Hand", "Hand:TriggerEnd:Cake"}},
        EndCase{"LayersStopColliding",
                [](Overlap& s) {
                    // Neither line reports anything by itself; the next step finds that the pair
                    // may no longer touch and tells both sides.
                    s.cake->layer = 6;
                    s.physics->SetLayerCollision(6, 0, false);
                },
                {}, {"Cake:TriggerEnd:Hand", "Hand:TriggerEnd:Cake"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Each segment of an edge is a Box2D shape of its own. Three of them inside the cake must still
// give a single begin per side and a pair count of 1.
TEST(Physics, ContactsAreCountedPerColliderPairAndSurviveAnArmRebuild) {
    PhysicsFixture f;
    Object* cake = f.Make("Cake", {0, 0});
    f.Box(cake, {2, 2}, true);
    Object* arm = f.Make("Arm", {0, 0});
    f.Body(arm, BodyType::Dynamic);
    auto* edge = arm->AddComponent<EdgeCollider2D>();
    edge->SetPoints({{-0.8f, 0}, {-0.3f, 0.5f}, {0.3f, -0.5f}, {0.8f, 0}}); // three segments inside
    f.Watch(cake);
    f.Watch(arm);
    f.Frames(1);
    EXPECT_EQ(f.Take(), (Lines{"Cake:TriggerBegin:Arm", "Arm:TriggerBegin:Cake"}));
    EXPECT_EQ(f.physics->Contacts().PairsOf(edge), 1);

    // Rebuilt every moved step: the contact goes on as long as some segment still touches.
    edge->SetPoints({{-0.5f, 0}, {0.5f, 0}});
    f.Frames(1);
    EXPECT_EQ(f.Take(), (Lines{"Cake:TriggerStay:Arm", "Arm:TriggerStay:Cake"}));
    // The cake ends at x = 1, so no segment touches it any more.
    edge->SetPoints({{3, 0}, {4, 0}});
    f.Frames(1);
    EXPECT_EQ(f.Take(), (Lines{"Cake:TriggerEnd:Arm", "Arm:TriggerEnd:Cake"}));
    edge->SetPoints({{0, 0}, {0, 0}}); // the set-up's two identical points
    f.Frames(1);
    // A segment without length makes no shape, so there is nothing left to touch and no call
    // follows.
    EXPECT_EQ(edge->ShapeCount(), 0);
    EXPECT_TRUE(f.Take().empty());
}

// The ball's rim starts 0.1 above the floor and falls 0.2 a step, so it lands within the three
// frames. Both spies see the same contact, but the normal points towards the receiver and so is
// reversed for the floor.
TEST(Physics, CollisionsCarryWorldPointsAndNormalsTowardsTheReceiver) {
    PhysicsFixture f;
    Object* floor = f.Make("Floor", {0, 0});
    f.Box(floor, {4, 2}); // top at y = 1
    Object* ball = f.Make("Ball", {0, 1.6f});
    f.Body(ball, BodyType::Dynamic)->SetVelocity({0, -10});
    f.Circle(ball, 0.5f);
    Spy* floorSpy = f.Watch(floor);
    Spy* ballSpy = f.Watch(ball);
    f.Frames(3);
    ASSERT_FALSE(ballSpy->received.empty());
    ASSERT_FALSE(floorSpy->received.empty());
    const Contact& onBall = ballSpy->received[0];
    ASSERT_FALSE(onBall.points.empty());
    EXPECT_NEAR(onBall.points[0].y, 1, 0.05);
    EXPECT_NEAR(onBall.normal.y, 1, 1e-3) << "from the floor up into the ball";
    EXPECT_NEAR(floorSpy->received[0].normal.y, -1, 1e-3);
}

// ---- changing colliders from inside a contact call ----

struct CallbackCase {
    const char* name;
    // Called from inside the hand's first CollisionBegin, while contact calls are being delivered.
    std::function<void(Collider2D& wall)> react;
    // Only the front of the log is compared; what follows depends on how long the hand takes to
    // pass.
    Lines firstSteps;
};
void PrintTo(const CallbackCase& c, std::ostream* os) { *os << c.name; }

class ChangeInCallback : public ::testing::TestWithParam<CallbackCase> {};

// The wall spans 1.5 to 2.5 and, if it stayed solid, would hold the hand's centre at 1. The 40
// moves of 0.2 allow up to 8 units, so a place beyond 3.5 shows that the hand went through.
TEST_P(ChangeInCallback, IsSafeAndTheHandPassesThrough) {
    PhysicsFixture f;
    Object* wall = f.Make("Wall", {2, 0});
    BoxCollider2D* wallBox = f.Box(wall, {1, 4});
    Object* hand = f.Make("Hand", {0, 0});
    Rigidbody2D* rb = f.Body(hand, BodyType::Dynamic);
    f.Circle(hand, 0.5f);
    Spy* spy = f.Watch(hand);
    bool done = false;
    spy->react = [&](const std::string& call, const Contact&) {
        // Reacts to the first begin only, so the wall is changed once.
        if (call != "CollisionBegin" || done) return;
        done = true;
        GetParam().react(*wallBox);
    };
    for (int i = 0; i < 40; ++i) {
        rb->MovePosition(rb->Position() + Vec2{0.2f, 0});
        f.Frames(1);
    }
    Lines log = f.Take();
    // The min keeps the slice inside a log that is shorter than expected; the comparison then
    // fails instead of reading past the end.
    Lines first(log.begin(), log.begin() + std::min(log.size(), GetParam().firstSteps.size()));
    EXPECT_EQ(first, GetParam().firstSteps);
    EXPECT_GT(hand->Position().x, 3.5f) << "nothing solid is left in the way";
}

// A switch to trigger ends the collision and begins a trigger contact with the same wall, while
// disabling gives the end alone. The wall has no Spy, so only the hand's lines appear.
INSTANTIATE_TEST_SUITE_P(
    Physics, ChangeInCallback,
    ::testing::Values(CallbackCase{"SwitchedToTrigger", [](Collider2D& w) { w.SetTrigger(true); },
                                   {"Hand:CollisionBegin:Wall", "Hand:CollisionEnd:Wall", "Hand:TriggerBegin:Wall"}},
                      CallbackCase{"Disabled", [](Collider2D& w) { w.SetEnabled(false); },
                                   {"Hand:CollisionBegin:Wall", "Hand:CollisionEnd:Wall"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Outright destruction inside a call (an immediate scene load does this): the calls that would
// reach the destroyed objects are dropped, and nothing touches them afterwards.
TEST(Physics, ObjectsDestroyedOutrightInsideACallGetNoMoreCalls) {
    // The first run destroys the ball, the other side of the call; the second destroys the wall,
    // which is the receiver itself.
    for (bool destroyReceiver : {false, true}) {
        PhysicsFixture f;
        Object* wall = f.Make("Wall", {0, 0});
        f.Box(wall, {2, 2});
        f.Watch(wall);
        Object* ball = f.Make("Ball", {0.5f, 0});
        f.Body(ball, BodyType::Dynamic);
        f.Circle(ball, 0.5f);
        f.Watch(ball);
        // Make takes a world position, so this box sits at -0.5 although its parent is at 0.5.
        // Both shapes overlap the wall, which spans -1 to 1.
        Object* second = f.Make("Second", {-0.5f, 0}, ball); // another receiver on the ball's body
        f.Box(second, {0.2f, 0.2f});
        f.Watch(second);
        wall->GetComponent<Spy>()->react = [&](const std::string&, const Contact&) {
            // Nothing may follow this call in the function: when the wall goes, so does the Spy
            // that holds the function.
            f.world->DestroyImmediate(destroyReceiver ? wall : ball);
        };
        f.Frames(3);
        // Both pairs begin in the same step; the first call destroys one side of both, so the
        // rest of that step's calls and the ends of the pairs have nobody left to go to.
        Lines log = f.Take();
        ASSERT_EQ(log.size(), 1u) << log.back();
        // Only the start of the line is checked, since either Ball or Second may be the first to
        // be reported.
        EXPECT_EQ(log[0].rfind("Wall:CollisionBegin:", 0), 0u) << log[0];
    }
}

TEST(Physics, FieldsComeFromDataAndSettingsFromTheProjectFile) {
    PhysicsFixture f;
    std::string err;
    auto tree = TreeReader::ReadTemplate(Json::parse(R"({
      "name": "Prop", "position": [1, 2, 0],
      "components": [
        {"component": "Rigidbody2D", "bodyType": "Kinematic", "gravityScale": 0, "freezeRotation": true},
        {"component": "BoxCollider2D", "size": [2, 3], "offset": [0.5, 0], "isTrigger": true},
        {"component": "EdgeCollider2D", "points": [[0, 0], [1, 1]]}
      ]})"), "Prop.json", &err);
    ASSERT_TRUE(tree) << err;
    Object* prop = f.world->ActiveScene().AddRoot(std::move(tree));
    auto* rb = prop->GetComponent<Rigidbody2D>();
    auto* box = prop->GetComponent<BoxCollider2D>();
    ASSERT_TRUE(rb && box);
    EXPECT_EQ(rb->bodyType, BodyType::Kinematic);
    // The body is there once the tree has joined the scene, before any frame has run.
    ASSERT_NE(rb->Body(), nullptr);
    EXPECT_EQ(rb->Body()->GetType(), b2_kinematicBody);
    EXPECT_TRUE(rb->Body()->IsFixedRotation());
    EXPECT_TRUE(box->IsTrigger());
    Bounds2D b = box->Bounds();
    // The centre is at 1 + 0.5 = 1.5 and half the width is 1, so the left side is at 0.5; the top
    // is 2 + 1.5 = 3.5.
    EXPECT_NEAR(b.min.x, 0.5f, 1e-4);
    EXPECT_NEAR(b.max.y, 3.5f, 1e-4);
    EXPECT_EQ(prop->GetComponent<EdgeCollider2D>()->PointCount(), 2);
    EXPECT_EQ(prop->GetComponent(Registry::Get().Find("Collider2D")), box) << "the base type finds any collider";

    EXPECT_TRUE(f.physics->ReadSettings(Json::parse(R"({"gravity": [0, -9.8], "raysHitTriggers": true,
                                                       "ignoreLayers": [[3, 4]]})")));
    EXPECT_NEAR(f.physics->Gravity().y, -9.8f, 1e-5);
    EXPECT_TRUE(f.physics->raysHitTriggers);
    // The pair was given as [3, 4] and is asked the other way round: the order must not matter.
    EXPECT_FALSE(f.physics->LayersCollide(4, 3));
    EXPECT_TRUE(f.physics->LayersCollide(3, 3));
    // Read on top of good settings, so a refused file must leave -9.8 in place and not fall back
    // to a default.
    EXPECT_FALSE(f.physics->ReadSettings(Json::parse(R"({"gravity": "down", "ignoreLayers": [[3, 40]], "x": 1})")));
    EXPECT_NEAR(f.physics->Gravity().y, -9.8f, 1e-5) << "a bad value leaves the setting alone";
}

} // namespace
