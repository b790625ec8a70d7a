// The analytics queue's write path: one event becomes one committed, synced row, as it does about
// three times a level; the queue holds a few thousand rows already, as after a few days of play.
#include "engine/store/AnalyticsQueue.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

namespace {

struct QueueFixture {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("zavuz-bench-analytics-" + std::to_string(::getpid()));
    std::unique_ptr<zv::AnalyticsQueue> queue;
    QueueFixture() {
        std::filesystem::remove_all(dir);
        queue = zv::AnalyticsQueue::Open((dir / "analytics.db").string());
        for (int i = 0; queue && i < 3000; ++i) queue->Append("LEVEL_0_" + std::to_string(i % 275), "2026-12-25 10:00:00");
    }
    ~QueueFixture() {
        queue.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

void BM_AnalyticsAppendOneEvent(benchmark::State& state) {
    QueueFixture f;
    if (!f.queue) return state.SkipWithError("cannot open the queue");
    for (auto _ : state) benchmark::DoNotOptimize(f.queue->Append("LEVEL_WIN_012", "2026-12-25 10:00:05"));
    state.counters["rows"] = double(f.queue->Count());
}
BENCHMARK(BM_AnalyticsAppendOneEvent)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
