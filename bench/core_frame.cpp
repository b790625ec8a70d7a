// One frame of 2,000 components with a per-frame call and 500 running sequences; and copying a
// 200-object template with 400 components and 300 references.
#include "engine/core/Assets.h"
#include "engine/core/Fields.h"
#include "engine/core/World.h"

#include <benchmark/benchmark.h>

using namespace zv;

namespace {

// Does a small, fixed amount of work from both sides of a frame: a ticker with a running sequence
// gains the frame's delta time from OnFrame and 1 from Loop, while one without gains the delta
// only.
class Ticker : public Component {
public:
    float value = 0;
    void OnFrame() override { value += Time::DeltaTime(); }
    Seq Loop() {
        // Has no exit, so a started sequence stays live through every timed frame; the co_await is
        // what hands control back, and without it the first resume would never return.
        for (;;) {
            value += 1;
            co_await NextFrame();
        }
    }
    template <class B>
    static void Reflect(B& t) {
        t.Field("value", &Ticker::value);
    }
};

// Mixes two references with a float and a string, so copying it covers links as well as plain
// values.
class Linked : public Component {
public:
    Ref<Object> a;
    Ref<Ticker> b;
    float speed = 1;
    std::string label = "x";
    template <class B>
    static void Reflect(B& t) {
        t.Field("a", &Linked::a).Field("b", &Linked::b).Field("speed", &Linked::speed).Field("label", &Linked::label);
    }
};

void BM_FrameOf2000ComponentsAnd500Sequences(benchmark::State& state) {
    Registry::Get().Add<Ticker>("Ticker");
    World world;
    Object* root = world.CreateObject("root");
    std::vector<Ticker*> tickers;
    for (int i = 0; i < 2000; ++i) tickers.push_back(root->AddChild("t" + std::to_string(i))->AddComponent<Ticker>());
    for (int i = 0; i < 500; ++i) tickers[size_t(i)]->StartSequence(tickers[size_t(i)]->Loop());
    // Run before timing starts, so first-frame work is not measured.
    world.RunFrames(2);
    for (auto _ : state) world.Frame();
    benchmark::DoNotOptimize(tickers[0]->value);
}
BENCHMARK(BM_FrameOf2000ComponentsAnd500Sequences)->Unit(benchmark::kMicrosecond);

void BM_CopyTemplate200Objects400Components300Refs(benchmark::State& state) {
    Registry::Get().Add<Ticker>("Ticker");
    Registry::Get().Add<Linked>("Linked");
    World world;
    // 200 objects in a shallow tree, 2 components each, 1.5 references per object pointing inside.
    auto proto = std::make_unique<Object>("proto");
    std::vector<Object*> objs;
    for (int i = 0; i < 199; ++i) {
        // Chains of ten hang off the root: o0 to o9 go each under the one before, then o10 starts
        // again at the root.
        Object* parent = objs.empty() || i % 10 == 0 ? proto.get() : objs[size_t(i - 1)];
        objs.push_back(parent->AddChild("o" + std::to_string(i)));
    }
    // Added after the loop, since objs[i - 1] must be the previous child; it brings the count to
    // 200.
    objs.push_back(proto.get());
    std::vector<Ticker*> tickers;
    std::vector<Linked*> links;
    for (Object* o : objs) {
        tickers.push_back(o->AddComponent<Ticker>());
        links.push_back(o->AddComponent<Linked>());
    }
    int refs = 0;
    for (size_t i = 0; i < links.size() && refs < 300; ++i) {
        // 7 shares no factor with 200, so each object is the target of exactly one of these links.
        links[i]->a = Ref<Object>(objs[(i * 7) % objs.size()]);
        ++refs;
        // Even i add two references and odd i one, so 200 components give 100 * 3 = 300.
        if (i % 2 == 0 && refs < 300) {
            links[i]->b = Ref<Ticker>(tickers[(i * 13) % tickers.size()]);
            ++refs;
        }
    }
    for (auto _ : state) {
        // The copy dies at the end of each iteration, so its destruction is timed too.
        auto copy = CopyTree(proto.get());
        benchmark::DoNotOptimize(copy.get());
    }
    state.counters["refs"] = refs;
}
BENCHMARK(BM_CopyTemplate200Objects400Components300Refs)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
