// LevelManager.SetUp of a level of 150 objects: the first load (read and parse the template, copy
// it into the scene, make the first live copy) and a retry (a fresh live copy from the master).
#include "engine/core/Assets.h"
#include "engine/core/World.h"
#include "engine/store/Prefs.h"
#include "game/GameTypes.h"
#include "game/flow/LevelManager.h"
#include "game/flow/MyDebug.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

// A template shaped like a real level: the root's level map, 140 sprites in the dynamic part with
// a hint line through ten of them, a few static walls and a tutorial hand. 150 objects in all.
zv::Json LevelOf150Objects(int level) {
    using zv::Json;
    Json dynamic = {{"name", "Dynamic"}, {"children", Json::array()}};
    for (int i = 0; i < 140; ++i) {
        dynamic["children"].push_back({{"name", "Prop" + std::to_string(i)},
                                       {"position", {i % 10, i / 10, 0}},
                                       {"components", {{{"component", "SpriteRenderer"}, {"sprite", "sprites/props/crate.svg"}}}}});
    }
    Json points = Json::array();
    for (int i = 0; i < 10; ++i) points.push_back("Content/Dynamic/Prop" + std::to_string(i * 14));
    dynamic["children"].push_back({{"name", "HintPath"},
                                   {"components",
                                    {{{"component", "LineRenderer"}},
                                     {{"component", "HintSetUp"}, {"point", points}, {"line", "Content/Dynamic/HintPath:LineRenderer"}}}}});
    Json walls = {{"name", "Static"}, {"children", Json::array()}};
    for (int i = 0; i < 4; ++i)
        walls["children"].push_back({{"name", "Wall" + std::to_string(i)},
                                     {"components", {{{"component", "SpriteRenderer"}, {"sprite", "sprites/props/wall.svg"}}}}});
    return {{"name", "Level " + std::to_string(level)},
            {"components", {{{"component", "ZavuzAradLevelMap"}, {"hintType", "GameObject"}}}},
            {"children",
             {{{"name", "Content"}, {"active", false}, {"children", {dynamic, walls}}},
              {{"name", "Tutorial"}, {"components", {{{"component", "SpriteRenderer"}, {"sprite", "sprites/hand_open.svg"}}}}}}}};
}

int CountObjects(const zv::Object* o) {
    int n = 1;
    for (int i = 0; i < o->ChildCount(); ++i) n += CountObjects(o->Child(i));
    return n;
}

struct Bench {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("zavuz_bench_levels_" + std::to_string(::getpid()));
    std::unique_ptr<zv::World> world;
    LevelManager* lm = nullptr;

    Bench() {
        MyDebug::allowDebug = false;
        std::filesystem::create_directories(dir / "Mode0");
        for (int level : {1, 2}) std::ofstream(dir / "Mode0" / ("Level " + std::to_string(level) + ".json")) << LevelOf150Objects(level).dump();
        zv::Assets::SetRoot(dir.string());
        zv::Prefs::Set(zv::PrefsStore::OpenInMemory());
        RegisterAllTypes();
        world = std::make_unique<zv::World>();
        lm = world->CreateObject("LevelManager")->AddComponent<LevelManager>();
    }
    ~Bench() {
        world.reset();
        zv::Assets::UnloadUnused();
        std::filesystem::remove_all(dir);
        MyDebug::allowDebug = true;
    }
    // Copies left for the end of the frame go outside the timing.
    void EndFrame(benchmark::State& state) {
        state.PauseTiming();
        world->Frame();
        state.ResumeTiming();
    }
};

void BM_LevelSetUpFirstLoad(benchmark::State& state) {
    Bench b;
    int level = 1;
    for (auto _ : state) {
        zv::Assets::UnloadUnused(); // nothing cached: the file is read and parsed again
        level = 3 - level;
        if (!b.lm->SetUp(level, GameMode::Mode0)) state.SkipWithError("the level did not load");
        b.EndFrame(state);
    }
    state.counters["objects"] = double(CountObjects(zv::Assets::LoadTemplate("Mode0/Level 1")));
}
BENCHMARK(BM_LevelSetUpFirstLoad)->Unit(benchmark::kMillisecond);

void BM_LevelSetUpRetry(benchmark::State& state) {
    Bench b;
    b.lm->SetUp(1, GameMode::Mode0);
    for (auto _ : state) {
        if (!b.lm->SetUp(1, GameMode::Mode0)) state.SkipWithError("the level did not load");
        b.EndFrame(state);
    }
}
BENCHMARK(BM_LevelSetUpRetry)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
