/*
 * Checks when coroutine sequences, delayed calls by name and data-wired events run, pause, stop
 * and end. The tests build a world, put a small component on an object, start work on it and then
 * step the world by frames, so expected values are counts of frames or lists of logged steps. The
 * components here only record progress; the scheduling under test is all in the world and its
 * objects. Time scale, the log hooks and the journal are shared state, so tests set or clear them
 * just before the part they measure.
 */
#include "Probe.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

using namespace zv;
using namespace zvtest;

namespace {

// Runs one sequence and records the frame in which it got past its wait.
class Waiter : public Component {
public:
    // Stays -1 until the wait ends, which no real frame number can equal.
    int resumedAtFrame = -1;
    bool finished = false;
    int stepsSeen = 0;
    void OnPhysicsStep() override { ++stepsSeen; }
    // The awaiter is taken by value because a coroutine keeps its own copy of such a parameter in
    // its frame. A reference would have to stay valid across every suspension.
    Seq Run(WaitAwaiter w) {
        co_await w;
        resumedAtFrame = int(Time::FrameCount());
        finished = true;
    }
};

enum class Kind { Seconds, Unscaled, Frame, Step, Condition };

// One row of the table below: a kind of wait, the time scale it runs under and the outcome.
// Seconds and physics steps follow the time scale; unscaled time, frames and conditions do not.
struct WaitCase {
    const char* name;
    Kind kind;
    float timeScale;
    bool expectResumed; // within 60 frames
    // Counted from frame 1, where the wait begins. Half a second is 30 frames of 1/60 s, so the
    // timed waits resume in frame 1 + 30 = 31, and a wait for the next frame resumes in frame 2.
    int expectFrame;    // -1: don't care
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in place of its raw
// bytes.
void PrintTo(const WaitCase& c, std::ostream* os) { *os << c.name; }

class Waits : public ::testing::TestWithParam<WaitCase>, public WorldFixture {};

TEST_P(Waits, AdvanceOrFreezeWithTheTimeScale) {
    const auto& c = GetParam();
    // Moves the world into frame 1 before anything waits; the expected frames in the table depend
    // on this start.
    world->RunFrames(1);
    Time::SetTimeScale(c.timeScale);
    auto* w = world->CreateObject("w")->AddComponent<Waiter>();
    // The condition below captures this by reference, so it must outlive all the frames run in
    // this test.
    bool flag = false;
    WaitAwaiter awaiter = c.kind == Kind::Seconds    ? Wait(0.5f)
                          : c.kind == Kind::Unscaled ? WaitUnscaled(0.5f)
                          : c.kind == Kind::Frame    ? NextFrame()
                          : c.kind == Kind::Step     ? NextPhysicsStep()
                                                     : Until([&] { return flag; });
    // Runs the sequence up to its wait within this call, which is why the next line can already
    // check that it has not gone further.
    w->StartSequence(w->Run(awaiter));
    EXPECT_FALSE(w->finished) << "nothing resumes in the frame the wait began";
    // Iteration 0 runs frame 2 and iteration 59 runs frame 61. That leaves the 31-frame cases
    // plenty of room, while a frozen wait uses up all 60 iterations and is then reported as not
    // resumed.
    for (int i = 0; i < 60 && !w->finished; ++i) {
        // Set just before iteration 10 runs frame 12, so the condition is seen in that same frame;
        // this is the 12 in the table.
        if (i == 10) flag = true;
        world->Frame();
    }
    EXPECT_EQ(w->finished, c.expectResumed);
    if (c.expectFrame >= 0) {
        EXPECT_EQ(w->resumedAtFrame, c.expectFrame);
    }
}

// Frames are 1/60 s; the wait starts during frame 1.
INSTANTIATE_TEST_SUITE_P(Core, Waits,
                         ::testing::Values(WaitCase{"SecondsAtScale1", Kind::Seconds, 1, true, 31},
                                           WaitCase{"SecondsFrozen", Kind::Seconds, 0, false, -1},
                                           WaitCase{"UnscaledAtScale0", Kind::Unscaled, 0, true, 31},
                                           WaitCase{"FrameAtScale0", Kind::Frame, 0, true, 2},
                                           WaitCase{"StepAtScale1", Kind::Step, 1, true, 2},
                                           WaitCase{"StepFrozen", Kind::Step, 0, false, -1},
                                           WaitCase{"ConditionAtScale0", Kind::Condition, 0, true, 12}),
                         [](const auto& info) { return std::string(info.param.name); });

// A sequence with a few steps, to check what stops it.
class Stepper : public Component {
public:
    int count = 0;
    // Has no end of its own, so only a stop from outside ends it. The count is one for the start
    // plus one for each frame in which it was resumed.
    Seq Loop() {
        for (;;) {
            ++count;
            co_await NextFrame();
        }
    }
    // Stops its own component's sequences from within a running step. The stop must not tear down
    // the coroutine while its code is still executing; it takes effect at the next wait.
    Seq SelfStopping() {
        ++count;
        StopAllSequences();
        ++count; // the current step still finishes
        co_await NextFrame();
        ++count; // never
    }
};

// Follows one counter through both ways of switching off: 1 at the start, 4 after three frames, 6
// after two more with the component disabled, then still 6 once the object itself has been
// inactive.
TEST(Core, DeactivationStopsSequencesForGoodButComponentDisableDoesNot) {
    WorldFixture f;
    Object* o = f.world->CreateObject("o");
    auto* s = o->AddComponent<Stepper>();
    s->StartSequence(s->Loop());
    EXPECT_EQ(s->count, 1) << "runs at once up to its first wait";
    f.world->RunFrames(3);
    EXPECT_EQ(s->count, 4);
    s->SetEnabled(false);
    f.world->RunFrames(2);
    EXPECT_EQ(s->count, 6) << "disabling a component leaves its sequences running";
    // Enabled again first, so that the object's deactivation is the only thing left that could
    // stop the loop.
    s->SetEnabled(true);
    o->SetActive(false);
    f.world->RunFrames(2);
    o->SetActive(true);
    // A loop that had merely been paused would reach 8 here.
    f.world->RunFrames(2);
    EXPECT_EQ(s->count, 6) << "deactivation stops them and reactivation does not resume them";
    EXPECT_EQ(s->RunningSequences(), 0);
}

TEST(Core, StartingOnAnInactiveObjectIsRefused) {
    WorldFixture f;
    Object* o = f.world->CreateObject("o");
    auto* s = o->AddComponent<Stepper>();
    o->SetActive(false);
    // Calling Loop() only creates the sequence. Its body has not run, so a refused start leaves
    // the count at 0 and not at 1.
    EXPECT_FALSE(s->StartSequence(s->Loop()));
    EXPECT_EQ(s->count, 0);
}

TEST(Core, StopAllFromInsideFinishesTheCurrentStep) {
    WorldFixture f;
    auto* s = f.world->CreateObject("o")->AddComponent<Stepper>();
    s->StartSequence(s->SelfStopping());
    f.world->RunFrames(3);
    // Both increments before the wait happened; a third would mean the sequence was resumed after
    // its own stop.
    EXPECT_EQ(s->count, 2);
}

// Two copies of the same loop on one component share a counter, so the handle is the only way to
// tell them apart. With neither stopped the count would be 6, with both stopped 2.
TEST(Core, StopByHandleStopsOnlyThatOne) {
    WorldFixture f;
    auto* s = f.world->CreateObject("o")->AddComponent<Stepper>();
    SeqHandle a = s->StartSequence(s->Loop());
    s->StartSequence(s->Loop());
    s->StopSequence(a);
    f.world->RunFrames(2);
    EXPECT_EQ(s->count, 4); // 2 at start, then only the second runs
    EXPECT_EQ(s->RunningSequences(), 1);
}

// Logs each stage of a sequence that waits on another one twice, so the log shows both the order
// and how far the nesting got.
class Nester : public Component {
public:
    std::vector<std::string> log;
    Seq Inner() {
        log.push_back("inner-start");
        co_await Wait(0.1f);
        log.push_back("inner-end");
    }
    Seq Outer() {
        log.push_back("outer-start");
        // The inner sequence starts within the same step, with no frame in between, and the outer
        // one goes on only after the inner has ended.
        co_await Inner();
        log.push_back("outer-after");
        co_await Inner();
        log.push_back("outer-end");
    }
};

TEST(Core, ASequenceAwaitsAnotherInPlace) {
    WorldFixture f;
    auto* n = f.world->CreateObject("o")->AddComponent<Nester>();
    n->StartSequence(n->Outer());
    EXPECT_EQ(n->log, (std::vector<std::string>{"outer-start", "inner-start"}));
    // The two inner waits take about 0.2 s together, so one second is ample for the whole chain.
    f.world->RunFor(1.0);
    EXPECT_EQ(n->log, (std::vector<std::string>{"outer-start", "inner-start", "inner-end", "outer-after",
                                                "inner-start", "inner-end", "outer-end"}));
    // Finished sequences, nested ones included, must be released and not just left idle.
    EXPECT_EQ(f.world->LiveSequenceCount(), 0u);
}

TEST(Core, DeactivatingDuringANestedWaitStopsTheWholeSequence) {
    WorldFixture f;
    Object* o = f.world->CreateObject("o");
    auto* n = o->AddComponent<Nester>();
    n->StartSequence(n->Outer());
    // Off and on again with no frame between them: the stop happens at the deactivation itself and
    // does not wait for an update.
    o->SetActive(false);
    o->SetActive(true);
    f.world->RunFor(1.0);
    // Just the two start lines. If only the outer or only the inner part had been stopped, more
    // lines could follow within the second.
    EXPECT_EQ(n->log.size(), 2u);
}

// ---- delayed calls by name ----

TEST(Core, DelayedCallsRunOnGameTimeSurviveDeactivationAndDieWithTheObject) {
    WorldFixture f;
    Object* o = f.world->CreateObject("o");
    auto* q = o->AddComponent<Quiet>();
    f.world->RunFrames(1);
    // The method is given as a string and looked up by name. The call comes due after 0.5 s of
    // game time.
    q->Invoke("Bump", 0.5f);
    o->SetActive(false); // survives deactivation
    q->StopAllSequences(); // and stop-all
    // 0.4 s is short of the 0.5 s delay, so the call is still pending when time is frozen.
    f.world->RunFor(0.4);
    EXPECT_EQ(q->value, 0);
    Time::SetTimeScale(0);
    f.world->RunFor(2.0);
    EXPECT_EQ(q->value, 0) << "frozen with game time";
    Time::SetTimeScale(1);
    // 0.4 s before the freeze plus 0.2 s now passes the 0.5 s mark; the frozen two seconds add
    // nothing.
    f.world->RunFor(0.2);
    EXPECT_EQ(q->value, 1);

    q->Invoke("Bump", 0.1f);
    q->Invoke("Bump", 0.1f);
    // Cancelling by name removes every pending call of that name, here both.
    q->CancelInvoke("Bump");
    f.world->RunFor(0.3);
    EXPECT_EQ(q->value, 1) << "cancelled";

    q->Invoke("Bump", 0.1f);
    // Taken while the component is alive, because the plain pointer must not be used once the
    // object has been destroyed.
    Ref<Quiet> rq(q);
    f.world->Destroy(o);
    f.world->RunFor(0.3); // the call dies with the component: nothing runs on freed memory
    EXPECT_FALSE(rq);
    EXPECT_FALSE(f.world->IsInvoking(rq.Raw(), ""));
}

TEST(Core, DelayOfZeroRunsNextFrameAndUnknownMethodIsLogged) {
    WorldFixture f;
    auto* q = f.world->CreateObject("o")->AddComponent<Quiet>();
    q->Invoke("Bump", 0);
    EXPECT_EQ(q->value, 0);
    f.world->Frame();
    EXPECT_EQ(q->value, 1);
    std::vector<std::string> warnings;
    // The hook writes into a local vector by reference, so it has to be removed before that vector
    // goes out of scope.
    int hook = Log::AddHook([&](LogLevel l, std::string_view m) {
        if (l != LogLevel::Info) warnings.emplace_back(m);
    });
    q->Invoke("NoSuchMethod", 0);
    // The hook stays in place over both the Invoke and this frame, so the warning may come from
    // either one.
    f.world->Frame();
    Log::RemoveHook(hook);
    // Must be an ASSERT: the next line indexes the vector, which is undefined when it is empty.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("NoSuchMethod"), std::string::npos);
}

// ---- events wired in data ----

TEST(Core, EventsCallInOrderAndSkipADestroyedTarget) {
    WorldFixture f;
    Object* a = f.world->CreateObject("a");
    Object* b = f.world->CreateObject("b");
    auto* pa = a->AddComponent<Probe>();
    auto* pb = b->AddComponent<Probe>();
    pa->label = "a";
    pb->label = "b";
    Event e;
    // The last member is the argument handed to the method: 2 here gives the journal line
    // "a:hit2", while {} passes none.
    e.AddEntry({Ref<Object>(a), "Probe", "HitWith", 2});
    e.AddEntry({Ref<Object>(b), "Probe", "Hit", {}});
    e.AddEntry({Ref<Object>(a), "", "Hit", {}});
    int code = 0;
    // Reads the counter at the moment it is called. The 3 matches 2 from HitWith plus 1 from the
    // later Hit on the same probe, so it shows that both had run.
    e.AddListener([&] { code = pa->hits; });
    Journal().clear();
    e.Invoke();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"a:hit2", "b:hit", "a:hit"}));
    EXPECT_EQ(code, 3) << "code listeners run after the wired entries";

    // The event keeps its three entries; the middle one now points to an object that is gone.
    f.world->Destroy(b);
    f.world->Frame();
    Journal().clear();
    std::vector<std::string> warnings;
    int hook = Log::AddHook([&](LogLevel l, std::string_view m) {
        if (l == LogLevel::Warning) warnings.emplace_back(m);
    });
    e.Invoke();
    Log::RemoveHook(hook);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"a:hit2", "a:hit"}));
    // One warning for the one skipped entry, and the entry after it still ran.
    EXPECT_EQ(warnings.size(), 1u);
}

} // namespace
