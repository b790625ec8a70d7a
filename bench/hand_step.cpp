// One physics step of a stretch-hand level while the finger moves: 20 solids, the arm at 120
// positions (the most it holds), its edge collider rebuilt from the whole line, the contact ray and
// the unwrap check. The World runs one 0.02 s frame per iteration, which holds exactly one physics
// step; nothing is drawn. The same with a short arm (2 positions) is the baseline.
#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/scene/Camera.h"
#include "engine/render/scene/LineRenderer.h"
#include "engine/render/scene/SpriteRenderer.h"
#include "game/gameplay/HandControll.h"
#include "game/gameplay/HandScript.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

using namespace zv;

namespace {

constexpr int kSolids = 20;

Vec2 Screen(Vec2 w) { return {540 + 100 * w.x, 960 - 100 * w.y}; }

struct Level {
    std::unique_ptr<World> world;
    HandControll* hc = nullptr;
    Vec2 circle{};

    explicit Level(int positions) {
        Input::Reset();
        world = std::make_unique<World>(std::make_unique<VirtualFrameClock>(0.02));
        EnsurePhysics(*world);

        Object* cam = world->CreateObject("Main Camera");
        cam->SetPosition({0, 0, -10});
        auto* camera = cam->AddComponent<Camera>();
        camera->size = 9.6f;
        camera->isMain = true;

        // Solids in the top half, four rows of five.
        for (int i = 0; i < kSolids; ++i) {
            Object* s = world->CreateObject("Solid" + std::to_string(i));
            s->SetPosition({-4.0f + 2.0f * float(i % 5), 2.0f + 1.8f * float(i / 5), 0});
            s->AddComponent<BoxCollider2D>()->size = {0.8f, 0.8f};
        }
        // Something the arm is wrapped round, on the hand's side of the last fixed stretch.
        Object* held = world->CreateObject("Held");
        held->SetPosition({4.5f, -6, 0});

        Object* root = world->CreateObject("ArmRoot");
        root->SetPosition({-0.5f, -8, 0});
        Object* hand = world->CreateObject("Hand");
        hand->layer = 8;
        hand->tag = "Hand";
        auto* body = hand->AddComponent<Rigidbody2D>();
        body->gravityScale = 0;
        body->freezeRotation = true;
        body->continuous = true;
        body->sleepAllowed = false;
        hand->AddComponent<CircleCollider2D>()->radius = 0.3f;
        hand->AddComponent<SpriteRenderer>();
        auto* script = hand->AddComponent<HandScript>();

        Object* arm = world->CreateObject("Arm");
        arm->layer = 9;
        arm->tag = "Line";
        arm->AddComponent<LineRenderer>()->SetPositionCount(2);
        auto* edge = arm->AddComponent<EdgeCollider2D>();
        hc = arm->AddComponent<HandControll>();
        hc->handPos = Ref<Rigidbody2D>(body);
        hc->OriginalHandPos = Ref<Object>(root);
        hc->Oldpos = Ref<Object>(root);
        hc->handSc = Ref<HandScript>(script);
        hc->lineCol = Ref<EdgeCollider2D>(edge);
        hc->speed = 60;
        hc->DrawSpeed = 15;
        world->RunFrames(1);

        // The arm: a zigzag up the lower half, ending below the hand's circle.
        std::vector<Vec3> line{root->Position()};
        for (int i = 1; i < positions - 1; ++i)
            line.push_back({-4.5f + 0.5f * float(i % 2) + float(i) * 0.06f, -7.9f + float(i) * 0.05f, 0});
        circle = {2.5f, -3};
        line.push_back({circle, 0});
        hc->line->SetPositions(line);
        hc->Obj.assign(size_t(positions - 2), Ref<Object>(held));
        body->SetPosition(circle);

        Input::PushPointer(0, PointerEvent::Down, Screen(circle));
        world->Frame();
    }
    ~Level() { Input::Reset(); }

    // The finger goes round a small circle; the hand follows it.
    void Step(int i) {
        float a = float(i % 32) * (2 * kPi / 32);
        Input::PushPointer(0, PointerEvent::Move, Screen(circle + Vec2{std::cos(a), std::sin(a)} * 0.4f));
        world->Frame();
    }
};

void Run(benchmark::State& state, int positions) {
    Level level(positions);
    int i = 0;
    for (auto _ : state) level.Step(i++);
    // Honest about what was measured: the arm must still have its length and the hand its drag.
    state.counters["positions"] = double(level.hc->line->PositionCount());
    state.counters["dragging"] = level.hc->move ? 1 : 0;
}

void BM_HandStep_Arm120(benchmark::State& state) { Run(state, 120); }
void BM_HandStep_Arm2(benchmark::State& state) { Run(state, 2); }

BENCHMARK(BM_HandStep_Arm120)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HandStep_Arm2)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
