// The skeleton component: bones under the object's transform, its clock, skins and drawing.
#include "SceneKit.h"

namespace zv::test {
namespace {

using SkeletonAnimationTest = SceneTest;

SkeletonAnimation* AddStick(World& world, Vec3 at, TimeMode mode = TimeMode::Scaled) {
    Object* o = world.CreateObject("Hero");
    o->SetActive(false); // fields first, the way a scene file sets them
    o->SetPosition(at);
    auto* s = o->AddComponent<SkeletonAnimation>();
    s->dataFile = "stick.json";
    s->animationName = "swing";
    s->loop = false;
    s->timeMode = mode;
    o->SetActive(true);
    return s;
}

void ExpectAt(Vec3 got, Vec2 want) {
    EXPECT_NEAR(got.x, want.x, 1e-4f);
    EXPECT_NEAR(got.y, want.y, 1e-4f);
}

TEST_F(SkeletonAnimationTest, BonesFollowTheAnimationAndTheObject) {
    auto* s = AddStick(*world, {-0.5f, 0.5f, 0});
    ASSERT_TRUE(s->IsLoaded());
    EXPECT_EQ(s->AnimationState().CurrentName(0), "swing");
    ExpectAt(s->BoneWorldPosition("tip"), {0.5f, 0.5f}); // posed before the first frame

    world->RunFrames(30); // half the swing: 45 degrees
    float r = std::sqrt(0.5f);
    ExpectAt(s->BoneWorldPosition("tip"), {-0.5f + r, 0.5f + r});

    // Moved since the last frame: the bone reads where the object is now.
    s->GetObject()->SetPosition({0, 0, 0});
    ExpectAt(s->BoneWorldPosition("tip"), {r, r});
    s->GetObject()->SetLocalScale({-1, 1, 1});
    ExpectAt(s->BoneWorldPosition("tip"), {-r, r});

    world->RunFrames(60); // finished, holding the last pose, still current
    s->GetObject()->SetLocalScale({1, 1, 1});
    ExpectAt(s->BoneWorldPosition("tip"), {0, 1});
    EXPECT_EQ(s->AnimationState().CurrentName(0), "swing");
}

TEST_F(SkeletonAnimationTest, ItsClockIsGameTimeUnlessUnscaled) {
    for (TimeMode mode : {TimeMode::Scaled, TimeMode::Unscaled}) {
        SCOPED_TRACE(EnumName(mode));
        auto* s = AddStick(*world, {0, 0, 0}, mode);
        Time::SetTimeScale(0);
        world->RunFrames(30);
        Time::SetTimeScale(1);
        double t = s->AnimationState().Current(0)->time;
        if (mode == TimeMode::Scaled) EXPECT_EQ(t, 0);
        else EXPECT_NEAR(t, 0.5, 1e-4);
        world->DestroyImmediate(s->GetObject());
    }
}

TEST_F(SkeletonAnimationTest, DrawsItsSlotsAndSwapsSkins) {
    auto* s = AddStick(*world, {-0.5f, 0.5f, 0});
    s->color = Color::FromBytes(0, 255, 0);
    render->DrawFrame();
    EXPECT_EQ(At({0.5f, 0.5f}), (Pixel{0, 255, 0, 255})); // the white body, tinted
    EXPECT_EQ(At({0, 0.5f}), kSkyPixel);

    LogWatch log;
    s->SetSkin("nobody");
    EXPECT_TRUE(log.Saw("nobody"));
    s->color = Color::White();
    s->SetSkin("red");
    render->DrawFrame();
    EXPECT_EQ(At({0.4f, 0.5f}), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(At({0.6f, 0.5f}), (Pixel{0, 0, 255, 255}));
    EXPECT_EQ(s->skin, "red");

    s->GetObject()->SetLocalScale({1, 1, 0});
    render->DrawFrame();
    EXPECT_EQ(device->DrawCalls(), 0);
}

TEST_F(SkeletonAnimationTest, ABadFileLeavesAnEmptySkeleton) {
    LogWatch log;
    Object* o = world->CreateObject("Ghost");
    o->SetActive(false);
    auto* s = o->AddComponent<SkeletonAnimation>();
    s->dataFile = "nothing-here.json";
    s->animationName = "swing";
    o->SetActive(true);
    EXPECT_FALSE(s->IsLoaded());
    EXPECT_TRUE(log.Saw("nothing-here.json"));
    world->RunFrames(2);
    render->DrawFrame();
    EXPECT_EQ(device->DrawCalls(), 0);
    EXPECT_EQ(s->AnimationState().CurrentName(0), "");
    ExpectAt(s->BoneWorldPosition("tip"), {0, 0});
}

} // namespace
} // namespace zv::test
