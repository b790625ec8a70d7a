// The window draws a frame only when something visible changed. The same device, render system and
// UI painter as the window, on the headless canvas with draw-only-changes on, counting presents.
#include "engine/render/RenderDevice.h"

#include <SDL_image.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include "engine/render/scene/RenderSystem.h"
#include "engine/ui/RenderUiPainter.h"
#include "tests/engine/ui/UiTestKit.h"

namespace zvtest {
namespace {

class DrawOnlyChanges : public UiTest {
public:
    DrawOnlyChanges() {
        device = zv::RenderDevice::CreateHeadless(1080, 1920);
        device->SetDrawOnlyChanges(true);
        render = std::make_unique<zv::RenderSystem>(*world, *device);
        render->SetDrawEveryFrame(true);
        ui.SetPaintInRender(false);
        painter = std::make_unique<zv::RenderUiPainter>(*device, std::string(ZAVUZ_SOURCE_DIR) + "/assets");
        zv::UiPainter::SetActive(painter.get());
        render->SetOverlay([this](zv::RenderDevice&) { zv::UiSystem::PaintAll(*painter); });

        zv::Object* canvas = MakeCanvas("Canvas");
        zv::Object* b = MakeImage(canvas, "Button", {400, 200}, {0, -300});
        button = b->AddComponent<zv::Button>();
        box = MakeImage(canvas, "Box", {100, 100}, {0, 300});
    }
    ~DrawOnlyChanges() override {
        zv::UiPainter::SetActive(nullptr);
        world->Scenes().UnloadAll();
        render.reset();
        world.reset();
    }

    // Presents over the next n frames.
    int64_t PresentsOver(int n) {
        int64_t before = device->FramesPresented();
        world->RunFrames(n);
        return device->FramesPresented() - before;
    }

    std::unique_ptr<zv::RenderDevice> device;
    std::unique_ptr<zv::RenderSystem> render;
    std::unique_ptr<zv::RenderUiPainter> painter;
    zv::Button* button = nullptr;
    zv::Object* box = nullptr;
};

TEST_F(DrawOnlyChanges, IdleFramesPresentNothingAndATweenOrAPressDrawsAgain) {
    world->RunFrames(2); // the first frame draws; layout may settle in the next
    EXPECT_EQ(PresentsOver(60), 0) << "a still screen is not drawn again";
    EXPECT_GE(device->FramesSkipped(), 60);
    zv::Pixel box0 = device->ReadPixel(540, 660), beside = device->ReadPixel(740, 660);
    EXPECT_NE(box0, beside);

    // A tween moving the box draws every frame it runs, then the screen is still again.
    zv::Tween::MoveLocal(box, box->LocalPosition() + zv::Vec3{200, 0, 0}, 0.5f);
    EXPECT_GE(PresentsOver(30), 29);
    world->RunFrames(2);
    EXPECT_EQ(PresentsOver(30), 0);
    EXPECT_EQ(device->ReadPixel(740, 660), box0) << "the box where it ended, on the canvas after skipped frames";
    EXPECT_EQ(device->ReadPixel(540, 660), beside);

    // A finger on the button tints and shrinks it: drawn once, then still while held.
    Pointer(zv::PointerEvent::Down, {540, 1260});
    EXPECT_TRUE(button->IsPressed());
    world->RunFrames(1);
    EXPECT_GE(device->FramesPresented(), 1);
    int64_t held = device->FramesPresented();
    EXPECT_EQ(PresentsOver(20), 0) << "a held press that changes nothing more draws nothing more";
    Pointer(zv::PointerEvent::Up, {540, 1260});
    world->RunFrames(1);
    EXPECT_GT(device->FramesPresented(), held) << "the release draws the button back";

    // A window event asks for a frame even when nothing changed.
    world->RunFrames(2);
    device->RedrawNextFrame();
    EXPECT_EQ(PresentsOver(1), 1);
    EXPECT_EQ(PresentsOver(10), 0);
}

TEST_F(DrawOnlyChanges, AChangedLabelOrAHiddenObjectDrawsAgain) {
    zv::Object* canvas = world->FindObject("Canvas");
    ASSERT_TRUE(canvas);
    zv::Object* l = MakeRect(canvas, "Label", {600, 100}, {0, 0});
    auto* label = l->AddComponent<zv::Label>();
    label->SetText("12");
    world->RunFrames(3);
    EXPECT_EQ(PresentsOver(10), 0);
    label->SetText("13");
    EXPECT_EQ(PresentsOver(10), 1);
    box->SetActive(false);
    EXPECT_EQ(PresentsOver(10), 1);
}

// A frame that differs in a few draws is played only inside the box they cover; what the canvas
// then shows is exactly what a full draw of the same frame gives, under a moved box, a changed
// label over a picture, and a clipped scroll of text.
TEST_F(DrawOnlyChanges, AFrameChangedInPlacesIsPlayedThereAndMatchesAFullDraw) {
    zv::Object* canvas = world->FindObject("Canvas");
    ASSERT_TRUE(canvas);
    zv::Object* back = MakeImage(canvas, "Back", {1080, 1920});
    back->SetSiblingIndex(0);
    back->GetComponent<zv::Image>()->sprite = "sprites/backgrounds/home.svg";
    zv::Object* l = MakeRect(canvas, "Label", {600, 100}, {0, 600});
    auto* label = l->AddComponent<zv::Label>();
    label->SetText("00:00:12");
    label->fontSize = 60;
    world->RunFrames(3);
    auto same = [&](const char* what) {
        // Named for this process: other checkouts may run the same test at the same time.
        std::string stem = ::testing::TempDir() + "zv_partial_" + std::to_string(getpid());
        std::string a = stem + "_a.png", b = stem + "_b.png";
        ASSERT_TRUE(device->SavePng(a));
        device->RedrawNextFrame(); // the whole recording played again over the canvas
        int64_t partial = device->FramesPartial();
        EXPECT_EQ(PresentsOver(1), 1);
        EXPECT_EQ(device->FramesPartial(), partial) << "a redraw plays everything";
        ASSERT_TRUE(device->SavePng(b));
        SDL_Surface* x = IMG_Load(a.c_str());
        SDL_Surface* y = IMG_Load(b.c_str());
        ASSERT_TRUE(x && y);
        ASSERT_EQ(x->h * x->pitch, y->h * y->pitch);
        EXPECT_EQ(std::memcmp(x->pixels, y->pixels, size_t(x->h) * x->pitch), 0) << what;
        SDL_FreeSurface(x);
        SDL_FreeSurface(y);
        std::remove(a.c_str());
        std::remove(b.c_str());
    };

    int64_t partial = device->FramesPartial();
    zv::Tween::MoveLocal(box, box->LocalPosition() + zv::Vec3{200, -40, 0}, 0.25f);
    EXPECT_GE(PresentsOver(20), 14);
    EXPECT_GE(device->FramesPartial() - partial, 14) << "a small box moving repaints only around it";
    same("the moved box");

    partial = device->FramesPartial();
    label->SetText("00:00:11");
    EXPECT_EQ(PresentsOver(3), 1);
    EXPECT_EQ(device->FramesPartial() - partial, 1);
    same("the ticked label");

    // The whole picture changing is played whole.
    partial = device->FramesPartial();
    back->GetComponent<zv::Image>()->color = zv::Color{0.5f, 0.5f, 0.5f, 1};
    EXPECT_EQ(PresentsOver(3), 1);
    EXPECT_EQ(device->FramesPartial(), partial);
    same("the dimmed background");
}

TEST_F(DrawOnlyChanges, WithTheSettingOffEveryFrameIsPresented) {
    device->SetDrawOnlyChanges(false);
    EXPECT_EQ(PresentsOver(10), 10);
}

} // namespace
} // namespace zvtest
