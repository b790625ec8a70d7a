// Screen and world points, the main camera, and where the aspect comes from.
#include "SceneKit.h"

namespace zv::test {
namespace {

class CameraTest : public SceneTest {
protected:
    void SetUp() override { Camera::SetScreenSize({1080, 1920}); }
};

TEST_F(CameraTest, ScreenToWorldRoundTripsAndKeepsTheCameraDepth) {
    struct Case {
        const char* what;
        Vec3 cameraAt;
        float rotation, size, aspect;
        Vec3 screen;
        Vec3 world; // expected ScreenToWorldPoint(screen)
    };
    const Case cases[] = {
        // The pixel centre of the screen is the camera's x and y; depth 0 stays on the camera's z.
        {"centre, depth 0", {0, 0, -10}, 0, 5, 0, {540, 960, 0}, {0, 0, -10}},
        {"centre, depth 10 reaches the play plane", {0, 0, -10}, 0, 5, 0, {540, 960, 10}, {0, 0, 0}},
        {"top left corner", {0, 0, -10}, 0, 5, 0, {0, 0, 0}, {-2.8125f, 5, -10}},
        {"bottom right, moved camera", {3, -2, -10}, 0, 9.6f, 0, {1080, 1920, 0}, {8.4f, -11.6f, -10}},
        {"a wide aspect set by hand", {0, 0, -10}, 0, 5, 1.0f, {1080, 960, 0}, {5, 0, -10}},
        {"a camera turned a quarter", {1, 1, -10}, 90, 5, 0, {1080, 960, 0}, {1, 3.8125f, -10}},
    };
    Object* o = camera->GetObject();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        o->SetPosition(c.cameraAt);
        o->SetRotation(c.rotation);
        camera->size = c.size;
        camera->aspect = c.aspect;
        Vec3 w = camera->ScreenToWorldPoint(c.screen);
        EXPECT_NEAR(w.x, c.world.x, 1e-4f);
        EXPECT_NEAR(w.y, c.world.y, 1e-4f);
        EXPECT_NEAR(w.z, c.world.z, 1e-5f);
        Vec3 back = camera->WorldToScreenPoint(w);
        EXPECT_NEAR(back.x, c.screen.x, 1e-2f);
        EXPECT_NEAR(back.y, c.screen.y, 1e-2f);
        EXPECT_NEAR(back.z, c.screen.z, 1e-5f);
    }
}

TEST_F(CameraTest, TheHandsEasingSeesTheCameraDistance) {
    // A finger point at depth 0 lies 10 units in front of a hand on the play plane, which is what
    // slows the hand as it nears the finger.
    Vec3 finger = Camera::Main()->ScreenToWorldPoint({700, 500, 0});
    Vec3 hand{finger.x + 0.5f, finger.y, 0};
    Vec3 v = (finger - hand).Normalized();
    EXPECT_NEAR(v.z, -10 / std::sqrt(100.25f), 1e-5f);
    EXPECT_NEAR(v.x, -0.5f / std::sqrt(100.25f), 1e-5f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledMainCamera) {
    Camera* second = AddCamera("Second", {0, 0, -10}, 3);
    second->isMain = true;
    EXPECT_EQ(Camera::Main(), camera);
    camera->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), second);
    second->GetObject()->SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    camera->SetEnabled(true);
    EXPECT_EQ(Camera::Main(), camera);
}

TEST_F(CameraTest, AspectFollowsTheScreenTheImageOrTheOverride) {
    EXPECT_FLOAT_EQ(camera->Aspect(), 1080.0f / 1920.0f);
    camera->targetSize = {300, 200};
    EXPECT_FLOAT_EQ(camera->Aspect(), 1.5f);
    EXPECT_EQ(camera->WorldToScreenPoint({0, 0, 0}).xy(), (Vec2{150, 100}));
    camera->SetAspect(0.5f);
    EXPECT_FLOAT_EQ(camera->Aspect(), 0.5f);
    camera->ResetAspect();
    EXPECT_FLOAT_EQ(camera->Aspect(), 1.5f);
}

TEST_F(CameraTest, AZeroSizeCameraGivesNoNaN) {
    camera->size = 0;
    EXPECT_FALSE(camera->CanDraw());
    Vec3 w = camera->ScreenToWorldPoint({10, 10, 10});
    EXPECT_TRUE(std::isfinite(w.x) && std::isfinite(w.y));
    EXPECT_EQ(w, (Vec3{0, 0, 0}));
    Vec3 s = camera->WorldToScreenPoint({1, 1, 0});
    EXPECT_TRUE(std::isfinite(s.x) && std::isfinite(s.y));
}

} // namespace
} // namespace zv::test
