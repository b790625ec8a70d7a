#include <gtest/gtest.h>

#include "engine/anim/AnimationState.h"
#include "engine/anim/Skeleton.h"
#include "tests/engine/anim/AnimTestUtil.h"

namespace zv {
namespace {

using test::LogCapture;

// A script of calls on the state, then what track 0 must show. "idle" lasts 1 s, "home" 1.5 s.
struct Op {
    enum Kind { Set, Add, Tick, Clear, Scale } kind;
    const char* name = "";
    bool loop = false;
    float value = 0; // delay for Add, dt for Tick, factor for Scale
    int track = 0;
};
Op SetA(const char* name, bool loop, int track = 0) {
    return {Op::Set, name, loop, 0, track};
}
Op AddA(const char* name, bool loop, float delay) {
    return {Op::Add, name, loop, delay};
}
Op Tick(float dt) {
    return {Op::Tick, "", false, dt};
}
Op ClearA() {
    return {Op::Clear};
}
Op ScaleT(float s) {
    return {Op::Scale, "", false, s};
}

struct QueueCase {
    const char* label;
    std::vector<Op> ops;
    const char* current; // "" for an empty track
    double time;         // seconds into the current entry
    size_t queued;
    size_t warnings = 0;
};

TEST(AnimationState, QueueRules) {
    const QueueCase cases[] = {
        // delay <= 0 after a looping entry: the end of the loop in progress.
        {"after a loop, waits for the loop's end",
         {SetA("idle", true), Tick(0.3f), AddA("home", false, 0), Tick(0.6f)},
         "idle",
         0.9,
         1},
        {"after a loop, starts at the loop's end",
         {SetA("idle", true), Tick(0.3f), AddA("home", false, 0), Tick(0.8f)},
         "home",
         0.1,
         0},
        {"queued in a later loop, waits for that loop's end",
         {SetA("idle", true), Tick(2.3f), AddA("home", false, -1), Tick(0.6f)},
         "idle",
         2.9,
         1},
        {"queued in a later loop, starts at that loop's end",
         {SetA("idle", true), Tick(2.3f), AddA("home", false, -1), Tick(0.8f)},
         "home",
         0.1,
         0},
        // delay <= 0 after a non-looping entry: its end.
        {"after a one-shot, waits for its end",
         {SetA("home", false), Tick(1), AddA("idle", true, 0), Tick(0.4f)},
         "home",
         1.4,
         1},
        {"after a one-shot, starts at its end",
         {SetA("home", false), Tick(1), AddA("idle", true, 0), Tick(0.7f)},
         "idle",
         0.2,
         0},
        {"after a finished one-shot, starts at once",
         {SetA("home", false), Tick(3), AddA("idle", true, 0), Tick(0.25f)},
         "idle",
         0.25,
         0},
        // delay > 0: counted from when the entry before started.
        {"positive delay, not yet",
         {SetA("idle", true), Tick(0.5f), AddA("home", false, 2), Tick(1.4f)},
         "idle",
         1.9,
         1},
        {"positive delay, reached",
         {SetA("idle", true), Tick(0.5f), AddA("home", false, 2), Tick(1.6f)},
         "home",
         0.1,
         0},
        {"positive delay already past, starts on the next update",
         {SetA("idle", true), Tick(3), AddA("home", false, 2), Tick(0.1f)},
         "home",
         0.1,
         0},
        // Frames that jump past one or more starts carry the rest over.
        {"jump past two starts",
         {SetA("home", false), AddA("idle", true, 0), AddA("home", false, 2), Tick(4)},
         "home",
         0.5,
         0},
        {"behind a queued loop, delay 0 waits one loop",
         {SetA("home", false), AddA("idle", true, 0), AddA("home", false, 0), Tick(2.7f)},
         "home",
         0.2,
         0},
        {"many small frames land on the same moment",
         {SetA("idle", true), AddA("home", false, 0), Tick(0.25f), Tick(0.25f), Tick(0.25f), Tick(0.25f),
          Tick(0.25f)},
         "home",
         0.25,
         0},
        // Set replaces and clears the queue; a finished one-shot stays current.
        {"set replaces and clears the queue",
         {SetA("idle", true), AddA("home", false, 0), Tick(0.5f), SetA("home", false), Tick(2)},
         "home",
         2.0,
         0},
        {"a finished one-shot stays current", {SetA("home", false), Tick(10)}, "home", 10.0, 0},
        // Empty tracks.
        {"nothing set", {Tick(1)}, "", 0, 0},
        {"add on an empty track starts at once", {AddA("idle", true, 0)}, "idle", 0, 0},
        {"add with a delay on an empty track waits", {AddA("home", false, 0.5f), Tick(0.3f)}, "", 0, 1},
        {"add with a delay on an empty track starts after it",
         {AddA("home", false, 0.5f), Tick(0.3f), Tick(0.4f)},
         "home",
         0.2,
         0},
        {"clear empties the track", {SetA("idle", true), AddA("home", false, 0), ClearA()}, "", 0, 0},
        // Refusals change nothing.
        {"unknown set",
         {SetA("idle", true), Tick(0.2f), AddA("home", false, 0), SetA("nope", true)},
         "idle",
         0.2,
         1,
         1},
        {"unknown add", {SetA("idle", true), AddA("nope", false, 0), Tick(1.5f)}, "idle", 1.5, 0, 1},
        {"track out of range",
         {SetA("idle", true, AnimationState::kMaxTracks), SetA("idle", true, -1)},
         "",
         0,
         0,
         2},
        // Time.
        {"negative frame time does not rewind", {SetA("idle", true), Tick(0.4f), Tick(-1)}, "idle", 0.4, 0},
        {"time scale", {ScaleT(0.5f), SetA("idle", true), Tick(0.4f)}, "idle", 0.2, 0},
    };
    auto data = test::LoadArm();
    ASSERT_TRUE(data);
    for (const QueueCase& c : cases) {
        SCOPED_TRACE(c.label);
        LogCapture log;
        AnimationState state(data);
        for (const Op& op : c.ops) {
            switch (op.kind) {
            case Op::Set:
                state.SetAnimation(op.track, op.name, op.loop);
                break;
            case Op::Add:
                state.AddAnimation(op.track, op.name, op.loop, op.value);
                break;
            case Op::Tick:
                state.Update(op.value);
                break;
            case Op::Clear:
                state.ClearTrack(0);
                break;
            case Op::Scale:
                state.SetTimeScale(op.value);
                break;
            }
        }
        EXPECT_EQ(state.CurrentName(0), c.current);
        EXPECT_EQ(state.Current(0) != nullptr, *c.current != '\0');
        if (const TrackEntry* e = state.Current(0)) {
            EXPECT_NEAR(e->time, c.time, 1e-5);
        }
        EXPECT_EQ(state.QueuedCount(0), c.queued);
        EXPECT_EQ(log.warnings.size(), c.warnings);
    }
}

// The pose follows the entry that is current after a jump, at its carried-over time.
TEST(AnimationState, ApplyPosesTheEntryStartedMidFrame) {
    auto data = test::LoadArm();
    Skeleton skeleton(data);
    AnimationState state(data);
    state.SetAnimation(0, "idle", true);
    state.AddAnimation(0, "home", false, 0);
    state.Update(1.75f); // idle ends at 1 s; home has played 0.75 s
    state.Apply(skeleton);
    ASSERT_EQ(state.CurrentName(0), "home");
    EXPECT_NEAR(skeleton.FindBone("r_arm3")->y, 0.3f, 1e-5f);      // lift 0.6 * 0.75 / 1.5
    EXPECT_NEAR(skeleton.FindBone("r_arm4")->rotation, 90, 1e-5f); // idle's turn no longer applies
    EXPECT_NEAR(skeleton.FindBone("r_arm5")->scaleX, 2, 1e-5f);
}

// Higher tracks override what they key; unkeyed bones keep the lower track's pose.
TEST(AnimationState, HigherTracksOverrideLowerOnes) {
    auto data = test::LoadArm();
    Skeleton skeleton(data);
    AnimationState state(data);
    state.SetAnimation(0, "idle", true);
    state.SetAnimation(1, "home", false);
    state.Update(0.5f);
    state.Apply(skeleton);
    EXPECT_NEAR(skeleton.FindBone("r_arm4")->rotation, 180, 1e-4f); // idle, track 0
    EXPECT_NEAR(skeleton.FindBone("r_arm3")->y, 0.2f, 1e-5f);       // home, track 1
    EXPECT_EQ(state.CurrentName(1), "home");

    state.ClearTrack(1);
    state.Apply(skeleton);
    EXPECT_NEAR(skeleton.FindBone("r_arm3")->y, 0, 1e-5f); // back to setup
    EXPECT_EQ(state.CurrentName(1), "");
}

} // namespace
} // namespace zv
