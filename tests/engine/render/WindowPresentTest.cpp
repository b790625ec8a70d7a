// A frame that changed only in a box reaches the window as that box alone, and the window then
// shows exactly what a whole present would. The window here is SDL's dummy one, drawn by the
// software renderer into the window's surface, which the test can read and mark.
#include "engine/render/RenderDevice.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace zv {
namespace {

// The window surface's pixels inside a rectangle, row by row.
std::vector<Uint32> PixelsIn(SDL_Surface* s, int x, int y, int w, int h) {
    std::vector<Uint32> out;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) out.push_back(static_cast<const Uint32*>(argb->pixels)[j * argb->pitch / 4 + i]);
    SDL_FreeSurface(argb);
    return out;
}

class WindowPresent : public testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        dev = RenderDevice::CreateWindowed("zavuz test", 1080, 1920);
        ASSERT_TRUE(dev) << "the dummy video driver should always be there";
        ASSERT_TRUE(dev->Fonts().LoadFile(std::string(ZAVUZ_SOURCE_DIR) + "/assets/fonts/fonts.json"));
        dev->SetDrawOnlyChanges(true);
        ASSERT_TRUE(dev->Presenter());
        ASSERT_EQ(dev->Presenter()->Path(), WindowPresenter::PartialPath::WindowSurface);
    }
    // A still screen with a ticking countdown near the bottom.
    void Frame(const std::string& countdown) {
        dev->BeginFrame(Color(0.55f, 0.75f, 0.95f));
        dev->DrawRect({0, 1300, 1080, 620}, Color(0.45f, 0.7f, 0.35f));
        dev->DrawRoundedRect({200, 300, 680, 200}, 40, Color(0.3f, 0.8f, 0.3f));
        TextStyle style;
        style.size = 44;
        style.color = Color(0.2f, 0.15f, 0.1f);
        dev->DrawText("New day in " + countdown, style, Rect{240, 1700, 600, 80});
        dev->EndFrame();
    }
    SDL_Surface* Surface() { return SDL_GetWindowSurface(dev->Window()); }

    std::unique_ptr<RenderDevice> dev;
};

TEST_F(WindowPresent, ATickSendsOnlyItsBoxAndTheWindowThenShowsWhatAWholePresentWould) {
    Frame("21:45:26");
    EXPECT_EQ(dev->FramesPresentedInPart(), 0) << "the first frame goes out whole";
    SDL_Surface* s = Surface();
    ASSERT_TRUE(s);
    std::vector<Uint32> before = PixelsIn(s, 0, 0, s->w, s->h);
    Frame("21:45:26");
    EXPECT_EQ(dev->FramesPresented(), 1) << "an unchanged frame is not presented";

    Frame("21:45:25");
    ASSERT_EQ(dev->FramesPresentedInPart(), 1);
    int x = 0, y = 0, w = 0, h = 0;
    dev->Presenter()->LastPartRect(x, y, w, h);
    ASSERT_GT(w, 0);
    ASSERT_GT(h, 0);
    EXPECT_LT(int64_t(w) * h * 20, int64_t(s->w) * s->h) << "a label's box goes to the screen, not the window";
    // The box holds the label's middle row and lies inside the label's own box: the rest of the
    // window shows what it showed.
    int lx = 0, ly = 0, lw = 0, lh = 0;
    WindowPresenter::WindowRectOf(SDL_Rect{240, 1700, 600, 80}, 1, {1080, 1920}, {float(s->w), float(s->h)}, lx, ly, lw, lh);
    EXPECT_LE(y, ly + lh / 2);
    EXPECT_GE(y + h, ly + lh / 2);
    EXPECT_GE(x, lx);
    EXPECT_GE(y, ly);
    EXPECT_LE(x + w, lx + lw);
    EXPECT_LE(y + h, ly + lh);
    std::vector<Uint32> after = PixelsIn(s, 0, 0, s->w, s->h);
    int changedOutside = 0, changedInside = 0;
    for (int j = 0; j < s->h; ++j)
        for (int i = 0; i < s->w; ++i) {
            bool inside = i >= x && i < x + w && j >= y && j < y + h;
            bool changed = after[size_t(j) * s->w + i] != before[size_t(j) * s->w + i];
            (inside ? changedInside : changedOutside) += changed;
        }
    EXPECT_EQ(changedOutside, 0) << "every changed pixel is inside the box sent";
    EXPECT_GT(changedInside, 0) << "the new digits";

    // The same frame presented whole gives the same window: nothing stale, nothing shifted.
    dev->RedrawNextFrame();
    Frame("21:45:25");
    EXPECT_EQ(dev->FramesPresentedInPart(), 1) << "a redraw that was asked for goes out whole";
    EXPECT_EQ(PixelsIn(s, 0, 0, s->w, s->h), after);
}

TEST(WindowPresentRect, ALogicalBoxCoversItsWindowPixelsAndStaysInsideTheWindow) {
    struct Case {
        SDL_Rect box;
        int margin;
        Vec2 output;
        int x, y, w, h;
    } cases[] = {
        {{100, 200, 50, 20}, 0, {1080, 1920}, 100, 200, 50, 20},   // the same size: the same pixels
        {{100, 200, 50, 20}, 1, {1080, 1920}, 99, 199, 52, 22},    // a margin all round
        {{100, 200, 50, 20}, 0, {540, 960}, 50, 100, 25, 10},      // half the size
        {{101, 201, 3, 3}, 0, {540, 960}, 50, 100, 2, 2},          // rounded out to whole pixels
        {{0, 0, 1080, 1920}, 2, {1080, 1920}, 0, 0, 1080, 1920},   // clamped to the window
        {{0, 0, 1080, 1920}, 0, {1080, 2120}, 0, 100, 1080, 1920}, // below a bar of 100 pixels
    };
    for (const Case& c : cases) {
        int x = -1, y = -1, w = -1, h = -1;
        WindowPresenter::WindowRectOf(c.box, c.margin, {1080, 1920}, c.output, x, y, w, h);
        EXPECT_EQ(x, c.x) << c.box.x << "," << c.box.y << " in " << c.output.x << "x" << c.output.y;
        EXPECT_EQ(y, c.y) << c.box.x << "," << c.box.y << " in " << c.output.x << "x" << c.output.y;
        EXPECT_EQ(w, c.w) << c.box.x << "," << c.box.y << " in " << c.output.x << "x" << c.output.y;
        EXPECT_EQ(h, c.h) << c.box.x << "," << c.box.y << " in " << c.output.x << "x" << c.output.y;
    }
}

} // namespace
} // namespace zv
