// One physics step of a jammed pile of 100 small boxes (about 300 touching contacts, every body awake),
// through the engine and with Box2D alone, built the same way in the same program. The engine's
// step adds the transform sync, the write-back of 100 poses and a stay call to both sides of every
// touching pair. The last lines printed are the engine's time over Box2D's: against a world built
// with Box2D alone, and against the engine's own world stepped directly.
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cstdio>
#include <map>

using namespace zv;

namespace {

constexpr int kBoxes = 100;
constexpr float kHalf = 0.45f, kWidth = 9.0f, kDt = 0.02f;
constexpr int kSettleSteps = 400;

// Where box i starts: rows of ten, nudged and turned a little so the pile jams.
b2Vec2 BoxStart(int i) {
    float jitter = float((i * 37) % 10) / 10.0f - 0.45f;
    return {-kWidth / 2 + 0.5f + float(i % 10) * (kWidth - 1) / 9 + jitter * 0.05f, 0.5f + float(i / 10) * 1.05f};
}
float BoxAngle(int i) { return 0.1f * float(i % 5); }

struct Wall {
    b2Vec2 center, size;
};
const Wall kWalls[] = {{{0, -0.5f}, {kWidth + 2, 1}},
                       {{-kWidth / 2 - 0.5f, 10}, {1, 22}},
                       {{kWidth / 2 + 0.5f, 10}, {1, 22}}};

int TouchingContacts(b2World& w) {
    int n = 0;
    for (b2Contact* c = w.GetContactList(); c; c = c->GetNext()) n += c->IsTouching() ? 1 : 0;
    return n;
}

// ---- Box2D alone ----

struct RawPile {
    b2World world{{0, -10}};
    RawPile() {
        for (const Wall& w : kWalls) {
            b2BodyDef def;
            def.position = w.center;
            b2PolygonShape box;
            box.SetAsBox(w.size.x / 2, w.size.y / 2);
            world.CreateBody(&def)->CreateFixture(&box, 1);
        }
        for (int i = 0; i < kBoxes; ++i) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position = BoxStart(i);
            def.angle = BoxAngle(i);
            def.allowSleep = false;
            def.angularDamping = 0.05f;
            b2Body* b = world.CreateBody(&def);
            b2PolygonShape box;
            box.SetAsBox(kHalf, kHalf);
            b2FixtureDef fd;
            fd.shape = &box;
            fd.density = 1;
            fd.friction = 0.4f;
            b->CreateFixture(&fd);
            b2MassData md;
            b->GetMassData(&md);
            md.I *= 1 / md.mass; // a mass of 1, as the engine's bodies have
            md.mass = 1;
            b->SetMassData(&md);
        }
        for (int i = 0; i < kSettleSteps; ++i) world.Step(kDt, 8, 3);
    }
};

// ---- the engine ----

// Receives the stay calls, as a game component on a prop would.
class Toucher : public Component {
public:
    int stays = 0;
    void OnCollisionStay(const Contact& c) override { stays += int(c.points.size()); }
};

struct EnginePile {
    World world;
    PhysicsWorld* physics = &EnsurePhysics(world);
    std::vector<Toucher*> touchers;
    EnginePile() {
        physics->SetGravity({0, -10});
        for (const Wall& w : kWalls) {
            Object* o = world.CreateObject("wall");
            o->SetPosition({w.center.x, w.center.y, 0});
            o->AddComponent<BoxCollider2D>()->size = {w.size.x, w.size.y};
        }
        for (int i = 0; i < kBoxes; ++i) {
            Object* o = world.CreateObject("box");
            b2Vec2 p = BoxStart(i);
            o->SetPosition({p.x, p.y, 0});
            o->SetRotation(BoxAngle(i) * kRad2Deg);
            o->AddComponent<Rigidbody2D>()->sleepAllowed = false;
            o->AddComponent<BoxCollider2D>()->size = {2 * kHalf, 2 * kHalf};
            touchers.push_back(o->AddComponent<Toucher>());
        }
        for (int i = 0; i < kSettleSteps; ++i) physics->Step(kDt);
    }
};

void BM_PhysicsStepBox2DAlone(benchmark::State& state) {
    RawPile pile;
    for (auto _ : state) pile.world.Step(kDt, 8, 3);
    state.counters["bodies"] = pile.world.GetBodyCount();
    state.counters["contacts"] = TouchingContacts(pile.world);
}
BENCHMARK(BM_PhysicsStepBox2DAlone)->Unit(benchmark::kMicrosecond);

void BM_PhysicsStepThroughTheEngine(benchmark::State& state) {
    EnginePile pile;
    for (auto _ : state) pile.physics->Step(kDt);
    benchmark::DoNotOptimize(pile.touchers[0]->stays);
    state.counters["bodies"] = pile.physics->Box2D().GetBodyCount();
    state.counters["contacts"] = TouchingContacts(pile.physics->Box2D());
    state.counters["pairs"] = double(pile.physics->Contacts().TouchingPairs());
}
BENCHMARK(BM_PhysicsStepThroughTheEngine)->Unit(benchmark::kMicrosecond);

// The engine's own Box2D world stepped directly (no sync, write-back or calls): the same bodies in
// the same state, so the difference to the one above is what the engine adds.
void BM_PhysicsStepEnginesWorldDirectly(benchmark::State& state) {
    EnginePile pile;
    b2World& w = pile.physics->Box2D();
    w.SetContactListener(nullptr); // nothing would make the queued calls
    for (auto _ : state) w.Step(kDt, 8, 3);
    state.counters["bodies"] = w.GetBodyCount();
    state.counters["contacts"] = TouchingContacts(w);
    w.SetContactListener(&pile.physics->Contacts());
}
BENCHMARK(BM_PhysicsStepEnginesWorldDirectly)->Unit(benchmark::kMicrosecond);

// Prints the usual table, then the ratio of the two.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> perStep, means; // microseconds
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // With repetitions the median stands for the benchmark; without, its one run does.
        for (const Run& r : runs) {
            const std::string& name = r.run_name.function_name;
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") means[name] = r.GetAdjustedRealTime();
            else if (r.run_type == Run::RT_Iteration && r.iterations > 0) perStep[name] = r.GetAdjustedRealTime();
        }
        for (auto& [name, t] : means) perStep[name] = t;
    }
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto ratio = [&](const char* base, const char* label) {
        auto raw = reporter.perStep.find(base);
        auto engine = reporter.perStep.find("BM_PhysicsStepThroughTheEngine");
        if (raw != reporter.perStep.end() && engine != reporter.perStep.end() && raw->second > 0)
            std::printf("engine / %s: %.2f (%.1f us vs %.1f us a step)\n", label, engine->second / raw->second,
                        engine->second, raw->second);
    };
    ratio("BM_PhysicsStepBox2DAlone", "Box2D alone");
    ratio("BM_PhysicsStepEnginesWorldDirectly", "the same world stepped directly");
    benchmark::Shutdown();
    return 0;
}
