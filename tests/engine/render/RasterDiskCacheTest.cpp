// Rasters kept on disk between runs: found only for the same file content and height, damaged
// files are misses, an SVG that changed leaves no stale raster behind, and the folder stays under
// its budget.
#include "engine/render/RasterDiskCache.h"
#include "engine/render/TextureCache.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace zv {
namespace {
namespace fs = std::filesystem;

class RasterDiskCacheTest : public testing::Test {
protected:
    void TearDown() override { fs::remove_all(root); }
    void SetUp() override {
        // A folder of this test's own: ctest runs the tests of this file side by side.
        root = fs::path(ZAVUZ_BINARY_DIR) /
               ("raster_cache_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
                std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
        svg = (root / "box.svg").string();
        WriteSvg("#ff0000");
    }
    void WriteSvg(const char* colour) {
        std::ofstream(svg) << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"20\">"
                           << "<rect width=\"40\" height=\"20\" fill=\"" << colour << "\"/></svg>";
    }
    // The SVG as the texture cache rasterises it, at this height.
    SDL_Surface* Raster(int height) {
        Vec2 drawn;
        std::string error;
        SDL_Surface* s = TextureCache::LoadSurface(svg, TextureSize::Height(float(height)), 4096, drawn, error);
        EXPECT_TRUE(s) << error;
        return s;
    }
    static bool SamePixels(const SDL_Surface* a, const SDL_Surface* b) {
        if (!a || !b || a->w != b->w || a->h != b->h) return false;
        for (int y = 0; y < a->h; ++y)
            if (std::memcmp(static_cast<const char*>(a->pixels) + y * a->pitch,
                            static_cast<const char*>(b->pixels) + y * b->pitch, size_t(a->w) * 4) != 0)
                return false;
        return true;
    }
    size_t Files() const {
        size_t n = 0;
        for (const auto& e : fs::directory_iterator(root / "cache")) n += e.path().extension() == ".raster";
        return n;
    }
    fs::path root;
    std::string svg;
};

TEST_F(RasterDiskCacheTest, AStoredRasterComesBackPixelForPixelOnlyForTheSameFileAndHeight) {
    SDL_Surface* made = Raster(20);
    {
        RasterDiskCache cache((root / "cache").string());
        EXPECT_EQ(cache.Find(svg, 20), nullptr) << "nothing stored yet";
        cache.Store(svg, 20, made);
        cache.Flush();
    }
    RasterDiskCache later((root / "cache").string()); // the next run
    SDL_Surface* back = later.Find(svg, 20);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->format->format, SDL_PIXELFORMAT_ARGB8888);
    EXPECT_TRUE(SamePixels(made, back));
    SDL_FreeSurface(back);
    EXPECT_EQ(later.Find(svg, 40), nullptr) << "another height";

    // The picture changes: the old raster is not used, and storing the new one removes it.
    WriteSvg("#0000ff");
    EXPECT_EQ(later.Find(svg, 20), nullptr);
    SDL_Surface* blue = Raster(20);
    later.Store(svg, 20, blue);
    later.Flush();
    EXPECT_EQ(Files(), 1u);
    back = later.Find(svg, 20);
    EXPECT_TRUE(SamePixels(blue, back));
    SDL_FreeSurface(back);
    SDL_FreeSurface(blue);
    SDL_FreeSurface(made);
}

TEST_F(RasterDiskCacheTest, ADamagedRasterIsAMissAndTheFolderKeepsToItsBudget) {
    SDL_Surface* made = Raster(20);
    RasterDiskCache cache((root / "cache").string(), 3 * (40 * 20 * 4 + 12));
    cache.Store(svg, 20, made);
    cache.Flush();
    ASSERT_EQ(Files(), 1u);
    fs::path file = fs::directory_iterator(root / "cache")->path();
    // cut short, as by a full disk
    fs::resize_file(file, fs::file_size(file) / 2);
    EXPECT_EQ(cache.Find(svg, 20), nullptr);
    // a header that says another size
    std::ofstream(file, std::ios::binary) << "ZVR1" << std::string(8, '\xff');
    EXPECT_EQ(cache.Find(svg, 20), nullptr);
    // not a raster at all
    std::ofstream(file, std::ios::binary) << "hello";
    EXPECT_EQ(cache.Find(svg, 20), nullptr);

    // A temporary file a killed run left behind an hour ago goes with the next store; one being
    // written now stays.
    fs::path left = root / "cache" / "killed.raster.1234.tmp", writing = root / "cache" / "now.raster.99.tmp";
    std::ofstream(left) << "half a picture";
    std::ofstream(writing) << "half a picture";
    fs::last_write_time(left, fs::file_time_type::clock::now() - std::chrono::hours(1));

    // Five heights of about 3.2 KB each in a budget of three: the oldest go.
    for (int h : {20, 21, 22, 23, 24}) {
        SDL_Surface* s = Raster(h);
        cache.Store(svg, h, s);
        cache.Flush();
        SDL_FreeSurface(s);
    }
    EXPECT_LE(Files(), 3u);
    EXPECT_FALSE(fs::exists(left));
    EXPECT_TRUE(fs::exists(writing));
    SDL_Surface* newest = cache.Find(svg, 24);
    EXPECT_TRUE(newest) << "the newest raster stays";
    SDL_FreeSurface(newest);
    SDL_FreeSurface(made);
}

TEST_F(RasterDiskCacheTest, AFolderThatCannotBeMadeFindsAndKeepsNothing) {
    std::ofstream(root / "file") << "in the way";
    RasterDiskCache cache((root / "file" / "cache").string());
    SDL_Surface* made = Raster(20);
    cache.Store(svg, 20, made);
    cache.Flush();
    EXPECT_EQ(cache.Find(svg, 20), nullptr);
    SDL_FreeSurface(made);
}

// The texture cache takes a raster from the disk cache when it has one, and keeps the ones it makes.
TEST_F(RasterDiskCacheTest, TheTextureCacheReadsAndFillsTheDiskCache) {
    auto disk = std::make_shared<RasterDiskCache>((root / "cache").string());
    TextureCache::SetDiskCache(disk);
    SDL_Surface* first = Raster(20); // made, and stored
    disk->Flush();
    EXPECT_EQ(Files(), 1u);
    // A raster on disk that differs from what the SVG would give shows it was read from there.
    SDL_Surface* marked = SDL_DuplicateSurface(first);
    static_cast<Uint32*>(marked->pixels)[0] = 0xff00ff00;
    disk->Store(svg, 20, marked);
    disk->Flush();
    SDL_Surface* second = Raster(20);
    TextureCache::SetDiskCache(nullptr);
    EXPECT_TRUE(SamePixels(marked, second));
    SDL_Surface* headless = Raster(20); // without a disk cache, rasterised again
    EXPECT_TRUE(SamePixels(first, headless));
    for (SDL_Surface* s : {first, marked, second, headless}) SDL_FreeSurface(s);
}

} // namespace
} // namespace zv
