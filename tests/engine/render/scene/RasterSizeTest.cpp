// Pictures are rasterised at the size they are drawn, not bigger: a sprite or a UI image drawn
// small gets a small raster, a zoomed-in one never more pixels than the screen has, and in the
// window a large one is made on the worker while the frame goes on with a stand-in.
#include "tests/engine/render/scene/SceneKit.h"

#include "engine/ui/RenderUiPainter.h"

#include <atomic>
#include <set>

namespace zv::test {
namespace {

TEST(RasterSize, AnSvgIsRasterisedAtAboutTheHeightItIsDrawnAndNeverAboveTheScreen) {
    const Vec2 screen{1080, 1920};
    struct Case {
        Vec2 natural;
        float drawn;
        float expected;
        const char* why;
    } cases[] = {
        {{100, 100}, 100, 100, "drawn at its own size: its own size"},
        {{100, 100}, 100.4f, 100, "rounding of the drawn size does not make a bigger raster"},
        {{100, 100}, 25, 25, "a quarter of its size: a quarter, not its own size"},
        {{100, 100}, 30, 35, "between steps: the next quarter-octave step up"},
        {{100, 100}, 110, 119, "a little bigger: one step, not twice the size"},
        {{1080, 1920}, 3840, 1920, "a full-screen background zoomed in twice: the screen's size"},
        {{1080, 1920}, 960, 960, "the same drawn at half: half"},
        {{2000, 500}, 500, 500, "wider than the screen but fewer pixels than it: its own size"},
        {{4000, 1000}, 1000, 720, "more pixels than the screen: scaled down to the screen's count"},
        {{100, 100}, 0, 100, "no drawn size: its own size"},
    };
    for (const Case& c : cases) {
        float h = TextureCache::SvgRasterHeight(c.natural, c.drawn, screen);
        EXPECT_EQ(h, c.expected) << c.why;
        EXPECT_LE(h * h * c.natural.x / c.natural.y, screen.x * screen.y + 2 * h) << c.why;
    }
    // Steps between a zoom's frames: a camera zooming from 1x to 2x makes only a few rasters.
    std::set<float> steps;
    for (float drawn = 100; drawn <= 200; drawn += 1) steps.insert(TextureCache::SvgRasterHeight({100, 100}, drawn, screen));
    EXPECT_EQ(steps.size(), 5u);
}

class RasterSizeScene : public SceneTest {};

TEST_F(RasterSizeScene, ASpriteOrImageDrawnSmallIsNotRasterisedBig) {
    // A 100 x 100 picture drawn 30 pixels tall (a raster of 35), and one drawn 25 as a UI image.
    SpriteRenderer* s = AddSprite("Small", {0, 0, 0}, Color::White(), "halves.svg");
    s->Obj().SetLocalScale({0.3f, 0.3f, 1});
    world->RunFrames(1);
    render->DrawFrame();
    ASSERT_EQ(device->Textures().Size(), 1u);
    EXPECT_LE(device->Textures().Bytes(), size_t(36 * 36 * 4)) << "a small sprite holds a small raster";
    EXPECT_EQ(At({0.05f, 0.05f}), ToPixel(Color::FromBytes(0, 0, 255))) << "and still draws its picture";

    device->Textures().Clear();
    RenderUiPainter ui(*device, Assets::Root());
    UiImageDraw d;
    d.quad = {{10, 10}, {35, 10}, {10, 35}, {25, 25}};
    d.sprite = "white.svg";
    d.color = Color::White();
    ui.DrawImage(d);
    EXPECT_LE(device->Textures().Bytes(), size_t(30 * 30 * 4)) << "a UI image drawn small: small too";
    EXPECT_EQ(ui.SpriteSize("white.svg"), (Vec2{100, 100})) << "its own size comes from the file, not from a raster";
}

TEST(BackgroundRaster, ALargePictureComesFromTheWorkerAndAStandInHoldsItsPlaceMeanwhile) {
    std::unique_ptr<RenderDevice> device = RenderDevice::CreateHeadless(64, 64);
    ASSERT_TRUE(device);
    TextureCache& cache = device->Textures();
    std::string file = std::string(ZAVUZ_SOURCE_DIR) + "/tests/engine/render/scene/data/halves.svg";
    const float big = 800; // 800 x 800 pixels: above the size that goes to the worker

    bool ready = false;
    EXPECT_FALSE(cache.BackgroundRaster()) << "off unless the window turns it on: headless runs repeat exactly";
    TexturePtr small = cache.Load(file, TextureSize::Height(100), &ready);
    EXPECT_TRUE(ready);

    cache.SetBackgroundRaster(true);
    std::atomic<int> woken = 0;
    cache.SetOnReady([&woken] { ++woken; }); // the worker wakes the window's loop
    TexturePtr first = cache.Load(file, TextureSize::Height(big), &ready);
    EXPECT_FALSE(ready) << "the frame does not wait for a large picture";
    EXPECT_EQ(first, small) << "meanwhile the same picture at another size stands in";

    std::string lone = std::string(ZAVUZ_SOURCE_DIR) + "/tests/engine/render/scene/data/white.svg";
    TexturePtr empty = cache.Load(lone, TextureSize::Height(big), &ready);
    ASSERT_TRUE(empty);
    EXPECT_FALSE(ready);
    EXPECT_TRUE(empty->IsPending()) << "with no other size, an empty stand-in";
    EXPECT_EQ(empty->Size(), (Vec2{big, big})) << "of the size the picture will have";
    EXPECT_EQ(cache.Load(lone, TextureSize::Height(big), &ready), empty) << "the same stand-in until it comes";

    cache.FinishPending();
    EXPECT_EQ(cache.Pending(), 0u);
    EXPECT_GE(woken, 2);
    TexturePtr made = cache.Load(lone, TextureSize::Height(big), &ready);
    EXPECT_TRUE(ready) << "the next frame draws the picture itself";
    ASSERT_TRUE(made);
    EXPECT_EQ(made->Kind(), TextureKind::Image);
    EXPECT_EQ(made->PixelHeight(), int(big));
    EXPECT_EQ(cache.Load(file, TextureSize::Height(big), &ready)->PixelHeight(), int(big));
    EXPECT_TRUE(ready);
    TexturePtr tiny = cache.Load(lone, TextureSize::Height(50), &ready);
    EXPECT_TRUE(ready) << "small pictures are made at once, on the main thread";
    EXPECT_EQ(tiny->PixelHeight(), 50);
}

} // namespace
} // namespace zv::test

namespace zv::test {
namespace {

// Planks and logs are sliced sprites: their nine cells meet inside the picture. At any sub-pixel
// position and at a raster a step above its own size, no pixel between the ends shows what is
// behind the plank.
TEST_F(RasterSizeScene, ASlicedPlankHasNoGapBetweenItsCellsAtAnySubPixelPlace) {
    SpriteRenderer* plank = AddSprite("Plank", {0, 0, 0}, Color::White(), "white.svg");
    plank->drawMode = SpriteDrawMode::Sliced;
    plank->border = {24, 0, 24, 0};
    int gaps = 0;
    std::string where;
    for (float scale : {1.0f, 1.1f})
        for (int step = 0; step < 10; ++step) {
            float x = 0.0013f + 0.001f * float(step) * 7.3f, width = 1.152f + 0.0037f * float(step);
            plank->size = {width, 0.48f};
            plank->Obj().SetPosition({x, 0, 0});
            plank->Obj().SetLocalScale({scale, scale, 1});
            render->DrawFrame();
            // The middle row, from just inside the left end to just inside the right end.
            Vec3 left = camera->WorldToScreenPoint({x - width * scale / 2, 0, 0});
            Vec3 right = camera->WorldToScreenPoint({x + width * scale / 2, 0, 0});
            int y = int(std::floor(camera->WorldToScreenPoint({x, 0, 0}).y));
            for (int px = int(std::ceil(left.x)) + 1; px < int(std::floor(right.x)) - 1; ++px)
                if (device->ReadPixel(px, y) != ToPixel(Color::White())) {
                    ++gaps;
                    where += " x " + std::to_string(px) + " (scale " + std::to_string(scale) + ", step " +
                             std::to_string(step) + ")";
                }
        }
    EXPECT_EQ(gaps, 0) << "background shows through the plank at" << where;
}

} // namespace
} // namespace zv::test
