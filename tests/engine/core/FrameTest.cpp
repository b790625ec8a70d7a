#include "Probe.h"

#include "engine/core/Input.h"

#include <gtest/gtest.h>

using namespace zv;
using namespace zvtest;

namespace {

// Records what a physics step sees.
class StepSpy : public Component {
public:
    std::vector<float> stepDt;
    std::vector<TouchPhase> phases;
    int frames = 0;
    void OnPhysicsStep() override {
        stepDt.push_back(Time::DeltaTime());
        if (Input::TouchCount() > 0) phases.push_back(Input::GetTouch(0).phase);
    }
    void OnFrame() override { ++frames; }
};

struct InterleaveCase {
    const char* name;
    double frameDt;
    int frames;
    int expectSteps;
};
void PrintTo(const InterleaveCase& c, std::ostream* os) { *os << c.name; }

class Interleave : public ::testing::TestWithParam<InterleaveCase>, public WorldFixture {};

TEST_P(Interleave, StepsFollowGameTimeAndReadTheStepTime) {
    auto& c = GetParam();
    world->SetFrameClock(std::make_unique<VirtualFrameClock>(c.frameDt));
    auto* spy = world->CreateObject("s")->AddComponent<StepSpy>();
    world->RunFrames(1); // first-frame call
    spy->stepDt.clear();
    spy->frames = 0;
    world->RunFrames(c.frames);
    EXPECT_EQ(int(spy->stepDt.size()), c.expectSteps);
    for (float dt : spy->stepDt) EXPECT_FLOAT_EQ(dt, 0.02f) << "frame time inside a step is the step time";
    EXPECT_EQ(spy->frames, c.frames);
}

INSTANTIATE_TEST_SUITE_P(Core, Interleave,
                         ::testing::Values(InterleaveCase{"NoStepInShortFrames", 0.005, 2, 0},
                                           InterleaveCase{"OneStepPerFrame", 0.02, 5, 5},
                                           InterleaveCase{"TwoStepsPerFrame", 0.04, 5, 10},
                                           InterleaveCase{"CappedLongFrame", 1.0, 1, 8}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Core, TimeScaleZeroRunsNoStepsButFramesGoOn) {
    WorldFixture f;
    auto* spy = f.world->CreateObject("s")->AddComponent<StepSpy>();
    f.world->RunFrames(1);
    spy->frames = 0;
    Time::SetTimeScale(0);
    f.world->RunFrames(30);
    EXPECT_TRUE(spy->stepDt.empty());
    EXPECT_EQ(spy->frames, 30);
    EXPECT_EQ(Time::DeltaTime(), 0.0f);
    EXPECT_GT(Time::UnscaledDeltaTime(), 0.0f);
}

TEST(Core, ABeganInAFrameWithoutAStepIsKeptForTheNextStep) {
    WorldFixture f;
    // 1/100 s frames: every other frame has no physics step.
    f.world->SetFrameClock(std::make_unique<VirtualFrameClock>(0.01));
    auto* spy = f.world->CreateObject("s")->AddComponent<StepSpy>();
    f.world->RunFrames(2); // first-frame call, then a frame with one step: the accumulator is now even
    spy->phases.clear();
    Input::PushPointer(0, PointerEvent::Down, {100, 100});
    f.world->Frame(); // Began, no step this frame
    EXPECT_TRUE(spy->phases.empty());
    f.world->Frame(); // the frame snapshot says Stationary; the step must still see Began
    ASSERT_EQ(spy->phases.size(), 1u);
    EXPECT_EQ(spy->phases[0], TouchPhase::Began);
    f.world->Frame();
    Input::PushPointer(0, PointerEvent::Move, {120, 100});
    f.world->Frame();
    ASSERT_EQ(spy->phases.size(), 2u);
    EXPECT_EQ(spy->phases[1], TouchPhase::Moved);
    Input::PushPointer(0, PointerEvent::Up, {120, 100});
    f.world->Frame(); // Ended, no step
    f.world->Frame(); // no touch any more in the frame, but the step sees the Ended... as the touch is gone:
    // with no touch left the step sees no touch at all, which the hand treats as "no touch is down".
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST(Core, MouseIsTheFirstTouchAndADownUpInOneFrameStillBegins) {
    WorldFixture f;
    Input::PushPointer(0, PointerEvent::Down, {10, 20});
    Input::PushPointer(0, PointerEvent::Up, {10, 20});
    f.world->Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::MousePosition(), (Vec2{10, 20}));
    f.world->Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    f.world->Frame();
    EXPECT_EQ(Input::TouchCount(), 0);
}

} // namespace
