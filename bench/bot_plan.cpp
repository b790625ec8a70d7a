// Cost of one solver-bot plan on a busy level: pegs and crates to wrap, still and moving
// obstacles, one that catches the arm. The bot plans once per attempt, so this bounds how much of
// a catalogue run is thinking rather than playing.
#include <benchmark/benchmark.h>

#include "game/bot/BotPlanner.h"

namespace {

BotScene BusyScene(int pegs) {
    BotScene s;
    s.hand = {-0.56f, -7.3f};
    s.target = {0.5f, 5};
    for (int i = 0; i < pegs; ++i)
        s.solids.push_back(BotPoly::Circle({-3.5f + float(i % 4) * 2.3f, -4.5f + float(i / 4) * 2.6f}, 0.35f));
    s.solids.push_back(BotPoly::Hull({{-1, 1.5f}, {1, 1.5f}, {1, 2.2f}, {-1, 2.2f}}));
    s.hazards.push_back({BotPoly::Circle({2.5f, -2}, 0.5f)});
    s.hazards.push_back({BotPoly::Hull({{-4, 3.5f}, {-1.5f, 3.5f}, {-1.5f, 3.9f}, {-4, 3.9f}})});
    s.movers.push_back({{-2.5f, 0.2f}, {2.5f, 0.2f}, 2, true, {0, 0.2f}, true});
    s.hazards.push_back({BotPoly::Circle({0, 0.2f}, 0.6f), 0, true});
    return s;
}

void BM_PlanBusyLevel(benchmark::State& state) {
    BotScene s = BusyScene(int(state.range(0)));
    BotPlanOptions o;
    o.timeMovers = state.range(1) != 0;
    for (auto _ : state) {
        BotPath p = BotPlanner::Plan(s, o);
        benchmark::DoNotOptimize(p);
    }
}
BENCHMARK(BM_PlanBusyLevel)->Args({0, 0})->Args({4, 0})->Args({8, 0})->Args({8, 1})->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
