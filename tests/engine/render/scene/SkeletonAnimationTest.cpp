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

// A figure (tests/engine/render/scene/data/figure.json): a green 1x1 body, a yellow arm one unit up and
// a small red head over the body's middle, in that draw order.
SkeletonAnimation* AddFigure(World& world) {
    Object* o = world.CreateObject("Figure");
    o->SetActive(false);
    auto* s = o->AddComponent<SkeletonAnimation>();
    s->dataFile = "figure.json";
    s->animationName = "still";
    s->sortingLayer = SortingLayer::Props;
    o->SetActive(true);
    return s;
}

// Something drawn over the body can go under the head: the slots from the front slot on are a second
// pass at their own place in the sort. The skeleton still advances once a frame.
TEST_F(SkeletonAnimationTest, ItsFrontSlotsCanGoOverWhatIsDrawnOverItsBody) {
    const Color blue = Color::FromBytes(0, 0, 255);
    auto* s = AddFigure(*world);
    ASSERT_TRUE(s->IsLoaded());
    auto* between = AddSprite("Between", {0.3f, 0, 0}, blue); // covers x -0.2 .. 0.8
    between->sortingLayer = SortingLayer::Props;
    between->sortingOrder = 5;
    struct Case {
        const char* what;
        std::string front;
        Pixel middle; // where the body, the head and the blue square all cover
    };
    const Case cases[] = {
        {"one pass: all of it under the square", "", ToPixel(blue)},
        {"the head in front", "head", Pixel{255, 0, 0, 255}},
        {"a front slot the file lacks: one pass", "hat", ToPixel(blue)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        s->frontSlot = c.front;
        s->frontLayer = SortingLayer::Props;
        s->frontOrder = 10;
        render->DrawFrame();
        EXPECT_EQ(At({0, 0}), c.middle);
        EXPECT_EQ(At({0.4f, 0}), ToPixel(blue)) << "the body stays under the square";
        EXPECT_EQ(At({-0.4f, 0}), (Pixel{0, 255, 0, 255})) << "and shows beside it";
        EXPECT_EQ(At({0, 1}), (Pixel{255, 255, 0, 255})) << "the arm is drawn once, in its pass";
    }
    s->frontSlot = "head";
    world->RunFrames(30);
    EXPECT_NEAR(s->AnimationState().Current(0)->time, 0.5, 1e-4) << "advanced once a frame, not once a pass";
}

// A stand-in draws that part of the figure instead while it shows: the slots come back when it is
// hidden or gone.
TEST_F(SkeletonAnimationTest, SlotsStoodInForDrawOnlyWhileTheStandInDoesNot) {
    auto* s = AddFigure(*world);
    auto* standIn = AddSprite("Stand-in", {0.7f, -1.5f, 0}, Color::White());
    const Pixel yellow{255, 255, 0, 255};
    LogWatch log;
    s->SetStandIn({"arm", "tail"}, standIn);
    EXPECT_TRUE(log.Saw("tail")) << "a slot the figure lacks is named";
    render->DrawFrame();
    EXPECT_EQ(At({0, 1}), kSkyPixel);
    EXPECT_EQ(At({-0.4f, 0}), (Pixel{0, 255, 0, 255})) << "only the stood-in slots go";
    standIn->SetEnabled(false);
    render->DrawFrame();
    EXPECT_EQ(At({0, 1}), yellow);
    standIn->SetEnabled(true);
    standIn->GetObject()->SetActive(false);
    render->DrawFrame();
    EXPECT_EQ(At({0, 1}), yellow);
    standIn->GetObject()->SetActive(true);
    render->DrawFrame();
    EXPECT_EQ(At({0, 1}), kSkyPixel);
    world->DestroyImmediate(standIn->GetObject());
    render->DrawFrame();
    EXPECT_EQ(At({0, 1}), yellow);
}

} // namespace
} // namespace zv::test
