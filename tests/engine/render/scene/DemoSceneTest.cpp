// The demo scene, captured the way `zavuz --headless --scene demo --capture` does it. The
// picture stays in the build folder as scene_demo.png for a person to look at.
#include "SceneKit.h"
#include "engine/physics/RegisterPhysicsTypes.h"
#include "engine/ui/UiTypes.h"

#include <filesystem>

namespace zv::test {
namespace {

TEST(DemoScene, ACaptureShowsEveryKindOfRendererInItsPlace) {
    RegisterPhysicsTypes(); // the demo also holds bodies, labels and a button
    RegisterUiTypes();
    RegisterRenderTypes();
    RegisterAnimTypes();
    Assets::SetRoot(std::string(ZAVUZ_SOURCE_DIR) + "/assets");
    auto device = RenderDevice::CreateHeadless(1080, 1920);
    ASSERT_TRUE(device);
    auto world = std::make_unique<World>(std::make_unique<VirtualFrameClock>());
    auto render = std::make_unique<RenderSystem>(*world, *device);
    ASSERT_TRUE(world->Scenes().LoadByName("demo"));
    world->RunFor(2);

    std::string file = (std::filesystem::path(ZAVUZ_BINARY_DIR) / "scene_demo.png").string();
    render->RequestCapture(file);
    world->Frame();
    EXPECT_TRUE(render->LastCaptureOk());

    Camera* cam = Camera::Main();
    ASSERT_NE(cam, nullptr);
    auto at = [&](Vec2 w) {
        Vec3 p = cam->WorldToScreenPoint({w.x, w.y, 0});
        return device->ReadPixel(int(p.x), int(p.y));
    };
    EXPECT_EQ(at({-4.5f, 6}), (Pixel{135, 190, 230, 255}));  // sky
    EXPECT_EQ(at({3.2f, 7.4f}), (Pixel{255, 210, 63, 255})); // the sun's middle
    EXPECT_EQ(at({0, -8.1f}), (Pixel{93, 161, 48, 255}));    // the sliced ground's middle
    EXPECT_EQ(at({-5.04f, -8.1f}), (Pixel{62, 122, 30, 255})); // its border, kept unstretched
    EXPECT_EQ(at({-3.0f, -6.2f}), (Pixel{198, 134, 66, 255})); // the crate's face
    // The crate on top (order 1): its dark rim over the first crate's face.
    EXPECT_EQ(at({-2.08f, -5.19f}), (Pixel{122, 74, 34, 255}));
    EXPECT_EQ(at({2.4f, 1.2f}), (Pixel{247, 168, 196, 255}));  // the cake
    EXPECT_EQ(at({2.4f, 0.71f}), (Pixel{255, 225, 77, 255}));  // its outline under the plate
    EXPECT_EQ(at({2.4f, 0.62f}), (Pixel{135, 190, 230, 255})); // and no further
    EXPECT_EQ(at({0.9f, 0.9f}), (Pixel{242, 194, 155, 255}));   // the hand over the arm's end
    Pixel armRoot = at({-4.2f, -6.55f});
    EXPECT_NEAR(armRoot.r, 46, 4);
    EXPECT_NEAR(armRoot.g, 16, 4);
    auto* fireworks = world->FindObject("Fireworks")->GetComponent<ParticleSystem>();
    ASSERT_NE(fireworks, nullptr);
    EXPECT_EQ(fireworks->ParticleCount(), 60); // 2 s into a 3 s burst
    render.reset();
    world.reset();
}

} // namespace
} // namespace zv::test
