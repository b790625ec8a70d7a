// Obstacles on the fixture level with the real hand: freezing and sending back with their timings,
// the one-time rule, who counts as a touch, and a moving obstacle halted where it hit.
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/gameplay/BlockObj.h"
#include "game/gameplay/MoveObject.h"
#include "tests/engine/store/LogCapture.h"
#include "tests/game/gameplay/HandTestKit.h"

using namespace zv;
using namespace zvtest;

namespace {

struct Obstacle : HandLevel {
    BlockObj* block = nullptr;
    WinLoseController* outcome = nullptr;
    int pre = 0, acted = 0, loseActions = 0;
    double preAt = -1, actedAt = -1, loseActionAt = -1, hiddenAt = -1;

    // A solid obstacle on the straight way from the hand to the cake (the crate moved away).
    BlockObj* AddObstacle(Vec2 at, Vec2 size, bool sendBack) {
        pre = acted = loseActions = 0;
        preAt = actedAt = loseActionAt = hiddenAt = -1;
        ClearCrate();
        Object* o = world->CreateObject("Fire", map->dynamicContent.Get());
        o->SetPosition({at, 0});
        o->AddComponent<BoxCollider2D>()->size = size;
        block = o->AddComponent<BlockObj>();
        block->handBack = sendBack;
        block->preAction.AddListener([this] {
            ++pre;
            preAt = world->time.time;
        });
        block->action.AddListener([this] {
            ++acted;
            actedAt = world->time.time;
        });
        outcome = Find<WinLoseController>("Outcome");
        outcome->LoseAction.AddListener([this] {
            if (++loseActions == 1) loseActionAt = world->time.time;
        });
        return block;
    }
    // The finger drags straight up from the hand for `frames` frames (a pixel a frame once there).
    void DragUp(float to, int frames) {
        HandLevel::Grab();
        Vec2 from = finger;
        for (int i = 1; i <= frames; ++i) {
            Vec2 f = from + Vec2{0, to - from.y} * std::min(1.0f, float(i) / 20);
            MoveFinger(f + Vec2{(i % 2) ? 0.005f : -0.005f, 0});
            if (hiddenAt < 0 && !HandObj()->ActiveSelf()) hiddenAt = world->time.time;
        }
    }
};

TEST_F(Obstacle, FreezingHidesTheHandHalfASecondAfterTheHitAndLosesAfterTheDelay) {
    test::LogCapture log;
    AddObstacle({-0.6f, -2.2f}, {1.3f, 1.3f}, false);
    Frames(1);
    EXPECT_EQ(block->ctrl, outcome) << "found in the scene before the first frame";
    DragUp(3.2f, 150);
    ASSERT_EQ(pre, 1) << "the hit happened, and only once though the finger kept pushing";
    EXPECT_TRUE(block->isLosed);
    EXPECT_GE(log.Count(LogLevel::Error, {"Fire"}), 1) << "the obstacle's name, as an error";
    EXPECT_TRUE(hc->isStop);
    EXPECT_FALSE(HandObj()->GetComponent<CircleCollider2D>()->Enabled()) << "colliders off at once";
    EXPECT_NEAR(hiddenAt - preAt, 0.5, kStep + 1e-6);
    EXPECT_NEAR(actedAt - preAt, BlockObj::kDefaultDelay, kStep + 1e-6);
    EXPECT_EQ(acted, 1);
    // ctrl.OnLose came with the action: the outcome's own lose action follows it by its half second.
    EXPECT_EQ(loseActions, 1);
    EXPECT_NEAR(loseActionAt - actedAt, 0.5, kStep + 1e-6);
    EXPECT_EQ(losses, 0) << "a frozen hand never walks back, so it raises no onLose";
}

TEST_F(Obstacle, SendingBackKeepsTheHandLosesAfterTheDelayAndTheHandRaisesOnLoseAtTheEndOfItsWalk) {
    AddObstacle({-0.6f, -2.2f}, {1.3f, 1.3f}, true);
    block->delay = 0.6f;
    Frames(1);
    DragUp(3.2f, 40);
    ASSERT_EQ(pre, 1);
    EXPECT_FALSE(hc->isBack) << "the hand is sent back only after the delay";
    for (int i = 0; i < 400 && losses == 0; ++i) {
        MoveFinger(finger + Vec2{(i % 2) ? 0.005f : -0.005f, 0});
        EXPECT_TRUE(HandObj()->ActiveSelf());
    }
    ASSERT_EQ(losses, 1);
    EXPECT_GT(loseAt, actedAt);
    EXPECT_TRUE(Vec3::Approx(LineAt(1), hc->Oldpos->Position())) << "onLose when the walk is home";
    Frames(60);
    EXPECT_EQ(losses, 1);
    EXPECT_EQ(pre, 1) << "the hand lingering against the obstacle changes nothing";
    EXPECT_FALSE(hc->isStop);
    EXPECT_NEAR(actedAt - preAt, 0.6, kStep + 1e-6);
    EXPECT_NEAR(loseActionAt - actedAt, 0.5, kStep + 1e-6) << "ctrl.OnLose with the action";
    EXPECT_EQ(loseActions, 2) << "and once more from the hand's own onLose, as the fixture wires it";
}

TEST_F(Obstacle, OnlyTheHandOrTheArmCountsAndOnlyTheFirstTouch) {
    struct Case {
        const char* toucher; // a live object's name, or a new object with this tag
        const char* tag;
        bool loses;
    };
    for (Case c : {Case{"Box", "", false}, Case{"Box", "Player", false}, Case{"Hand", "Hand", true},
                   Case{"Arm", "Line", true}}) {
        SCOPED_TRACE(c.toucher + std::string(" ") + c.tag);
        TearDown(); // a fresh world per case
        SetUp();
        AddObstacle({3, 3}, {1, 1}, false);
        Object* mover = world->CreateObject("Mover", map->dynamicContent.Get());
        auto* move = mover->AddComponent<MoveObject>();
        move->targetObj = Ref<Object>(&block->Obj());
        move->startPoint = Ref<Object>(&block->Obj());
        move->endPoint = Ref<Object>(Live("Cake"));
        move->speed = 0.1f;
        Frames(1);
        ASSERT_EQ(block->move, move) << "the driver introduces itself";
        Object* toucher = Live(c.toucher);
        if (std::string(c.toucher) == "Box") {
            toucher = world->CreateObject("Box", map->dynamicContent.Get());
            toucher->tag = c.tag;
        }
        Contact touch;
        touch.other = toucher;
        touch.points = {{3, 2.5f}};
        block->OnCollisionBegin(touch);
        block->OnCollisionStay(touch); // lingering
        block->OnCollisionBegin(touch); // and again
        Frames(int(1.0f / kStep));
        EXPECT_EQ(block->isLosed, c.loses);
        EXPECT_EQ(pre, c.loses ? 1 : 0);
        EXPECT_EQ(acted, c.loses ? 1 : 0);
        EXPECT_EQ(loseActions, c.loses ? 1 : 0);
        EXPECT_EQ(hc->isStop, c.loses) << "the HandControll is found from the hand and from the arm";
        EXPECT_EQ(move->speed == 0, c.loses);
    }
}

TEST_F(Obstacle, AMovingObstacleStopsWhereItHitAndPlaysItsImpactThere) {
    struct Case {
        const char* what;
        bool body;   // a heavy dynamic body of its own (no longer needed to notice the arm)
        float reach; // how far up the arm is stretched first (0: the hand stays at rest)
        float y;     // the obstacle's track
    };
    for (Case c : {Case{"into the resting hand", false, 0, -7.7f}, Case{"across the stretched arm", false, 1, -4},
                   Case{"across the stretched arm, with a body", true, 1, -4}}) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        AddObstacle({2.5f, c.y}, {0.5f, 0.5f}, false);
        Object* saw = &block->Obj();
        if (c.body) {
            auto* rb = saw->AddComponent<Rigidbody2D>();
            rb->gravityScale = 0;
            rb->freezeRotation = true;
            rb->mass = 100;
        }
        Object* fx = world->CreateObject("Puff", map->dynamicContent.Get());
        auto* puff = fx->AddComponent<ParticleSystem>();
        puff->playOnEnable = false;
        block->impact = Ref<ParticleSystem>(puff);
        Object* a = world->CreateObject("A", map->dynamicContent.Get());
        Object* b = world->CreateObject("B", map->dynamicContent.Get());
        a->SetPosition({2.5f, c.y, 0});
        b->SetPosition({-3.5f, c.y, 0});
        Frames(1);
        if (c.reach > 0) {
            HandLevel::Grab();
            SlideTo({-0.6f, c.reach});
        }
        // Set going once the arm is out.
        auto* move = world->CreateObject("Mover", map->dynamicContent.Get())->AddComponent<MoveObject>();
        move->targetObj = Ref<Object>(saw);
        move->startPoint = Ref<Object>(a);
        move->endPoint = Ref<Object>(b);
        move->LoopMove = true;
        move->speed = 2;
        Vec3 hitAt{};
        block->preAction.AddListener([&] { hitAt = saw->Position(); });
        for (int i = 0; i < 200 && pre == 0; ++i) Frames(1);
        ASSERT_EQ(pre, 1);
        EXPECT_LT(hitAt.x, 2.5f);
        EXPECT_GT(hitAt.x, -3.5f) << "hit on the way";
        EXPECT_EQ(move->speed, 0);
        EXPECT_TRUE(puff->IsPlaying());
        EXPECT_NEAR(fx->Position().y, c.y, 0.5f) << "at the contact point";
        EXPECT_NEAR(fx->Position().x, -0.6f, 0.5f);
        Frames(50);
        EXPECT_NEAR(Vec3::Distance(saw->Position(), hitAt), 0, c.body ? 0.02f : 0.0f) << "it stays where it hit";
        EXPECT_EQ(move->RunningSequences(), 0);
    }
}

// On the way home the hand and the carried cake are triggers: an obstacle they pass over costs
// nothing. The same obstacle on the arm's line still catches the arm.
TEST_F(Obstacle, OnTheWayHomeTheHandAndTheCarriedTargetPassObstaclesButTheArmIsStillCaught) {
    struct Case {
        const char* what;
        float aside; // how far the obstacle sits off the arm's line, beside the cake
        bool loses;
    };
    for (Case c : {Case{"beside the arm, over the cake", 0.6f, false}, Case{"on the arm", 0, true}}) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        AddObstacle({4.5f, 8}, {0.2f, 0.2f}, false); // out of the way until the walk home
        wins = losses = 0;
        Object* cake = Live("Cake");
        Frames(1);
        HandLevel::Grab();
        SlideTo(cake->Position().xy());
        ASSERT_TRUE(hc->grabbed);
        Up();
        bool overCake = false;
        for (int i = 0; i < 400 && wins == 0 && pre == 0; ++i) {
            Frames(1);
            if (cake->Parent() != HandObj() || Count() < 2) continue;
            // The last stretch home ends beside the shoulder, where anything beside the cake is on the
            // short arm too: by then the obstacle has been passed over and stays behind.
            if (c.aside > 0 && Vec2::Distance(HandAt(), LineAt(0).xy()) < 1.5f) continue;
            // Beside the line from the arm's root to the hand, level with the cake.
            Vec2 along = (HandAt() - LineAt(0).xy()).Normalized();
            Vec2 at = cake->Position().xy() + Vec2{-along.y, along.x} * c.aside;
            if (c.aside == 0) at = (HandAt() + LineAt(0).xy()) * 0.5f;
            block->Obj().SetPosition({at, 0});
            overCake = overCake || Vec2::Distance(at, cake->Position().xy()) < 0.7f;
        }
        Frames(int(3.0f / kStep));
        EXPECT_EQ(block->isLosed, c.loses);
        EXPECT_EQ(wins, c.loses ? 0 : 1);
        if (!c.loses) {
            EXPECT_TRUE(overCake) << "the obstacle really lay over the carried cake";
        }
    }
}

} // namespace
