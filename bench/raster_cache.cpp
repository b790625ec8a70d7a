// The boot screen's pictures at the sizes the window draws them (the logo at 290 pixels high, the
// background at the screen's 1920): rasterised from the SVG, as a first start does, against read
// back from the window's disk cache of rasters, as every later start does.
#include "engine/render/RasterDiskCache.h"
#include "engine/render/TextureCache.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {
using namespace zv;

struct Picture {
    const char* file;
    int height;
};
constexpr Picture kPictures[] = {{"sprites/ui/logo.svg", 290}, {"sprites/backgrounds/home.svg", 1920}};

std::string PathOf(const Picture& p) { return std::string(ZAVUZ_SOURCE_DIR) + "/assets/" + p.file; }

SDL_Surface* Load(const Picture& p) {
    Vec2 drawn;
    std::string error;
    return TextureCache::LoadSurface(PathOf(p), TextureSize::Height(float(p.height)), 8192, drawn, error);
}

void BM_BootPictureRasterised(benchmark::State& state) {
    const Picture& p = kPictures[state.range(0)];
    TextureCache::SetDiskCache(nullptr);
    for (auto _ : state) {
        SDL_Surface* s = Load(p);
        if (!s) state.SkipWithError("the picture did not load");
        SDL_FreeSurface(s);
    }
    state.SetLabel(p.file);
}
BENCHMARK(BM_BootPictureRasterised)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

void BM_BootPictureFromDiskCache(benchmark::State& state) {
    const Picture& p = kPictures[state.range(0)];
    auto folder = std::filesystem::temp_directory_path() / "zavuz_bench_raster_cache";
    std::filesystem::remove_all(folder);
    auto disk = std::make_shared<RasterDiskCache>(folder.string());
    TextureCache::SetDiskCache(disk);
    SDL_FreeSurface(Load(p)); // rasterised once and stored
    disk->Flush();
    for (auto _ : state) {
        SDL_Surface* s = Load(p);
        if (!s) state.SkipWithError("the picture did not load");
        SDL_FreeSurface(s);
    }
    TextureCache::SetDiskCache(nullptr);
    disk.reset();
    std::filesystem::remove_all(folder);
    state.SetLabel(p.file);
}
BENCHMARK(BM_BootPictureFromDiskCache)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
