// The UI's draws reaching the render device. Only render headers here: the scene's transform
// header defines an Affine2 of its own.
#include "engine/render/RenderDevice.h"
#include "engine/ui/RenderUiPainter.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

class DevicePaint : public ::testing::Test {
protected:
    // The frame begun here on black is the one the tests draw into and read pixels back from, so
    // whatever they leave untouched reads as black.
    void SetUp() override {
        dev = RenderDevice::CreateHeadless(1080, 1920);
        ASSERT_TRUE(dev);
        ASSERT_TRUE(dev->Fonts().LoadFile(std::string(ZAVUZ_SOURCE_DIR) + "/assets/fonts/fonts.json"));
        painter = std::make_unique<RenderUiPainter>(*dev, std::string(ZAVUZ_SOURCE_DIR) + "/assets");
        dev->BeginFrame(Color::Black());
    }
    // Corners are in screen pixels with y down: top-left, top-right, bottom-left, then the size.
    // The fourth corner follows from the other three.
    static UiQuad Box(float x, float y, float w, float h) { return {{x, y}, {x + w, y}, {x, y + h}, {w, h}}; }
    bool IsColour(int x, int y, Pixel want) {
        Pixel p = dev->ReadPixel(x, y);
        return std::abs(p.r - want.r) < 8 && std::abs(p.g - want.g) < 8 && std::abs(p.b - want.b) < 8;
    }

    std::unique_ptr<RenderDevice> dev;
    // Declared after dev and so destroyed before it; the painter is built on a reference to the
    // device.
    std::unique_ptr<RenderUiPainter> painter;
};

TEST_F(DevicePaint, PlainRotatedAndFilledImagesCoverTheirQuads) {
    UiImageDraw plain;
    plain.quad = Box(100, 100, 200, 100);
    plain.color = Color(1, 0, 0, 1);
    painter->DrawImage(plain);

    // A 200x40 bar turned a quarter: it stands 40 wide and 200 tall around (700, 300).
    UiImageDraw turned;
    // The element's top edge runs down the screen at x 720 and its bottom edge lies to the left at
    // x 680; size keeps the unturned 200x40.
    turned.quad = {{720, 200}, {720, 400}, {680, 200}, {200, 40}};
    turned.color = Color(0, 1, 0, 1);
    painter->DrawImage(turned);

    UiImageDraw bar;
    bar.quad = Box(100, 600, 400, 50);
    bar.color = Color(0, 0, 1, 1);
    bar.type = ImageType::Filled;
    // Half of 400 fills x 100 to 300, so the probe at 200 is blue and the one at 400 black.
    bar.fillAmount = 0.5f;
    painter->DrawImage(bar);

    EXPECT_TRUE(IsColour(200, 150, {255, 0, 0, 255}));
    EXPECT_TRUE(IsColour(320, 150, {0, 0, 0, 255}));
    EXPECT_TRUE(IsColour(700, 390, {0, 255, 0, 255})) << "low in the standing bar";
    EXPECT_TRUE(IsColour(790, 300, {0, 0, 0, 255})) << "not where the unturned bar would be";
    EXPECT_TRUE(IsColour(200, 625, {0, 0, 255, 255})) << "filled half";
    EXPECT_TRUE(IsColour(400, 625, {0, 0, 0, 255})) << "empty half";
}

TEST_F(DevicePaint, LabelWithoutAFontStillDraws) {
    UiTextDraw text;
    text.quad = Box(100, 1000, 880, 200);
    text.text = "LOADING";
    text.style.font = "";
    text.style.size = 96;
    text.style.color = Color::White();
    painter->DrawText(text);
    // Every fourth pixel both ways makes 220 * 50 = 11000 samples, of which more than 50 must be
    // bright.
    int lit = 0;
    for (int x = 100; x < 980; x += 4)
        for (int y = 1000; y < 1200; y += 4) lit += dev->ReadPixel(x, y).r > 128;
    EXPECT_GT(lit, 50);
    EXPECT_EQ(painter->SpriteSize("sprites/no-such-file.png"), Vec2{}) << "unknown sprites have no native size";
}

} // namespace
} // namespace zv
