// Close-up cameras drawing into images, camera order, the overlay, and when a frame is drawn.
#include "SceneKit.h"

#include <filesystem>

namespace zv::test {
namespace {

using RenderSystemTest = SceneTest;

const Color kRed = Color::FromBytes(255, 0, 0);
const Color kGreen = Color::FromBytes(0, 200, 0);

TEST_F(RenderSystemTest, ACloseUpCameraDrawsIntoItsImageForTheUi) {
    // The win close-up: aimed at a red prop far from the play camera, shown in a UI picture.
    AddSprite("Prop", {20, 0, 0}, kRed);
    Camera* closeUp = AddCamera("Close-up", {20, 0, -10}, 1);
    closeUp->targetSize = {50, 50};
    closeUp->backgroundColor = kGreen;
    render->SetOverlay([&](RenderDevice& d) {
        if (closeUp->TargetTexture()) d.DrawTexture(closeUp->TargetTexture(), Rect{10, 10, 100, 100});
    });
    render->DrawFrame();
    ASSERT_NE(closeUp->TargetTexture(), nullptr);
    EXPECT_EQ(closeUp->TargetTexture()->PixelWidth(), 50);
    EXPECT_EQ(device->ReadPixel(60, 60), ToPixel(kRed));  // the prop, in the middle of the picture
    EXPECT_EQ(device->ReadPixel(15, 15), ToPixel(kGreen)); // the close-up's own background
    EXPECT_EQ(device->ReadPixel(150, 60), kSkyPixel);       // the play camera sees no prop here

    // Zooming out the close-up shrinks the prop inside the picture; the image is kept.
    TexturePtr image = closeUp->TargetTexture();
    closeUp->size = 4;
    render->DrawFrame();
    EXPECT_EQ(closeUp->TargetTexture(), image);
    EXPECT_EQ(device->ReadPixel(60, 60), ToPixel(kRed));
    EXPECT_EQ(device->ReadPixel(60, 30), ToPixel(kGreen));
}

TEST_F(RenderSystemTest, ASeeThroughCloseUpKeepsItsImageAndLeavesNoTrail) {
    // A close-up with a see-through background over the sky: the prop moves out of its view and
    // the picture shows the sky through it again, in the same image every frame.
    SpriteRenderer* prop = AddSprite("Prop", {20, 0, 0}, kRed);
    Camera* closeUp = AddCamera("Close-up", {20, 0, -10}, 1);
    closeUp->targetSize = {50, 50};
    closeUp->backgroundColor = Color(0, 0, 0, 0);
    render->SetOverlay([&](RenderDevice& d) {
        if (closeUp->TargetTexture()) d.DrawTexture(closeUp->TargetTexture(), Rect{10, 10, 100, 100});
    });
    render->DrawFrame();
    TexturePtr image = closeUp->TargetTexture();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(device->ReadPixel(60, 60), ToPixel(kRed));
    EXPECT_EQ(device->ReadPixel(15, 15), kSkyPixel) << "see-through";
    prop->GetObject()->SetPosition({30, 0, 0});
    render->DrawFrame();
    EXPECT_EQ(closeUp->TargetTexture(), image) << "no new image a frame";
    EXPECT_EQ(device->ReadPixel(60, 60), kSkyPixel) << "the prop left no trail";
}

TEST_F(RenderSystemTest, CamerasDrawByDepthAndAClearingOneCoversWhatCameBefore) {
    AddSprite("Prop", {0, 0, 0}, kRed);
    Camera* front = AddCamera("Front", {0, 0, -10}, 2);
    front->backgroundColor = kGreen;
    front->cullingMask = 0; // draws nothing but its background
    struct Case {
        float frontDepth;
        bool frontClears;
        Pixel centre;
    };
    const Case cases[] = {{1, true, ToPixel(kGreen)}, {1, false, ToPixel(kRed)}, {-1, true, ToPixel(kRed)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "depth " << c.frontDepth << " clears " << c.frontClears);
        front->depth = c.frontDepth;
        front->clear = c.frontClears;
        render->DrawFrame();
        EXPECT_EQ(At({0, 0}), c.centre);
    }
}

TEST_F(RenderSystemTest, HeadlessFramesDrawOnlyForACapture) {
    namespace fs = std::filesystem;
    AddSprite("Prop", {0, 0, 0}, kRed);
    int overlays = 0;
    render->SetOverlay([&](RenderDevice&) { ++overlays; });
    world->RunFrames(3);
    EXPECT_EQ(overlays, 0);
    EXPECT_FALSE(render->LastCaptureOk());

    std::string file = (fs::path(ZAVUZ_BINARY_DIR) / "scene_capture_test.png").string();
    fs::remove(file);
    render->RequestCapture(file);
    world->Frame();
    EXPECT_TRUE(render->LastCaptureOk());
    EXPECT_TRUE(fs::exists(file));
    EXPECT_EQ(overlays, 1);
    EXPECT_EQ(At({0, 0}), ToPixel(kRed));
    world->Frame(); // one capture per request
    EXPECT_EQ(overlays, 1);

    LogWatch log;
    render->RequestCapture("/no/such/folder/shot.png");
    world->Frame();
    EXPECT_FALSE(render->LastCaptureOk());
    EXPECT_TRUE(log.Saw("/no/such/folder/shot.png"));

    render->SetDrawEveryFrame(true);
    world->RunFrames(2);
    EXPECT_EQ(overlays, 4);
}

TEST_F(RenderSystemTest, TheOverlayDrawsOverTheWorld) {
    AddSprite("Prop", {0, 0, 0}, kRed)->sortingLayer = SortingLayer::UI;
    render->SetOverlay([](RenderDevice& d) { d.DrawRect({0, 0, 200, 200}, kGreen); });
    render->DrawFrame();
    EXPECT_EQ(device->ReadPixel(100, 199), ToPixel(kGreen));
    EXPECT_EQ(device->ReadPixel(100, 210), ToPixel(kRed));
}

TEST_F(RenderSystemTest, RemovesItselfFromTheWorld) {
    int overlays = 0;
    render->SetOverlay([&](RenderDevice&) { ++overlays; });
    render->SetDrawEveryFrame(true);
    render.reset();
    world->Frame(); // would touch a dead subsystem if it stayed listed
    EXPECT_EQ(overlays, 0);
}

} // namespace
} // namespace zv::test
