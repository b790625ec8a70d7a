// Draws one frame with every kind of call and keeps it as render_demo.png in the build folder
// for a person to look at; the pixels checked here are the ones that must not drift.
#include "engine/render/RenderDevice.h"

#include <gtest/gtest.h>

#include <vector>

namespace zv {
namespace {

TEST(DemoCapture, EveryKindOfDrawLandsWhereItShould) {
    auto dev = RenderDevice::CreateHeadless(1080, 1920);
    ASSERT_TRUE(dev);
    ASSERT_TRUE(dev->Fonts().LoadFile(std::string(ZAVUZ_SOURCE_DIR) + "/assets/fonts/fonts.json"));
    dev->BeginFrame(Color::FromBytes(135, 190, 230));

    // A rounded panel and a radial timer.
    dev->DrawRoundedRect({60, 60, 960, 760}, 48, Color::FromBytes(255, 248, 230));
    dev->DrawImageFilled(nullptr, {820, 1500, 200, 200}, Color::FromBytes(250, 200, 40), FillMethod::Radial360, 0.7f);
    dev->DrawImageFilled(nullptr, {60, 1760, 600, 60}, Color::FromBytes(90, 180, 80), FillMethod::Horizontal, 0.5f);

    TextStyle latin;
    latin.font = "Display";
    latin.size = 72;
    latin.color = Color::FromBytes(46, 16, 6);
    dev->DrawText("Grab the <color=#E8533A>cake</color>!", latin, Rect{60, 90, 960, 110});
    TextStyle arabic = latin;
    arabic.font = "NotoSansArabic";
    arabic.size = 64;
    dev->DrawText("امسك الكعكة! 3", arabic, Rect{60, 230, 960, 120});
    TextStyle japanese = latin;
    japanese.font = "NotoSansCJKjp";
    japanese.size = 64;
    dev->DrawText("ケーキをつかもう！", japanese, Rect{60, 370, 960, 110});
    TextStyle hindi = latin;
    hindi.font = "NotoSansDevanagari";
    hindi.size = 64;
    dev->DrawText("केक पकड़ो! <size=40>(हिन्दी)</size>", hindi, Rect{60, 500, 960, 120});
    TextStyle small = latin;
    small.font = "DejaVuSans";
    small.size = 40;
    small.wrap = true;
    small.hAlign = HAlign::Left;
    dev->DrawText("A long line that must wrap inside the panel, with <b>bold</b> words and\nan explicit break.",
                  small, Rect{100, 640, 880, 170});

    // The arm: a gradient line with sharp turns, so the joins show.
    std::vector<Vec2> arm{{120, 1000}, {400, 1000}, {400, 1300}, {700, 1100}, {980, 1400}, {300, 1600}};
    dev->DrawPolyline(arm, 60, Color::FromBytes(46, 16, 6), Color::FromBytes(200, 120, 60));
    // A missing sprite with an outline, flipped and rotated.
    auto missing = dev->LoadTexture("/nonexistent/hand.svg", TextureSize::Height(120));
    dev->DrawOutline(missing, Affine2::TRS({200, 1500}, 0.4f, {-1, 1}), 8, Color::FromBytes(46, 16, 6));
    dev->DrawTexture(missing, Affine2::TRS({200, 1500}, 0.4f, {-1, 1}));
    dev->EndFrame();

    std::string out = std::string(ZAVUZ_BINARY_DIR) + "/render_demo.png";
    EXPECT_TRUE(dev->SavePng(out));
    EXPECT_EQ(dev->ReadPixel(5, 5), (Pixel{135, 190, 230, 255}));       // sky
    EXPECT_EQ(dev->ReadPixel(540, 850 - 100), (Pixel{255, 248, 230, 255})); // panel body
    EXPECT_EQ(dev->ReadPixel(62, 62), (Pixel{135, 190, 230, 255}));      // outside the rounded corner
    Pixel armStart = dev->ReadPixel(130, 1000), armEnd = dev->ReadPixel(310, 1597);
    EXPECT_NEAR(armStart.r, 46, 3);
    EXPECT_NEAR(armEnd.r, 200, 3);
    EXPECT_EQ(dev->ReadPixel(200, 1500), (Pixel{255, 0, 255, 255})); // the placeholder
    EXPECT_EQ(dev->ReadPixel(950, 1560), (Pixel{250, 200, 40, 255})); // inside the radial fill
    EXPECT_EQ(dev->ReadPixel(870, 1560), (Pixel{135, 190, 230, 255})); // the part it has not reached
}

} // namespace
} // namespace zv
