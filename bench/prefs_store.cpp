// Cost of the preferences store's hot paths: a read of an existing key (served from memory) and
// a durable write (one committed, fsynced transaction).
#include "engine/store/PrefsStore.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

namespace {

class StoreFixture {
public:
    StoreFixture() {
        dir = std::filesystem::temp_directory_path() / ("zavuz-bench-prefs-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::string error;
        store = zv::PrefsStore::Open((dir / "prefs.db").string(), &error);
        // A typical player record: a few hundred keys.
        for (int i = 0; store && i < 300; ++i) store->SetInt("Star" + std::to_string(i) + "_Mode0", i % 4);
        if (store) store->SetInt("Coin", 1250);
    }
    ~StoreFixture() {
        store.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::filesystem::path dir;
    std::unique_ptr<zv::PrefsStore> store;
};

void BM_GetIntExistingKey(benchmark::State& state) {
    StoreFixture f;
    if (!f.store) return state.SkipWithError("cannot open the store");
    for (auto _ : state) benchmark::DoNotOptimize(f.store->GetInt("Coin", 0));
}
BENCHMARK(BM_GetIntExistingKey);

void BM_SetIntDurable(benchmark::State& state) {
    StoreFixture f;
    if (!f.store) return state.SkipWithError("cannot open the store");
    int v = 0;
    for (auto _ : state) benchmark::DoNotOptimize(f.store->SetInt("Coin", ++v));
}
BENCHMARK(BM_SetIntDurable)->Unit(benchmark::kMicrosecond);

// What a won level writes (stars, statistics, unlock of the next level, total stars, IQ, coins):
// each write its own synced commit, or the six in one batch, as the game writes an outcome.
void WriteWin(zv::PrefsStore& s, int v) {
    s.SetInt("Star12_Mode0", v % 4);
    s.SetString("Stats_12_Mode0", "31");
    s.SetString("Stats_13_Mode0", "01");
    s.SetInt("TotalStar_Mode0", v);
    s.SetFloat("IQ", 85.0f + float(v % 100) * 0.1f);
    s.SetInt("Coin", v);
}

void BM_WinOutcomeSixCommits(benchmark::State& state) {
    StoreFixture f;
    if (!f.store) return state.SkipWithError("cannot open the store");
    int v = 0;
    for (auto _ : state) WriteWin(*f.store, ++v);
}
BENCHMARK(BM_WinOutcomeSixCommits)->Unit(benchmark::kMicrosecond);

void BM_WinOutcomeOneBatch(benchmark::State& state) {
    StoreFixture f;
    if (!f.store) return state.SkipWithError("cannot open the store");
    int v = 0;
    for (auto _ : state) {
        zv::PrefsStore::Batch win(*f.store);
        WriteWin(*f.store, ++v);
    }
}
BENCHMARK(BM_WinOutcomeOneBatch)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
