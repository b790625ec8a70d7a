// The texture cache lets go of pictures nobody draws: a level's sprites after the level is gone,
// the least recently used past the budget, what nothing holds on the low-memory warning.
#include "tests/engine/render/scene/SceneKit.h"

namespace zv::test {
namespace {

class TextureEviction : public SceneTest {
protected:
    void Draw(int frames) {
        for (int i = 0; i < frames; ++i) render->DrawFrame();
    }
};

TEST_F(TextureEviction, AnUnloadedLevelsSpritesLeaveTheCacheAndDrawnOnesStay) {
    Object* level = world->CreateObject("Level");
    AddSprite("Halves", {0.5f, 0, 0}, Color::White(), "halves.svg", level);
    AddSprite("Home", {-0.5f, 0, 0}, Color::White(), "white.svg");
    world->RunFrames(1);
    Draw(1);
    ASSERT_EQ(device->Textures().Size(), 2u);
    size_t both = device->Textures().Bytes();
    EXPECT_GT(both, 0u);

    world->Destroy(level);
    world->RunFrames(1);
    Draw(TextureCache::kIdleFrames / 2);
    EXPECT_EQ(device->Textures().Size(), 2u) << "a moment after the unload the level's picture may still come back";
    Draw(TextureCache::kIdleFrames);
    EXPECT_EQ(device->Textures().Size(), 1u) << "gone once unused for a while";
    EXPECT_LT(device->Textures().Bytes(), both);
    EXPECT_EQ(At({-0.5f, 0}), ToPixel(Color::White())) << "the sprite still shown keeps its picture";

    // The low-memory warning drops what nothing holds; a sprite still shown keeps drawing.
    AddSprite("Spare", {0, 1, 0}, Color::White(), "halves.svg");
    Draw(1);
    world->Destroy(world->FindObject("Spare"));
    world->RunFrames(1);
    EXPECT_EQ(device->Textures().DropUnused(), 1u);
    EXPECT_EQ(device->Textures().Size(), 1u);
    device->Textures().Clear();
    EXPECT_EQ(device->Textures().Bytes(), 0u);
    Draw(1);
    EXPECT_EQ(At({-0.5f, 0}), ToPixel(Color::White()));
}

TEST_F(TextureEviction, PastTheBudgetTheLeastRecentlyUsedUnheldPictureGoesFirst) {
    TextureCache& cache = device->Textures();
    std::string dir = std::string(ZAVUZ_SOURCE_DIR) + "/tests/engine/render/scene/data/";
    std::weak_ptr<Texture> oldest = cache.Load(dir + "white.svg", TextureSize::Height(100));
    cache.NextFrame();
    TexturePtr held = cache.Load(dir + "halves.svg", TextureSize::Height(100));
    cache.NextFrame();
    std::weak_ptr<Texture> recent = cache.Load(dir + "white.svg", TextureSize::Height(90));
    cache.NextFrame();
    ASSERT_EQ(cache.Size(), 3u);
    // One more picture of the same size goes past the budget by about one.
    cache.SetBudget(cache.Bytes() + 1);
    cache.Load(dir + "white.svg", TextureSize::Height(95));
    EXPECT_EQ(cache.Size(), 3u);
    EXPECT_TRUE(oldest.expired()) << "the least recently used unheld picture went";
    EXPECT_FALSE(recent.expired());
    EXPECT_EQ(cache.Load(dir + "halves.svg", TextureSize::Height(100)), held)
        << "a held picture stays in the cache though it is older";
}

} // namespace
} // namespace zv::test
