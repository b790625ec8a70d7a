// Headless drawing checked pixel by pixel, plus the same calls through a window on SDL's
// dummy video driver, so both backends are covered without a display.
#include "engine/core/Log.h"
#include "engine/render/RenderDevice.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace zv {
namespace {
namespace fs = std::filesystem;

const Pixel kBlack{0, 0, 0, 255};
const Pixel kRed{255, 0, 0, 255};
const Pixel kBlue{0, 0, 255, 255};
const Pixel kWhite{255, 255, 255, 255};

// Collects log lines for the checks that a failure is reported.
class LogWatch {
public:
    LogWatch() : id(Log::AddHook([this](LogLevel l, std::string_view m) { lines.push_back({l, std::string(m)}); })) {}
    ~LogWatch() { Log::RemoveHook(id); }
    int Count(LogLevel level, std::string_view part) const {
        int n = 0;
        for (auto& [l, m] : lines) n += l == level && m.find(part) != std::string::npos;
        return n;
    }

private:
    std::vector<std::pair<LogLevel, std::string>> lines;
    int id;
};

class RenderDeviceTest : public testing::Test {
protected:
    void SetUp() override {
        dir = fs::path(ZAVUZ_BINARY_DIR) / "render_test_files";
        fs::create_directories(dir);
        dev = RenderDevice::CreateHeadless(400, 300);
        ASSERT_TRUE(dev);
        dev->Fonts().LoadFile(std::string(ZAVUZ_SOURCE_DIR) + "/assets/fonts/fonts.json");
        dev->BeginFrame(Color::Black());
    }

    // A PNG whose left half is red and right half blue, written for the test.
    std::string TwoColourPng(int w, int h) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Rect left{0, 0, w / 2, h}, right{w / 2, 0, w - w / 2, h};
        SDL_FillRect(s, &left, SDL_MapRGBA(s->format, 255, 0, 0, 255));
        SDL_FillRect(s, &right, SDL_MapRGBA(s->format, 0, 0, 255, 255));
        std::string path = (dir / "two_colour.png").string();
        EXPECT_EQ(IMG_SavePNG(s, path.c_str()), 0);
        SDL_FreeSurface(s);
        return path;
    }

    std::string WhitePng(int w, int h) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(s, nullptr, 0xFFFFFFFF);
        std::string path = (dir / ("white_" + std::to_string(w) + "x" + std::to_string(h) + ".png")).string();
        EXPECT_EQ(IMG_SavePNG(s, path.c_str()), 0);
        SDL_FreeSurface(s);
        return path;
    }

    int CountPixels(const Rect& r, const std::function<bool(Pixel)>& pred) {
        int n = 0;
        for (int y = int(r.y); y < int(r.Bottom()); ++y)
            for (int x = int(r.x); x < int(r.Right()); ++x) n += pred(dev->ReadPixel(x, y));
        return n;
    }

    fs::path dir;
    std::unique_ptr<RenderDevice> dev;
};

TEST_F(RenderDeviceTest, TintedQuadCoversItsRectOnly) {
    auto white = dev->LoadTexture(WhitePng(8, 8), TextureSize::Height(8));
    dev->DrawTexture(white, Rect{100, 100, 80, 40}, Color(1, 0, 0));
    dev->DrawTexture(white, Rect{250, 100, 40, 40}, Color(0, 0, 1, 0.5f));
    EXPECT_EQ(dev->ReadPixel(140, 120), kRed);
    EXPECT_EQ(dev->ReadPixel(101, 101), kRed);
    EXPECT_EQ(dev->ReadPixel(178, 138), kRed);
    EXPECT_EQ(dev->ReadPixel(98, 120), kBlack);
    EXPECT_EQ(dev->ReadPixel(182, 120), kBlack);
    Pixel half = dev->ReadPixel(270, 120);
    EXPECT_NEAR(half.b, 128, 2); // half-transparent blue over black
    EXPECT_EQ(half.r, 0);
}

TEST_F(RenderDeviceTest, TransformRotatesFlipsAndCollapses) {
    auto tex = dev->LoadTexture(TwoColourPng(100, 20));
    ASSERT_EQ(tex->Size(), (Vec2{100, 20}));
    // A quarter turn clockwise: the red (left) half ends up above the centre.
    dev->DrawTexture(tex, Affine2::TRS({100, 150}, kPi / 2, {1, 1}));
    EXPECT_EQ(dev->ReadPixel(100, 120), kRed);
    EXPECT_EQ(dev->ReadPixel(100, 180), kBlue);
    EXPECT_EQ(dev->ReadPixel(140, 150), kBlack);
    // A flip puts blue on the left.
    dev->DrawTexture(tex, Affine2::TRS({300, 50}, 0, {-1, 1}));
    EXPECT_EQ(dev->ReadPixel(270, 50), kBlue);
    EXPECT_EQ(dev->ReadPixel(330, 50), kRed);
    // Zero scale draws nothing.
    dev->DrawTexture(tex, Affine2::TRS({300, 250}, 0, {0, 1}));
    EXPECT_EQ(dev->ReadPixel(300, 250), kBlack);
}

// A big turned picture goes out as a grid of cells (the software renderer smeared the lucky wheel
// drawn as two big triangles); the cells must meet without cracks and keep every point's colour.
TEST_F(RenderDeviceTest, ABigTurnedPictureDrawnInCellsKeepsItsPixels) {
    auto big = RenderDevice::CreateHeadless(1080, 1920);
    ASSERT_TRUE(big);
    big->BeginFrame(Color::Black());
    // Red and blue halves in a transparent frame, like a wheel in the corners of its picture.
    SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, 840, 840, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(surf, nullptr, SDL_MapRGBA(surf->format, 0, 0, 0, 0));
    SDL_Rect left{20, 20, 400, 800}, right{420, 20, 400, 800};
    SDL_FillRect(surf, &left, SDL_MapRGBA(surf->format, 255, 0, 0, 255));
    SDL_FillRect(surf, &right, SDL_MapRGBA(surf->format, 0, 0, 255, 255));
    std::string path = (dir / "framed_two_colour.png").string();
    ASSERT_EQ(IMG_SavePNG(surf, path.c_str()), 0);
    SDL_FreeSurface(surf);
    auto tex = big->LoadTexture(path);
    for (float degrees : {30.0f, 137.0f}) {
        SCOPED_TRACE(degrees);
        big->BeginFrame(Color::Black());
        float a = degrees * kPi / 180;
        big->DrawTexture(tex, Affine2::TRS({540, 880}, a, {1, 1}));
        // A grid of points of the picture, all well inside the device, none on its red-blue seam.
        for (int j = -8; j <= 8; ++j)
            for (int i = -8; i <= 8; ++i) {
                if (i == 0) continue;
                float x = float(i) * 40 + (i < 0 ? -10 : 10), y = float(j) * 40;
                float sx = 540 + std::cos(a) * x - std::sin(a) * y, sy = 880 + std::sin(a) * x + std::cos(a) * y;
                Pixel p = big->ReadPixel(int(std::lround(sx)), int(std::lround(sy)));
                EXPECT_EQ(p, x < 0 ? kRed : kBlue) << "picture point " << x << ", " << y;
            }
    }
}

TEST_F(RenderDeviceTest, PolylineHasGradientRoundCapsAndRoundJoins) {
    std::vector<Vec2> pts{{50, 100}, {250, 100}, {250, 250}};
    dev->DrawPolyline(pts, 40, Color(1, 0, 0), Color(0, 0, 1));
    Pixel start = dev->ReadPixel(52, 100), corner = dev->ReadPixel(250, 100), end = dev->ReadPixel(250, 248);
    EXPECT_GT(start.r, 240);
    EXPECT_LT(start.b, 15);
    EXPECT_GT(end.b, 240);
    EXPECT_LT(end.r, 15);
    EXPECT_NEAR(corner.r, 109, 4); // 200 of 350 px along
    EXPECT_NEAR(corner.b, 146, 4);
    // Round, not square: the cap reaches 18 px behind the start but not into the corners.
    EXPECT_NE(dev->ReadPixel(33, 100), kBlack);
    EXPECT_EQ(dev->ReadPixel(34, 83), kBlack);
    // The outer corner of the join is cut round too; just inside the arc is covered.
    EXPECT_EQ(dev->ReadPixel(267, 83), kBlack);
    EXPECT_NE(dev->ReadPixel(262, 88), kBlack);
}

TEST_F(RenderDeviceTest, OutlineRingsTheSpriteShape) {
    auto white = dev->LoadTexture(WhitePng(60, 60));
    Affine2 at = Affine2::Translate({200, 150});
    dev->DrawOutline(white, at, 8, Color::FromBytes(46, 16, 6));
    dev->DrawTexture(white, at, Color(1, 0, 0));
    EXPECT_EQ(dev->ReadPixel(200, 150), kRed);
    EXPECT_EQ(dev->ReadPixel(234, 150), (Pixel{46, 16, 6, 255})); // 4 px outside the right edge
    EXPECT_EQ(dev->ReadPixel(200, 114), (Pixel{46, 16, 6, 255})); // 6 px above the top
    EXPECT_EQ(dev->ReadPixel(242, 150), kBlack);                   // 12 px out
}

TEST_F(RenderDeviceTest, TextTakesItsTagColoursAndStaysInItsBox) {
    TextStyle style;
    style.size = 48;
    style.color = Color::White();
    Rect box{20, 100, 360, 100};
    dev->DrawText("<color=#FF0000>MMMM</color><color=#0000FF>MMMM</color>", style, box);
    auto red = [](Pixel p) { return p.r > 200 && p.g < 60 && p.b < 60; };
    auto blue = [](Pixel p) { return p.b > 200 && p.r < 60 && p.g < 60; };
    auto inked = [](Pixel p) { return p.r > 0 || p.g > 0 || p.b > 0; };
    Vec2 size = dev->MeasureText("<color=#FF0000>MMMM</color><color=#0000FF>MMMM</color>", style);
    Rect left{200 - size.x / 2, 100, size.x / 2 - 2, 100}, right{202, 100, size.x / 2, 100};
    EXPECT_GT(CountPixels(left, red), 300);
    EXPECT_EQ(CountPixels(left, blue), 0);
    EXPECT_GT(CountPixels(right, blue), 300);
    EXPECT_EQ(CountPixels(right, red), 0);
    EXPECT_EQ(CountPixels({0, 0, 400, 90}, inked), 0);
    EXPECT_EQ(CountPixels({0, 210, 400, 90}, inked), 0);
}

TEST_F(RenderDeviceTest, InlineSpriteIsDrawnInTheLine) {
    auto white = dev->LoadTexture(WhitePng(10, 10));
    TextStyle style;
    style.size = 40;
    style.hAlign = HAlign::Left;
    style.vAlign = VAlign::Top;
    std::vector<TexturePtr> sprites{white};
    dev->DrawText("<color=#FF0000>ab</color><sprite=0>", style, Rect{10, 10, 380, 100}, sprites);
    Vec2 text = dev->MeasureText("<color=#FF0000>ab</color>", style);
    Vec2 all = dev->MeasureText("<color=#FF0000>ab</color><sprite=0>", style, 0, sprites);
    EXPECT_GT(all.x, text.x + 20); // a square picture about as wide as the line is high
    auto whiteish = [](Pixel p) { return p == Pixel{255, 255, 255, 255}; };
    EXPECT_GT(CountPixels({10 + text.x + 2, 10, all.x - text.x - 4, all.y}, whiteish), 400);
}

TEST_F(RenderDeviceTest, UnchangedLabelIsLaidOutAndRasterisedOnce) {
    TextStyle style;
    style.color = Color(1, 1, 0, 1);
    for (int frame = 0; frame < 3; ++frame) {
        dev->BeginFrame(Color::Black());
        style.color.a = 1.0f - frame * 0.3f; // fading must not rebuild the label
        dev->DrawText("Level 12", style, Rect{0, 0, 400, 100});
        dev->EndFrame();
    }
    EXPECT_EQ(dev->Texts().LayoutsBuilt(), 1);
    EXPECT_EQ(dev->Texts().Rasterisations(), 1);
    style.color = Color(0, 1, 1, 1);
    dev->DrawText("Level 12", style, Rect{0, 0, 400, 100});
    EXPECT_EQ(dev->Texts().Rasterisations(), 2); // a new colour is a new picture
}

TEST_F(RenderDeviceTest, AnUndrawnLabelLetsGoOfItsPixelsFirstAndItsLayoutLater) {
    TextStyle style;
    style.size = 48;
    style.color = Color(1, 1, 0, 1);
    Rect box{0, 100, 400, 100};
    auto yellow = [](Pixel p) { return p.r > 200 && p.g > 200 && p.b < 60; };
    auto frames = [&](int n, bool draw) {
        for (int i = 0; i < n; ++i) {
            dev->BeginFrame(Color::Black());
            if (draw) dev->DrawText("Level 12", style, box);
            dev->EndFrame();
        }
    };
    frames(1, true);
    ASSERT_EQ(dev->Texts().Textures(), 1u);
    // Rows: frames left undrawn, labels kept, of them with pixels.
    struct Row {
        int undrawn;
        size_t kept, withPixels;
    } rows[] = {{60, 1, 1}, {200, 1, 0}, {700, 0, 0}};
    for (const Row& r : rows) {
        frames(1, true);
        frames(r.undrawn, false);
        EXPECT_EQ(dev->Texts().Size(), r.kept) << r.undrawn << " frames undrawn";
        EXPECT_EQ(dev->Texts().Textures(), r.withPixels) << r.undrawn << " frames undrawn";
    }
    frames(1, true);
    EXPECT_EQ(dev->Texts().LayoutsBuilt(), 2) << "laid out again only after its layout went";
    EXPECT_EQ(dev->Texts().Rasterisations(), 3) << "rasterised again after its pixels went";
    EXPECT_GT(CountPixels(box, yellow), 200) << "a label that comes back draws as before";
}

TEST_F(RenderDeviceTest, SavePngWritesAPictureThatLoadsBack) {
    dev->DrawRect({10, 10, 50, 50}, Color(0, 1, 0));
    std::string path = (dir / "capture.png").string();
    fs::remove(path);
    ASSERT_TRUE(dev->SavePng(path));
    SDL_Surface* back = IMG_Load(path.c_str());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->w, 400);
    EXPECT_EQ(back->h, 300);
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(back, SDL_PIXELFORMAT_ARGB8888, 0);
    Uint32 v = static_cast<Uint32*>(argb->pixels)[20 * argb->pitch / 4 + 20];
    EXPECT_EQ(v, 0xFF00FF00u);
    SDL_FreeSurface(argb);
    SDL_FreeSurface(back);

    LogWatch log;
    EXPECT_FALSE(dev->SavePng("/nonexistent/dir/capture.png"));
    EXPECT_EQ(log.Count(LogLevel::Error, "/nonexistent/dir/capture.png"), 1);
}

TEST_F(RenderDeviceTest, MissingTextureGivesPlaceholderAndOneLogLine) {
    LogWatch log;
    auto a = dev->LoadTexture("/nonexistent/prop.svg", TextureSize::Height(50));
    auto b = dev->LoadTexture("/nonexistent/prop.svg", TextureSize::Height(50));
    ASSERT_TRUE(a);
    EXPECT_TRUE(a->IsPlaceholder());
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->Size(), (Vec2{50, 50}));
    EXPECT_EQ(log.Count(LogLevel::Error, "/nonexistent/prop.svg"), 1);
    dev->DrawTexture(a, Affine2::Translate({100, 100}));
    EXPECT_EQ(dev->ReadPixel(100, 100), (Pixel{255, 0, 255, 255}));
}

TEST_F(RenderDeviceTest, SvgIsRasterisedAtTheHeightAskedFor) {
    std::string path = (dir / "disc.svg").string();
    std::ofstream(path) << R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10" viewBox="0 0 20 10">)"
                        << R"(<rect x="0" y="0" width="20" height="10" fill="#00ff00"/></svg>)";
    auto big = dev->LoadTexture(path, TextureSize::Height(100));
    auto same = dev->LoadTexture(path, TextureSize::Height(100));
    auto half = dev->LoadTexture(path, TextureSize::Scale(0.5f));
    ASSERT_FALSE(big->IsPlaceholder());
    EXPECT_EQ(big, same);
    EXPECT_EQ(big->PixelHeight(), 100);
    EXPECT_EQ(big->PixelWidth(), 200);
    EXPECT_EQ(half->Size(), (Vec2{10, 5}));
    dev->DrawTexture(big, Affine2::Translate({200, 150}));
    EXPECT_EQ(dev->ReadPixel(200, 150), (Pixel{0, 255, 0, 255}));
    EXPECT_EQ(dev->ReadPixel(200, 205), kBlack);
}

TEST_F(RenderDeviceTest, ARasterisedSvgComesOutInArgbBandAfterBand) {
    // Stripes of red, green and blue, 100 rows each: the conversion goes in bands of rows, so rows
    // either side of a band's edge are read as well as the first and last.
    std::string path = (dir / "stripes.svg").string();
    std::ofstream(path) << R"(<svg xmlns="http://www.w3.org/2000/svg" width="6" height="300" viewBox="0 0 6 300">)"
                        << R"(<rect y="0" width="6" height="100" fill="#ff0000"/>)"
                        << R"(<rect y="100" width="6" height="100" fill="#00ff00"/>)"
                        << R"(<rect y="200" width="6" height="100" fill="#0000ff"/></svg>)";
    Vec2 drawn;
    std::string error;
    SDL_Surface* s = TextureCache::LoadSurface(path, TextureSize::Height(300), 8192, drawn, error);
    ASSERT_TRUE(s) << error;
    EXPECT_EQ(s->format->format, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_EQ(s->h, 300);
    const struct {
        int row;
        Uint32 argb;
    } rows[] = {{0, 0xFFFF0000u}, {63, 0xFFFF0000u}, {64, 0xFFFF0000u}, {99, 0xFFFF0000u}, {128, 0xFF00FF00u},
                {191, 0xFF00FF00u}, {192, 0xFF00FF00u}, {200, 0xFF0000FFu}, {299, 0xFF0000FFu}};
    for (const auto& r : rows) {
        const Uint32* line = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + r.row * s->pitch);
        EXPECT_EQ(line[0], r.argb) << "row " << r.row;
        EXPECT_EQ(line[s->w - 1], r.argb) << "row " << r.row;
    }
    SDL_FreeSurface(s);
}

TEST_F(RenderDeviceTest, ClipsNestAndAnEmptyClipHidesEverything) {
    dev->PushClip({100, 100, 100, 100});
    dev->PushClip({150, 50, 100, 100}); // leaves 150..200 x 100..150
    dev->DrawRect({0, 0, 400, 300}, Color::White());
    EXPECT_EQ(dev->ReadPixel(175, 125), kWhite);
    EXPECT_EQ(dev->ReadPixel(125, 125), kBlack);
    EXPECT_EQ(dev->ReadPixel(175, 75), kBlack);
    dev->PopClip();
    dev->DrawRect({0, 0, 400, 300}, Color(1, 0, 0));
    EXPECT_EQ(dev->ReadPixel(125, 125), kRed);
    EXPECT_EQ(dev->ReadPixel(50, 50), kBlack);
    dev->PushClip({300, 0, 50, 50}); // no overlap with 100..200
    dev->DrawRect({0, 0, 400, 300}, Color(0, 0, 1));
    EXPECT_EQ(dev->ReadPixel(125, 125), kRed);
    EXPECT_EQ(dev->ReadPixel(320, 20), kBlack);
    dev->PopClip();
    dev->PopClip();
    dev->DrawRect({0, 0, 10, 10}, Color::White());
    EXPECT_EQ(dev->ReadPixel(5, 5), kWhite);
}

TEST_F(RenderDeviceTest, TargetCanBeDrawnIntoAndShown) {
    auto target = dev->CreateTarget(50, 50);
    ASSERT_TRUE(target);
    ASSERT_TRUE(dev->SetTarget(target));
    dev->DrawRect({0, 0, 25, 50}, Color(0, 1, 0));
    ASSERT_TRUE(dev->SetTarget(nullptr));
    EXPECT_EQ(dev->ReadPixel(10, 10), kBlack); // the frame was not drawn on
    dev->DrawTexture(target, Rect{100, 100, 100, 100});
    EXPECT_EQ(dev->ReadPixel(120, 150), (Pixel{0, 255, 0, 255}));
    EXPECT_EQ(dev->ReadPixel(180, 150), kBlack); // the target's untouched half is transparent
    LogWatch log;
    auto notTarget = dev->LoadTexture(WhitePng(4, 4));
    EXPECT_FALSE(dev->SetTarget(notTarget));
    EXPECT_EQ(log.Count(LogLevel::Error, "SetTarget"), 1);
}

TEST(RenderDeviceWindow, DrawsCapturesAndMapsInputLikeHeadless) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    auto dev = RenderDevice::CreateWindowed("zavuz test", 1080, 1920);
    ASSERT_TRUE(dev) << "the dummy video driver should always be there";
    EXPECT_FALSE(dev->IsHeadless());
    dev->BeginFrame(Color(0, 0, 1));
    dev->DrawRect({100, 100, 200, 200}, Color(1, 0, 0));
    dev->EndFrame();
    // The capture is the logical frame, whatever the window's size.
    EXPECT_EQ(dev->ReadPixel(200, 200), kRed);
    EXPECT_EQ(dev->ReadPixel(1000, 1800), kBlue);
    std::string path = std::string(ZAVUZ_BINARY_DIR) + "/render_window_capture.png";
    ASSERT_TRUE(dev->SavePng(path));
    SDL_Surface* back = IMG_Load(path.c_str());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->w, 1080);
    EXPECT_EQ(back->h, 1920);
    SDL_FreeSurface(back);
    // The window's centre is the logical centre.
    int w = int(dev->WindowSize().x), h = int(dev->WindowSize().y);
    ASSERT_GT(h, w); // portrait
    Vec2 c = dev->WindowToLogical(w / 2.0f, h / 2.0f);
    EXPECT_NEAR(c.x, 540, 2);
    EXPECT_NEAR(c.y, 960, 2);
}

TEST(RenderDeviceWindow, LowQualityDrawsAtHalfTheLogicalSizeAndHeadlessKeepsItsSize) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    auto dev = RenderDevice::CreateWindowed("zavuz test", 1080, 1920);
    ASSERT_TRUE(dev);
    auto headless = RenderDevice::CreateHeadless(1080, 1920);
    RenderDevice::SetRenderScale(0.5f);
    for (RenderDevice* d : {dev.get(), headless.get()}) {
        d->BeginFrame(Color(0, 0, 1));
        d->DrawRect({100, 100, 200, 200}, Color(1, 0, 0)); // logical pixels, whatever the canvas
        d->EndFrame();
        EXPECT_EQ(d->ReadPixel(200, 200), kRed);
        EXPECT_EQ(d->ReadPixel(320, 200), kBlue);
        EXPECT_EQ(d->ReadPixel(1000, 1800), kBlue);
    }
    EXPECT_EQ(dev->FramePixelSize(), (Vec2{540, 960}));
    EXPECT_EQ(headless->FramePixelSize(), (Vec2{1080, 1920}));
    std::string path = std::string(ZAVUZ_BINARY_DIR) + "/render_window_low_quality.png";
    ASSERT_TRUE(dev->SavePng(path));
    SDL_Surface* back = IMG_Load(path.c_str());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->w, 540); // what the window really shows
    SDL_FreeSurface(back);
    // Back to full quality at the next frame.
    RenderDevice::SetRenderScale(1.0f);
    dev->BeginFrame(Color(0, 0, 1));
    dev->EndFrame();
    EXPECT_EQ(dev->FramePixelSize(), (Vec2{1080, 1920}));
    // Nonsense is clamped, never a canvas of no size.
    RenderDevice::SetRenderScale(0.0f);
    EXPECT_EQ(RenderDevice::RenderScale(), 0.25f);
    RenderDevice::SetRenderScale(std::nanf(""));
    EXPECT_EQ(RenderDevice::RenderScale(), 1.0f);
}

// A window that starts on the software renderer (on X11 for its first frame) remakes every
// picture on the renderer that takes over, from the pixels it kept, and draws the next frame
// whole. The dummy driver has no GL, so here the renderer that takes over is software again; the
// pictures go through the same remaking.
TEST(RenderDeviceWindow, PicturesFromTheSoftwareStartLookTheSameAfterTheSwitch) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    // Named, so that a machine without a GPU takes the switch too instead of keeping the start's renderer.
    setenv("SDL_RENDER_DRIVER", "software", 1);
    RenderDevice::SetSoftwareStart(RenderDevice::SoftwareStart::Always);
    auto dev = RenderDevice::CreateWindowed("zavuz test", 1080, 1920);
    RenderDevice::SetSoftwareStart(RenderDevice::SoftwareStart::Auto);
    ASSERT_TRUE(dev);
    EXPECT_TRUE(dev->StartingInSoftware());
    EXPECT_STREQ(dev->RendererName(), "software");
    dev->SetDrawOnlyChanges(true);

    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 20, 10, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Rect left{0, 0, 10, 10}, right{10, 0, 10, 10};
    SDL_FillRect(s, &left, SDL_MapRGBA(s->format, 255, 0, 0, 255));
    SDL_FillRect(s, &right, SDL_MapRGBA(s->format, 0, 0, 255, 255));
    std::string png = std::string(ZAVUZ_BINARY_DIR) + "/render_software_start.png";
    ASSERT_EQ(IMG_SavePNG(s, png.c_str()), 0);
    SDL_FreeSurface(s);
    TexturePtr picture = dev->LoadTexture(png);
    TexturePtr target = dev->CreateTarget(50, 50);
    ASSERT_TRUE(picture && target);
    const Pixel green{0, 255, 0, 255};
    auto draw = [&] {
        dev->BeginFrame(Color::Black());
        ASSERT_TRUE(dev->SetTarget(target));
        dev->ClearTarget();
        dev->DrawRect({0, 0, 25, 50}, Color(0, 1, 0));
        ASSERT_TRUE(dev->SetTarget(nullptr));
        dev->DrawTexture(picture, Rect{100, 100, 200, 100});
        dev->DrawTexture(target, Rect{400, 100, 100, 100});
        dev->EndFrame();
    };
    auto check = [&](const char* when) {
        EXPECT_EQ(dev->ReadPixel(150, 150), kRed) << when;
        EXPECT_EQ(dev->ReadPixel(250, 150), kBlue) << when;
        EXPECT_EQ(dev->ReadPixel(420, 150), green) << when;
        EXPECT_EQ(dev->ReadPixel(480, 150), kBlack) << when; // the target's transparent half
    };
    draw();
    check("the first frame, in software");
    EXPECT_NE(picture->KeptPixels(), nullptr) << "kept for the renderer that takes over";

    int64_t presented = dev->FramesPresented();
    draw(); // the same frame: the switch, then drawn whole although nothing changed
    EXPECT_FALSE(dev->StartingInSoftware());
    EXPECT_EQ(dev->FramesPresented(), presented + 1);
    EXPECT_EQ(picture->KeptPixels(), nullptr) << "let go once remade";
    check("after the switch");
    draw(); // and from here on an unchanged frame is skipped again
    EXPECT_EQ(dev->FramesPresented(), presented + 1);
    EXPECT_EQ(dev->LoadTexture(png), picture) << "the cache still holds the remade picture";
    unsetenv("SDL_RENDER_DRIVER");
}

} // namespace
} // namespace zv
