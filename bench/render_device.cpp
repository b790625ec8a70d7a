// One headless frame of what a busy level draws: 500 sprites, the arm as a 120-point line and
// 20 labels that do not change (so they come from the text cache). The pieces are timed apart
// too, to see which one a regression is in.
#include "engine/render/RenderDevice.h"
#include "engine/render/StrokeBuilder.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace {
using namespace zv;

struct Scene {
    std::unique_ptr<RenderDevice> dev;
    TexturePtr sprite;
    std::vector<Affine2> placements, upright;
    std::vector<Vec2> arm;
    std::vector<std::string> labels;
    TextStyle style;

    Scene() {
        dev = RenderDevice::CreateHeadless(1080, 1920);
        // CMake compiles with absolute paths, so the repository is found from this file.
        auto repo = std::filesystem::path(__FILE__).parent_path().parent_path();
        dev->Fonts().LoadFile((repo / "assets/fonts/fonts.json").string());
        auto path = std::filesystem::temp_directory_path() / "zavuz_bench_prop.svg";
        std::ofstream(path) << R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64">)"
                            << R"(<circle cx="32" cy="32" r="28" fill="#f5c242" stroke="#2e1006" stroke-width="6"/></svg>)";
        sprite = dev->LoadTexture(path.string(), TextureSize::Height(64));
        for (int i = 0; i < 500; ++i) {
            float x = float((i * 197) % 1000 + 40), y = float((i * 379) % 1840 + 40);
            placements.push_back(Affine2::TRS({x, y}, float(i) * 0.37f, {1, 1}));
            upright.push_back(Affine2::Translate({x, y}));
        }
        for (int i = 0; i < 120; ++i) {
            float t = float(i) / 119.0f;
            arm.push_back({100 + 880 * t, 960 + 400 * std::sin(t * 9.0f)});
        }
        for (int i = 0; i < 20; ++i) labels.push_back("Level " + std::to_string(i + 1) + " <color=#E8533A>★</color>");
        style.size = 48;
        // Labels are rasterised once, before timing: the frames measured are the steady state.
        dev->BeginFrame(Color::Black());
        Labels();
        dev->EndFrame();
    }

    void Sprites() {
        for (const Affine2& xf : placements) dev->DrawTexture(sprite, xf);
    }
    // Unturned sprites: SDL's software renderer blits these instead of filling triangles.
    void UprightSprites() {
        for (const Affine2& xf : upright) dev->DrawTexture(sprite, xf);
    }
    void Arm() { dev->DrawPolyline(arm, 36, Color::FromBytes(46, 16, 6), Color::FromBytes(120, 60, 30)); }
    void Labels() {
        for (int i = 0; i < 20; ++i) dev->DrawText(labels[i], style, Rect{40, 80.0f * i + 40, 1000, 70});
    }
};

Scene& Shared() {
    static Scene scene;
    return scene;
}

void BM_Frame(benchmark::State& state) {
    Scene& s = Shared();
    for (auto _ : state) {
        s.dev->BeginFrame(Color::FromBytes(135, 190, 230));
        s.Sprites();
        s.Arm();
        s.Labels();
        s.dev->EndFrame();
    }
    state.counters["drawCalls"] = s.dev->DrawCalls();
    state.counters["rasterisations"] = s.dev->Texts().Rasterisations();
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMillisecond);

template <void (Scene::*Piece)()>
void BM_Piece(benchmark::State& state) {
    Scene& s = Shared();
    for (auto _ : state) {
        s.dev->BeginFrame(Color::Black());
        (s.*Piece)();
        s.dev->EndFrame();
    }
}
BENCHMARK(BM_Piece<&Scene::Sprites>)->Name("BM_Sprites500")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Piece<&Scene::UprightSprites>)->Name("BM_UprightSprites500")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Piece<&Scene::Arm>)->Name("BM_Polyline120")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Piece<&Scene::Labels>)->Name("BM_CachedLabels20")->Unit(benchmark::kMillisecond);

void BM_ClearOnly(benchmark::State& state) {
    Scene& s = Shared();
    for (auto _ : state) {
        s.dev->BeginFrame(Color::Black());
        s.dev->EndFrame();
    }
}
BENCHMARK(BM_ClearOnly)->Unit(benchmark::kMillisecond);

// The geometry alone, without the software rasteriser.
void BM_StrokeBuild120(benchmark::State& state) {
    Scene& s = Shared();
    Mesh mesh;
    for (auto _ : state) {
        mesh.Clear();
        StrokeBuilder::Build(mesh, s.arm, 36, Color::White(), Color::Black());
        benchmark::DoNotOptimize(mesh.vertices.data());
    }
    state.counters["vertices"] = double(mesh.vertices.size());
}
BENCHMARK(BM_StrokeBuild120);

} // namespace

BENCHMARK_MAIN();
