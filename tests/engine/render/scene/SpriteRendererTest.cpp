// Sprites: zero scales, the outline material, flips, sliced sizes and reading sprites from files.
#include "SceneKit.h"

#include "engine/core/Assets.h"

namespace zv::test {
namespace {

using SpriteRendererTest = SceneTest;

// Red and blue double as the two halves of halves.svg: the flip test draws that picture under a
// white tint and compares pixels with them, so changing either one here breaks that test.
const Color kRed = Color::FromBytes(255, 0, 0);
const Color kBlue = Color::FromBytes(0, 0, 255);
const Color kGold = Color::FromBytes(255, 210, 40);

TEST_F(SpriteRendererTest, AZeroScaleOnAnyAxisDrawsNothing) {
    // One row for each axis alone, one for all three together, and one of 1e-9, which is not zero
    // and would slip past an exact comparison with 0.
    const Vec3 scales[] = {{0, 1, 1}, {1, 0, 1}, {1, 1, 0}, {0, 0, 0}, {1e-9f, 1, 1}};
    for (Vec3 s : scales) {
        SCOPED_TRACE(testing::Message() << "scale " << s.x << ", " << s.y << ", " << s.z);
        // Each pass makes its own sprite and destroys it at the end; one left alive would still be
        // drawn in the next pass and spoil its count of zero draw calls.
        auto* sprite = AddSprite("Popping", {0, 0, 0}, kRed);
        sprite->GetObject()->SetLocalScale(s);
        render->DrawFrame();
        EXPECT_EQ(device->DrawCalls(), 0);
        EXPECT_EQ(At({0, 0}), kSkyPixel);
        // Growing back from zero shows it again, with no NaN left behind.
        sprite->GetObject()->SetLocalScale({1, 1, 1});
        render->DrawFrame();
        EXPECT_EQ(At({0, 0}), ToPixel(kRed));
        world->DestroyImmediate(sprite->GetObject());
    }
}

TEST_F(SpriteRendererTest, AZeroScaledParentHidesItsChildren) {
    Object* group = world->CreateObject("Group");
    // The child's own scale is never touched here, so only the scale it inherits from the group
    // can hide it.
    group->SetLocalScale({0, 0, 1});
    AddSprite("Child", {0, 0, 0}, kRed, "white.svg", group);
    render->DrawFrame();
    EXPECT_EQ(device->DrawCalls(), 0);
}

TEST_F(SpriteRendererTest, TheOutlineShowsOnlyWithTheOutlineMaterialAndASize) {
    struct Case {
        const char* material;
        float size; // in sprite pixels; the sprite is drawn 1:1 here
        bool ring;
    };
    // Only the first row has both the outline material and a size above zero. The others take away
    // one of the two, and the last shows that some other material name does not bring the ring
    // either.
    const Case cases[] = {
        {SpriteRenderer::kOutlineMaterial, 10, true},
        {SpriteRenderer::kOutlineMaterial, 0, false},
        {SpriteRenderer::kDefaultMaterial, 10, false},
        {"Sprite-Glow", 10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.material) + " " + std::to_string(c.size));
        auto* sprite = AddSprite("Target", {0, 0, 0}, kRed);
        sprite->material = c.material;
        // The way the hand does it: read the block, change it, write it back.
        MaterialPropertyBlock block;
        sprite->GetPropertyBlock(block);
        block.SetFloat("_OutlineSize", c.size);
        block.SetColor("_OutlineColor", kGold);
        sprite->SetPropertyBlock(block);
        render->DrawFrame();
        // The sprite ends 0.5 from its centre and 10 pixels are 0.1 units, so the ring runs from
        // 0.5 to 0.6. 0.55 falls in the middle of it and 0.65 beyond it.
        EXPECT_EQ(At({0.55f, 0}), c.ring ? ToPixel(kGold) : kSkyPixel); // 5 px right of the edge
        EXPECT_EQ(At({0, -0.55f}), c.ring ? ToPixel(kGold) : kSkyPixel);
        EXPECT_EQ(At({0.65f, 0}), kSkyPixel);                             // past the ring
        EXPECT_EQ(At({0.4f, 0}), ToPixel(kRed));                          // the sprite stays on top
        world->DestroyImmediate(sprite->GetObject());
    }
}

TEST_F(SpriteRendererTest, FlipsMirrorAboutThePivot) {
    struct Case {
        bool flipX;
        float scaleX;
        Color left;
    };
    // A flip and a negative scale each mirror the picture, and together they cancel out: the last
    // row has red on the left again, as in the first.
    const Case cases[] = {{false, 1, kRed}, {true, 1, kBlue}, {false, -1, kBlue}, {true, -1, kRed}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flipX " << c.flipX << " scale " << c.scaleX);
        auto* sprite = AddSprite("Halves", {0, 0, 0}, Color::White(), "halves.svg");
        sprite->flipX = c.flipX;
        sprite->GetObject()->SetLocalScale({c.scaleX, 1, 1});
        render->DrawFrame();
        // The two points lie equally far from the sprite's position on either side, so a mirror
        // must swap their colours exactly.
        EXPECT_EQ(At({-0.25f, 0}), ToPixel(c.left));
        EXPECT_EQ(At({0.25f, 0}), ToPixel(c.left == kRed ? kBlue : kRed));
        world->DestroyImmediate(sprite->GetObject());
    }
}

TEST_F(SpriteRendererTest, ASlicedSpriteCoversItsSizeFromItsPivot) {
    // An arm segment: pivot at its left end, stretched to the distance it spans.
    auto* segment = AddSprite("Segment", {-0.5f, 0, 0}, kBlue);
    // From x = -0.5 a width of 1.4 reaches to 0.9, and the middle pivot puts the height of 0.3
    // between -0.15 and 0.15. The points below sit 0.05 inside or outside these edges.
    segment->sprite.pivot = {0, 0.5f};
    segment->drawMode = SpriteDrawMode::Sliced;
    // The top and bottom borders add up to 40 pixels, more than the 30 pixels of height at 100
    // pixels a unit, and the sprite must still keep to its size.
    segment->border = {20, 20, 20, 20};
    segment->size = {1.4f, 0.3f};
    render->DrawFrame();
    EXPECT_EQ(At({-0.45f, 0}), ToPixel(kBlue));
    EXPECT_EQ(At({0.85f, 0.1f}), ToPixel(kBlue));
    EXPECT_EQ(At({-0.55f, 0}), kSkyPixel);
    EXPECT_EQ(At({0.95f, 0}), kSkyPixel);
    EXPECT_EQ(At({0.2f, 0.2f}), kSkyPixel);
    // A zero length shows nothing.
    segment->size = {0, 0.3f};
    render->DrawFrame();
    EXPECT_EQ(device->DrawCalls(), 0);
}

TEST_F(SpriteRendererTest, ReadsSpritesFromFiles) {
    struct Case {
        const char* json;
        const char* path;
        float ppu;
        Vec2 pivot;
        Vec2 worldSize;
        bool ok;
    };
    // A bare string takes the defaults, 100 pixels a unit and a centred pivot. Halving ppu to 50
    // doubles the world size from 1 to 2. A negative ppu falls back to 100 without an error, while
    // a missing path, an unknown key or a plain number is an error.
    const Case cases[] = {
        {R"("white.svg")", "white.svg", 100, {0.5f, 0.5f}, {1, 1}, true},
        {R"({"path": "white.svg", "ppu": 50, "pivot": [0, 1]})", "white.svg", 50, {0, 1}, {2, 2}, true},
        {R"({"path": "white.svg", "ppu": -3})", "white.svg", 100, {0.5f, 0.5f}, {1, 1}, true},
        {R"({"ppu": 50})", "", 100, {0.5f, 0.5f}, {}, false},
        {R"({"path": "white.svg", "size": 3})", "", 100, {0.5f, 0.5f}, {}, false},
        {R"(12)", "", 100, {0.5f, 0.5f}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // The row's text becomes the value of "sprite" in the smallest scene that holds one, so it
        // passes through the whole scene reader.
        Json j = Json::parse(std::string(R"({"objects": [{"name": "S", "components": [{"component": "SpriteRenderer", "sprite": )") +
                             c.json + "}]}]}");
        std::string error;
        auto roots = TreeReader::ReadScene(j, "test.json", &error);
        EXPECT_EQ(error.empty(), c.ok) << error;
        // Failed rows stop here, so their path, ppu and pivot columns are never compared. The
        // check for empty roots guards the index below, because a failed EXPECT does not end the
        // pass.
        if (!c.ok || roots.empty()) continue;
        auto* s = roots[0]->GetComponent<SpriteRenderer>();
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->sprite.path, c.path);
        EXPECT_FLOAT_EQ(s->sprite.ppu, c.ppu);
        EXPECT_EQ(s->sprite.pivot, c.pivot);
        EXPECT_EQ(s->sprite.WorldSize(), c.worldSize);
    }
}

TEST_F(SpriteRendererTest, AnUnknownSortingLayerFallsBackToDefaultWithAMessage) {
    LogWatch log;
    Json j = Json::parse(R"({"objects": [{"name": "S", "components": [
        {"component": "SpriteRenderer", "sprite": "white.svg", "sortingLayer": "Prop", "properties": {"_OutlineSize": 5}}]}]})");
    std::string error;
    auto roots = TreeReader::ReadScene(j, "test.json", &error);
    // An unknown layer costs a log message, not an error, so the scene still loads; the outline
    // size checked at the end shows that the component's other settings are read too.
    ASSERT_TRUE(error.empty()) << error;
    auto* s = roots[0]->GetComponent<SpriteRenderer>();
    EXPECT_EQ(s->sortingLayer, SortingLayer::Default);
    EXPECT_TRUE(log.Saw("no sorting layer \"Prop\""));
    EXPECT_FLOAT_EQ(s->properties.GetFloat("_OutlineSize"), 5);
}

TEST_F(SpriteRendererTest, ACopyKeepsEverySettingIncludingItsBase) {
    auto* original = AddSprite("Target", {0, 0, 0}, kRed);
    // The settings are moved off their usual values on purpose: a copy that lost one and fell back
    // to its default would otherwise still compare equal.
    original->sprite.ppu = 50;
    original->material = SpriteRenderer::kOutlineMaterial;
    original->properties.SetColor("_OutlineColor", kGold);
    original->sortingLayer = SortingLayer::Hand;
    original->sortingOrder = 7;
    Object* copy = Assets::Instantiate(original->GetObject());
    auto* s = copy->GetComponent<SpriteRenderer>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->sprite, original->sprite);
    EXPECT_EQ(s->material, SpriteRenderer::kOutlineMaterial);
    EXPECT_EQ(s->properties, original->properties);
    EXPECT_EQ(s->sortingLayer, SortingLayer::Hand);
    EXPECT_EQ(s->sortingOrder, 7);
}

TEST_F(SpriteRendererTest, AMissingPictureDrawsThePlaceholderOnce) {
    LogWatch log;
    AddSprite("Missing", {0, 0, 0}, Color::White(), "no/such.svg");
    render->DrawFrame();
    // The placeholder shows as solid magenta, and the log must name the path that failed.
    EXPECT_EQ(At({0, 0}), (Pixel{255, 0, 255, 255}));
    EXPECT_TRUE(log.Saw("no/such.svg"));
}

} // namespace
} // namespace zv::test
