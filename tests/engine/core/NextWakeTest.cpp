// When a resting window's next frame is due: the world's next wake (timers, waits, what the
// per-frame components and subsystems say) and the pacer that rests once the screen is still.
#include "Probe.h"

#include "engine/core/FramePacer.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace zv;
using namespace zvtest;

namespace {

// Counts its frames and says it has nothing to do without input.
class InputOnly : public Component {
public:
    int frames = 0;
    void OnFrame() override { ++frames; }
    double NextWake(double, double) const override { return kNoWake; }
};

// Keeps a timer by adding up frame times, as many game components do; keeps the default pace.
class FrameTimeTimer : public Component {
public:
    float left = 10;
    void OnFrame() override { left -= Time::DeltaTime(); }
};

// Shows a count once a second of real time, waiting out each second.
class SecondTicker : public Component {
public:
    int ticks = 0;
    Seq Run() {
        for (;;) {
            ++ticks;
            co_await WaitUnscaled(1.0f);
        }
    }
    Seq WaitOnce(WaitAwaiter w) { co_await w; }
};

class NextWake : public ::testing::Test {
protected:
    NextWake() {
        auto c = std::make_unique<VirtualFrameClock>();
        clock = c.get();
        world = std::make_unique<World>(std::move(c));
        world->RunFrames(1);
    }
    double Now() const { return Time::UnscaledSinceStart(); }
    // Runs the next frame when the world says it is due, as the resting window does.
    void FrameAtWake() {
        double in = world->NextWake() - Now();
        ASSERT_TRUE(std::isfinite(in));
        clock->SetStep(std::max(in, 1e-4));
        world->Frame();
    }
    VirtualFrameClock* clock = nullptr;
    std::unique_ptr<World> world;
};

TEST_F(NextWake, NothingDueMeansNoWakeAndAComponentWithNothingToDoAddsNone) {
    EXPECT_EQ(world->NextWake(), Component::kNoWake) << "an empty world never needs a frame by itself";
    auto* q = world->CreateObject("q")->AddComponent<InputOnly>();
    world->RunFrames(2);
    EXPECT_GT(q->frames, 0);
    EXPECT_EQ(world->NextWake(), Component::kNoWake) << "a component that waits for input does not wake the loop";
}

TEST_F(NextWake, AComponentThatAddsUpFrameTimesGetsAFullFrameAtTheLongest) {
    auto* t = world->CreateObject("t")->AddComponent<FrameTimeTimer>();
    world->RunFrames(2);
    // A full frame: the frame cap (1/3 s) or eight physics steps of 0.02 s, whichever is shorter.
    EXPECT_NEAR(world->FullFrame(), 0.16, 1e-6);
    EXPECT_NEAR(world->NextWake() - Now(), 0.16, 1e-6);
    // Frames that long lose no time: ten seconds of them take the timer's ten seconds.
    float before = t->left;
    for (int i = 0; i < 25; ++i) FrameAtWake();
    EXPECT_NEAR(before - t->left, 25 * 0.16, 1e-3);
}

TEST_F(NextWake, WaitsAndDelayedCallsWakeWhenDueAndGameTimeOnesFollowTheTimeScale) {
    auto* k = world->CreateObject("k")->AddComponent<SecondTicker>();
    EXPECT_EQ(world->NextWake(), Now()) << "a new component's first-frame call is due at once";
    world->RunFrames(1);
    struct Case {
        const char* name;
        float timeScale;
        WaitAwaiter wait;
        double expectIn; // seconds from now; infinity: never
    } cases[] = {
        {"real seconds", 1, WaitUnscaled(0.5f), 0.5},
        {"real seconds at time scale 0", 0, WaitUnscaled(0.5f), 0.5},
        {"game seconds within a full frame", 1, Wait(0.1f), 0.1},
        {"game seconds beyond it, a full frame at a time", 1, Wait(2.0f), 0.16},
        {"game seconds at half speed", 0.5f, Wait(0.05f), 0.1},
        {"game seconds at time scale 0", 0, Wait(0.1f), Component::kNoWake},
        {"the next frame", 1, zv::NextFrame(), 0},
        {"a condition, tested every frame", 1, Until([] { return false; }), 0},
    };
    for (const Case& c : cases) {
        Time::SetTimeScale(c.timeScale);
        SeqHandle h = k->StartSequence(k->WaitOnce(c.wait));
        double in = world->NextWake() - Now();
        if (std::isinf(c.expectIn)) EXPECT_TRUE(std::isinf(in)) << c.name << ": " << in;
        else EXPECT_NEAR(in, c.expectIn, 1e-4) << c.name;
        k->StopSequence(h);
        world->RunFrames(1);
    }
    Time::SetTimeScale(1);
    EXPECT_EQ(world->NextWake(), Component::kNoWake);
    world->Invoke(k, "Nothing", 0.05f);
    EXPECT_NEAR(world->NextWake() - Now(), 0.05, 1e-4) << "a delayed call";
}

TEST_F(NextWake, AOnceASecondTickNeedsOneFrameASecondAndNoneBetween) {
    auto* k = world->CreateObject("k")->AddComponent<SecondTicker>();
    world->RunFrames(1);
    k->StartSequence(k->Run());
    ASSERT_EQ(k->ticks, 1);
    int64_t frames = Time::FrameCount();
    double start = Now();
    for (int i = 0; i < 5; ++i) FrameAtWake();
    EXPECT_EQ(k->ticks, 6) << "every frame the world asked for was a tick";
    EXPECT_EQ(Time::FrameCount() - frames, 5);
    EXPECT_NEAR(Now() - start, 5.0, 1e-3);
}

// Busy, frames come at the frame rate; still, the loop rests until the wake, and a rest ends with
// a catch-up frame a period before it (or at the event that comes first).
TEST(FramePacer, PacesWhileBusyAndRestsUntilTheWakeOnceStill) {
    FramePacer p(60, 2);
    const double period = 1.0 / 60, never = FramePacer::kForever, none = -1;
    EXPECT_DOUBLE_EQ(p.NextFrameIn(5), period) << "the first frames come at the frame rate";
    struct Step {
        bool busy;
        double wakeIn;
        double expect;
        double catchUp;
    } steps[] = {
        {true, 5, period, none},           // a frame that changed the screen
        {false, 5, period, none},          // one still frame: not yet at rest
        {false, 5, 5, 5 - period},         // two: rest until the wake, caught up just before it
        {false, never, never, never},      // nothing due: until an event, caught up then
        {false, 0, period, none},          // something due at once: the frame rate
        {false, 0.001, period, none},      // never sooner than the frame rate
        {false, 1.5 * period, 1.5 * period, none}, // too short a rest to catch up
        {true, 5, period, none},           // input or a change: busy again
        {false, 5, period, none},
    };
    int n = 0;
    for (const Step& s : steps) {
        p.FrameDone(s.busy);
        EXPECT_DOUBLE_EQ(p.NextFrameIn(s.wakeIn), s.expect) << "step " << n;
        EXPECT_DOUBLE_EQ(p.CatchUpIn(p.NextFrameIn(s.wakeIn)).value_or(none), s.catchUp) << "step " << n;
        ++n;
    }
}

} // namespace
