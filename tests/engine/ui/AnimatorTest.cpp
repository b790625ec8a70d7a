/*
 * Runs animators inside a small world and checks what they do frame by frame: when clip events
 * fire, how triggers and transitions move between states, and what survives disabling or
 * deactivation. Controllers are parsed from JSON text, put on an object beside a Recorder, and
 * driven by stepping the world; clip events show up as the recorder's notes. Step length and time
 * scale are set before the frames they should affect. The last parts load a panel from a template,
 * close it with a real click while time stands still, and check the errors for bad controller
 * data.
 */
#include "UiTestKit.h"

#include "engine/core/Assets.h"
#include "engine/core/Scene.h"

using namespace zv;
using namespace zvtest;

namespace zv {
// GoogleTest finds this by argument-dependent lookup, so it has to live in the namespace of the
// enum and not in the unnamed one below.
void PrintTo(AnimatorUpdateMode m, std::ostream* os) { *os << EnumName(m); }
} // namespace zv

namespace {

// Parses a controller that is expected to be good. EXPECT is used because ASSERT cannot return
// from a function with a result, so after a failure the caller gets an empty reference, with the
// parser's error already reported.
AnimatorControllerRef Controller(const char* json) {
    std::string error;
    auto c = AnimatorController::Parse(Json::parse(json), "test controller", &error);
    EXPECT_TRUE(c) << error;
    return c;
}

// A controller of one state playing clipJson.
AnimatorControllerRef OneClip(const std::string& clipJson) {
    // The joined string is a temporary that lives until the end of this statement, long enough for
    // Controller to parse it.
    return Controller(("{\"states\": [{\"name\": \"Play\", \"clip\": " + clipJson + "}]}").c_str());
}

// Plain pointers to what MakeAnimated put in the world; the tests never delete them.
struct Animated {
    Object* object;
    Animator* animator;
    Recorder* recorder;
};

// Builds the object inactive and activates it last, so that the animator first becomes active with
// its controller and update mode already in place. Activation is the moment the entry state is
// entered, as the reactivation test below shows.
Animated MakeAnimated(World& w, AnimatorControllerRef c, AnimatorUpdateMode mode = AnimatorUpdateMode::Normal) {
    Object* o = w.CreateObject("Animated");
    o->SetActive(false);
    auto* rec = o->AddComponent<Recorder>();
    auto* a = o->AddComponent<Animator>();
    a->controller = std::move(c);
    a->updateMode = mode;
    o->SetActive(true);
    return {o, a, rec};
}

// ---- events ----

struct EventCase {
    const char* name;
    const char* clip;
    AnimatorUpdateMode mode;
    double step; // seconds per frame
    float timeScale;
    int frames;
    int fired; // how many "Note" calls
};

// Makes GoogleTest print a case by its name instead of dumping the bytes of the struct.
void PrintTo(const EventCase& c, std::ostream* os) { *os << c.name; }

class AnimationEvents : public UiTest, public ::testing::WithParamInterface<EventCase> {};

// Runs one row of the table below: the frames are stepped first, then the notes are counted. Both
// a missed event and one fired twice change the count.
TEST_P(AnimationEvents, FireOncePerPassAtTheirTime) {
    const EventCase& c = GetParam();
    SetStep(c.step);
    Time::SetTimeScale(c.timeScale);
    Animated a = MakeAnimated(*world, OneClip(c.clip), c.mode);
    world->RunFrames(c.frames);
    EXPECT_EQ(int(a.recorder->notes.size()), c.fired);
    // Scaled animators stand still at time scale 0; unscaled ones go on.
    bool shouldMove = c.timeScale > 0 || c.mode == AnimatorUpdateMode::UnscaledTime;
    // Tells a frozen animator from a running one that simply has not reached its event, since both
    // would leave no notes.
    EXPECT_EQ(a.animator->StateTime() > 0, shouldMove);
}

constexpr auto kNormal = AnimatorUpdateMode::Normal;
constexpr auto kUnscaled = AnimatorUpdateMode::UnscaledTime;
// Events at different points of short clips. Apart from kLoop none of them loops, so running past
// the end must not fire an event again.
constexpr const char* kHalf = R"({"length": 1, "events": [{"time": 0.5, "method": "Note", "arg": "e"}]})";
constexpr const char* kEarly = R"({"length": 1, "events": [{"time": 0.1, "method": "Note", "arg": "e"}]})";
// Two events close enough together for one long frame to pass both.
constexpr const char* kTwo =
    R"({"length": 1, "events": [{"time": 0.1, "method": "Note", "arg": "a"}, {"time": 0.2, "method": "Note", "arg": "b"}]})";
// With a pass of 0.2 s the event is due at 0.1, 0.3, 0.5, 0.7, 0.9 and so on.
constexpr const char* kLoop = R"({"length": 0.2, "loop": true, "events": [{"time": 0.1, "method": "Note", "arg": "e"}]})";
// An event at the very start, where a check for times strictly after the previous one would miss
// it.
constexpr const char* kStart = R"({"length": 1, "events": [{"time": 0, "method": "Note", "arg": "e"}]})";
// An event exactly at the clip's length, which must fire although the clip stops there.
constexpr const char* kEnd = R"({"length": 0.5, "events": [{"time": 0.5, "method": "Note", "arg": "e"}]})";

// The counts follow from step times frames. 28 frames of 1/60 s reach 0.467 s, short of 0.5, so
// nothing fires; 120 frames reach 2 s and still give one. In the loop, 61 frames reach 1.017 s,
// past the event at 0.9 but not the one at 1.1, so five fire. A single frame of 1 s covers the
// same five passes and must not merge them. The names become part of the test names, so they must
// be unique and hold letters, digits or underscores only.
INSTANTIATE_TEST_SUITE_P(
    Ui, AnimationEvents,
    ::testing::Values(EventCase{"NotBeforeItsTime", kHalf, kNormal, 1.0 / 60, 1, 28, 0},
                      EventCase{"OnceAtItsTime", kHalf, kNormal, 1.0 / 60, 1, 120, 1},
                      EventCase{"OneFrameJumpsPastIt", kEarly, kNormal, 0.25, 1, 1, 1},
                      EventCase{"StillOnceFramesLater", kEarly, kNormal, 0.25, 1, 8, 1},
                      EventCase{"JumpPastTwoFiresBoth", kTwo, kNormal, 0.3, 1, 1, 2},
                      EventCase{"AtTimeZero", kStart, kNormal, 1.0 / 60, 1, 10, 1},
                      EventCase{"AtTheEndOfTheClip", kEnd, kNormal, 1.0 / 60, 1, 90, 1},
                      EventCase{"LoopOncePerPass", kLoop, kNormal, 1.0 / 60, 1, 61, 5},
                      EventCase{"LoopJumpOfFivePasses", kLoop, kUnscaled, 1.0, 1, 1, 5},
                      EventCase{"ScaledFrozenAtTimeScaleZero", kEarly, kNormal, 1.0 / 60, 0, 60, 0},
                      EventCase{"UnscaledRunsAtTimeScaleZero", kEarly, kUnscaled, 1.0 / 60, 0, 60, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- parameters and states ----

constexpr const char* kLatch = R"({
  "parameters": [{"name": "Go", "type": "trigger"}, {"name": "Count", "type": "int", "default": 2}],
  "states": [{"name": "Intro", "clip": {"length": 0.5}}, {"name": "Ready"}, {"name": "Done"}, {"name": "Many"}],
  "transitions": [
    {"from": "Intro", "to": "Ready", "exitTime": 1},
    {"from": "Ready", "to": "Many", "conditions": [{"param": "Go"}, {"param": "Count", "mode": "greater", "value": 5}]},
    {"from": "Ready", "to": "Done", "conditions": [{"param": "Go"}]}
  ]
})";

// The trigger is set two states early and must wait. At 0.25 s Intro is half done; at 0.75 s it
// has ended, since an exitTime of 1 means one full clip length, here 0.5 s, and not one second.
// Ready then tries its transitions in order: the one to Many needs Count above 5 and fails with 2,
// which must not use up the trigger, so the one to Done can still take it.
TEST_F(UiTest, ATriggerStaysSetUntilATransitionUsesIt) {
    Animated a = MakeAnimated(*world, Controller(kLatch));
    a.animator->SetTrigger("Go");
    world->RunFor(0.25);
    EXPECT_EQ(a.animator->CurrentStateName(), "Intro") << "no transition from Intro tests it";
    EXPECT_TRUE(a.animator->GetBool("Go"));
    world->RunFor(0.5);
    EXPECT_EQ(a.animator->CurrentStateName(), "Done") << "taken as soon as Ready is reached";
    EXPECT_FALSE(a.animator->GetBool("Go")) << "used up by the transition";
    // Comparing a parameter leaves it as it was; a trigger differs in being cleared by the
    // transition that uses it.
    EXPECT_EQ(a.animator->GetInteger("Count"), 2);

    a.animator->SetTrigger("Go");
    world->RunFrames(10);
    EXPECT_TRUE(a.animator->GetBool("Go")) << "nothing in Done tests it";
}

// The transition has neither condition nor exit time, so it is taken when A's clip ends. That
// falls inside the second frame, and the time left over must go to B, or chained animations would
// drift with the frame rate.
TEST_F(UiTest, AnExitTransitionCarriesTheRestOfTheFrame) {
    SetStep(0.3);
    Animated a = MakeAnimated(*world, Controller(R"({
      "states": [{"name": "A", "clip": {"length": 0.5}}, {"name": "B", "clip": {"length": 1}}],
      "transitions": [{"from": "A", "to": "B"}]
    })"));
    world->RunFrames(2); // 0.6 s: 0.5 in A, 0.1 in B
    EXPECT_EQ(a.animator->CurrentStateName(), "B");
    // A tolerance is needed because sums of 0.3 are not exact in binary.
    EXPECT_NEAR(a.animator->StateTime(), 0.1f, 1e-5f);
}

// Open grows the object from nothing to full size and passes on to Idle. Close leads to Closing
// from any state, and the event at the end of that clip deactivates the object.
constexpr const char* kPanel = R"({
  "parameters": [{"name": "Close", "type": "trigger"}, {"name": "Busy", "type": "bool"}],
  "states": [
    {"name": "Open", "clip": {"length": 0.25, "curves": [{"property": "scale", "keys": [[0, [0, 0]], [0.25, [1, 1]]]}]}},
    {"name": "Idle"},
    {"name": "Closing", "clip": {"length": 0.2, "events": [{"time": 0.2, "method": "Deactive"}]}}
  ],
  "transitions": [{"from": "Open", "to": "Idle", "exitTime": 1},
                  {"from": "any", "to": "Closing", "conditions": [{"param": "Close"}]}]
})";

// Runs a whole life of the panel: open, close itself, and open again. Busy is set to something
// other than its default so that the reset after reactivation can be seen.
TEST_F(UiTest, ReactivationRestartsAtTheEntryStateWithDefaults) {
    Animated a = MakeAnimated(*world, Controller(kPanel));
    world->RunFor(0.5);
    ASSERT_EQ(a.animator->CurrentStateName(), "Idle");
    a.animator->SetBool("Busy", true);
    a.animator->SetTrigger("Close");
    world->RunFor(0.5);
    EXPECT_FALSE(a.object->ActiveSelf()) << "the close animation's event closed it";
    EXPECT_EQ(a.recorder->notes, std::vector<std::string>{"Deactive"});

    // If this trigger were kept, the panel would start to close as soon as it was opened again.
    a.animator->SetTrigger("Close");
    EXPECT_FALSE(a.animator->GetBool("Close")) << "setting a trigger on an inactive object does nothing";

    a.object->SetActive(true);
    // Checked before any frame has run: activation itself enters the entry state and resets time
    // and parameters.
    EXPECT_EQ(a.animator->CurrentStateName(), "Open");
    EXPECT_EQ(a.animator->StateTime(), 0.0f);
    EXPECT_FALSE(a.animator->GetBool("Busy"));
    world->Frame();
    // The first run left the scale at 1, so a value near 0 shows that the curve has been applied
    // again from its first key.
    EXPECT_LT(a.object->LocalScale().x, 0.1f) << "the open animation plays again from its start";
}

// Disabling the component differs from deactivating its object: state, time and pose are kept. Six
// frames stop partway through Open, so a restart or a skipped stretch of time would both show.
TEST_F(UiTest, ADisabledAnimatorIsFrozenAndGoesOnWhenEnabled) {
    Animated a = MakeAnimated(*world, Controller(kPanel));
    world->RunFrames(6);
    float t = a.animator->StateTime();
    Vec3 pose = a.object->LocalScale();
    a.animator->SetEnabled(false);
    world->RunFrames(30);
    EXPECT_EQ(a.animator->StateTime(), t);
    EXPECT_EQ(a.object->LocalScale(), pose);
    a.animator->SetEnabled(true);
    world->Frame();
    EXPECT_EQ(a.animator->CurrentStateName(), "Open") << "not restarted: only reactivation resets";
    EXPECT_GT(a.animator->StateTime(), t);
}

// ---- a panel from a template: a button wired to the animator, closing while the game is paused ----

class PanelAtTimeScaleZero : public UiTest, public ::testing::WithParamInterface<AnimatorUpdateMode> {};

// The same panel runs in both update modes. The click sets the trigger in either case, but just
// the unscaled animator can play the closing clip to its event while the time scale is 0.
TEST_P(PanelAtTimeScaleZero, ClosesOnlyWhenUnscaled) {
    std::string oldRoot = Assets::Root();
    Assets::SetRoot(std::string(ZAVUZ_SOURCE_DIR) + "/tests/engine/ui/data");
    // Parsed files are cached, so without clearing, anim/Panel could be answered from an earlier
    // load under another root.
    AnimatorController::ClearCache();
    AnimationClip::ClearCache();
    std::string error;
    auto tree = TreeReader::ReadTemplate(Json::parse(R"({
      "name": "UI", "components": [{"component": "Canvas"}],
      "children": [{"name": "Panel", "components": [
          {"component": "UiRect", "sizeDelta": [800, 600]},
          {"component": "Image", "color": "#FFFFFF"},
          {"component": "Animator", "controller": "anim/Panel", "updateMode": "UnscaledTime"},
          {"component": "Recorder"}],
        "children": [
          {"name": "Shade", "components": [{"component": "UiRect"}, {"component": "CanvasGroup"}]},
          {"name": "CloseButton", "components": [
            {"component": "UiRect", "sizeDelta": [100, 100], "anchoredPosition": [300, 200]},
            {"component": "Image"},
            {"component": "Button", "onClick": [{"target": "Panel", "component": "Animator", "method": "SetTrigger", "arg": "Close"}]}]}
        ]}]
    })"), "panel.json", &error);
    ASSERT_TRUE(tree) << error;
    Object* ui = world->ActiveScene().AddRoot(std::move(tree));
    Object* panel = ui->FindChild("Panel");
    auto* anim = panel->GetComponent<Animator>();
    auto* rec = panel->GetComponent<Recorder>();
    // Replaces the mode written in the template before any frame runs, which lets one template
    // serve both cases.
    anim->updateMode = GetParam();
    ASSERT_TRUE(anim->controller);

    // Time still runs normally here, so both modes finish opening and start the paused part from
    // the same point.
    world->RunFor(0.5);
    EXPECT_EQ(rec->notes, std::vector<std::string>{"opening"});
    EXPECT_NEAR(panel->FindChild("Shade")->GetComponent<CanvasGroup>()->alpha, 0.6f, 1e-5f);

    Time::SetTimeScale(0); // the game is paused while the panel is open
    // The middle of a 1080 by 1920 screen plus the button's anchored position. Pointer y grows
    // downwards while UI y grows upwards, so 200 is subtracted, giving (840, 760).
    Vec2 button{540 + 300, 960 - 200};
    Pointer(PointerEvent::Down, button);
    Pointer(PointerEvent::Up, button);
    world->RunFor(1);
    bool unscaled = GetParam() == AnimatorUpdateMode::UnscaledTime;
    EXPECT_EQ(panel->ActiveSelf(), !unscaled);
    // The state changes even with no time passing, because conditions are tested in frames of zero
    // length too.
    EXPECT_EQ(anim->CurrentStateName(), "Closing") << "the click reached the animator either way";
    EXPECT_EQ(anim->NormalizedTime() >= 1, unscaled) << "a scaled close animation never moves at time scale 0";
    EXPECT_EQ(rec->notes.back(), unscaled ? "Deactive" : "opening");

    // The root is shared by the whole process, so it is put back for the tests that follow.
    Assets::SetRoot(oldRoot);
}

INSTANTIATE_TEST_SUITE_P(Ui, PanelAtTimeScaleZero, ::testing::Values(AnimatorUpdateMode::UnscaledTime, AnimatorUpdateMode::Normal),
                         [](const auto& info) { return std::string(EnumName(info.param)); });

// ---- bad controller data: a clear error naming the place ----

TEST(AnimatorData, BadControllersAreRefusedWithTheirPlace) {
    // A looser check than a full match: the error has to contain the file name and this text, in
    // any order.
    struct Case {
        const char* json;
        const char* mentions;
    } cases[] = {
        {R"({"states": []})", "states"},
        {R"({"states": [{"name": "A"}], "entry": "B"})", "entry"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "C"}]})", "transitions[0].to"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A", "conditions": [{"param": "X"}]}]})",
         "conditions[0].param"},
        {R"({"parameters": [{"name": "T", "type": "trigger"}], "states": [{"name": "A"}],
             "transitions": [{"from": "A", "to": "A", "conditions": [{"param": "T", "mode": "ifNot"}]}]})", "mode"},
        {R"({"states": [{"name": "A", "clip": {"curves": [{"property": "wobble", "keys": [[0, 1]]}]}}]})", "property"},
        {R"({"states": [{"name": "A", "clip": {"curves": [{"property": "scale", "keys": [[0.5, [1, 1]], [0.2, [0, 0]]]}]}}]})",
         "keys[1]"},
        {R"({"states": [{"name": "A", "clip": {"length": 0.5, "events": [{"time": 0.7, "method": "M"}]}}]})", "events"},
    };
    for (auto& c : cases) {
        // Declared inside the loop so that a message left by one case cannot satisfy the next.
        std::string error;
        EXPECT_FALSE(AnimatorController::Parse(Json::parse(c.json), "ctl.json", &error)) << c.json;
        EXPECT_NE(error.find("ctl.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
}

} // namespace
