// The window draws a frame only when something visible changed. The same device, render system and
// UI painter as the window, on the headless canvas with draw-only-changes on, counting presents.
#include "engine/render/RenderDevice.h"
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

TEST_F(DrawOnlyChanges, WithTheSettingOffEveryFrameIsPresented) {
    device->SetDrawOnlyChanges(false);
    EXPECT_EQ(PresentsOver(10), 10);
}

} // namespace
} // namespace zvtest
