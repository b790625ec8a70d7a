// What the window costs before the game loads anything: the device the game opens (window, GL
// renderer, canvas, caches) drawing 120 changing frames of a cleared canvas, a rectangle, a small
// SVG sprite, a line and a label, so the driver has made the programs those draws need. Its
// resident memory is the floor under the game's own figures in bench/window.sh; run it under a
// display (`bench/window.sh floor`), it is skipped without one.
#include "engine/core/ProcessMemory.h"
#include "engine/render/RenderDevice.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

using namespace zv;

namespace {

// kB figures from /proc/self/status, in MB; 0 when the line is missing.
double StatusMb(const char* key) {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0;
    char line[256];
    double kb = 0;
    std::string want = std::string(key) + ":";
    while (std::fgets(line, sizeof line, f))
        if (std::string(line).rfind(want, 0) == 0) kb = std::atof(line + want.size());
    std::fclose(f);
    return kb / 1024;
}

void BM_WindowAtRestBeforeTheGame(benchmark::State& state) {
    auto dev = RenderDevice::CreateWindowed("zavuz floor");
    if (!dev) {
        state.SkipWithError("no display (run it through bench/window.sh floor)");
        return;
    }
    auto repo = std::filesystem::path(__FILE__).parent_path().parent_path();
    dev->Fonts().LoadFile((repo / "assets/fonts/fonts.json").string());
    auto path = std::filesystem::temp_directory_path() / "zavuz_bench_floor_prop.svg";
    std::ofstream(path) << R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64">)"
                        << R"(<circle cx="32" cy="32" r="28" fill="#f5c242" stroke="#2e1006" stroke-width="6"/></svg>)";
    TexturePtr sprite = dev->LoadTexture(path.string(), TextureSize::Height(64));
    TextStyle style;
    style.size = 48;
    int frame = 0;
    for (auto _ : state) {
        float x = float(100 + frame % 600);
        dev->BeginFrame(Color::FromBytes(135, 190, 230));
        dev->DrawRect({x, 300, 200, 120}, Color::FromBytes(232, 83, 58));
        dev->DrawTexture(sprite, Affine2::TRS({x, 700}, float(frame) * 0.1f, {1, 1}));
        const Vec2 line[] = {{100, 1000}, {x, 1200}, {900, 1000}};
        dev->DrawPolyline(line, 36, Color::FromBytes(46, 16, 6), Color::FromBytes(120, 60, 30));
        dev->DrawText("Level " + std::to_string(frame % 10 + 1), style, Rect{40, 1500, 1000, 70});
        dev->EndFrame();
        ++frame;
    }
    state.counters["rss_MB"] = StatusMb("VmRSS");
    state.counters["anon_MB"] = StatusMb("RssAnon");
    state.counters["files_MB"] = StatusMb("RssFile");
    state.counters["shared_MB"] = StatusMb("RssShmem");
    state.counters["peak_MB"] = StatusMb("VmHWM");
    sprite.reset();
    std::filesystem::remove(path);
}
BENCHMARK(BM_WindowAtRestBeforeTheGame)->Iterations(120)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // As the game does first thing, before any thread starts.
    ProcessMemory::Configure();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
