/*
 * Drives small scripts against a fresh world and compares the whole journal with the calls
 * expected, from created to destroyed. Probes append "label:call" entries as the world calls them,
 * and since the lists must match exactly, a missing, extra or swapped call fails the row. Two
 * plain tests after the table check which objects a search reaches and where an object kept across
 * loads lives.
 */
#include "Probe.h"

#include <gtest/gtest.h>

using namespace zv;
using namespace zvtest;

namespace {

// The label is set before the component joins its object, so its created call already has it.
Probe* AddProbe(Object* o, const std::string& label) {
    auto p = std::make_unique<Probe>();
    p->label = label;
    // Ownership goes to the object with the move; the pointer handed back is only borrowed and
    // dangles once the object is destroyed.
    return static_cast<Probe*>(o->AddComponent(std::move(p)));
}

// Spawns a probe on its object from inside its own frame call, once.
class Spawner : public Component {
public:
    bool done = false;
    void OnFrame() override {
        // Without this flag the second frame of AddedDuringAFrame would add a second probe.
        if (done) return;
        done = true;
        Journal().push_back("spawn");
        AddProbe(GetObject(), "late");
    }
};

struct LifecycleCase {
    // Also the suffix of the test's name, so it must be unique in the table and made of letters
    // and digits.
    const char* name;
    std::function<void(World&)> run;
    // The full journal, so an empty list means that no call at all may come.
    std::vector<std::string> expected;
};

// GoogleTest finds this by argument lookup; without it a failing row would be printed as raw
// bytes.
void PrintTo(const LifecycleCase& c, std::ostream* os) { *os << c.name; }

// GoogleTest builds a new fixture for each row, so each script starts with its own world and an
// empty journal.
class Lifecycle : public ::testing::TestWithParam<LifecycleCase>, public WorldFixture {};

TEST_P(Lifecycle, CallsComeInTheDocumentedOrder) {
    GetParam().run(*world);
    EXPECT_EQ(Journal(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Core, Lifecycle,
    ::testing::Values(
        LifecycleCase{"CreatedActive",
                      [](World& w) {
                          AddProbe(w.CreateObject("A"), "a");
                          // Two frames add up to about 0.033 s, past one 0.02 s step but short of
                          // two, and the step comes before that frame's own call.
                          w.RunFrames(2); // 1/60 s frames: the first has no physics step, the second one
                      },
                      {"a:created", "a:enabled", "a:first", "a:frame", "a:step", "a:frame"}},
        LifecycleCase{"ParentBeforeChildrenOnActivation",
                      [](World& w) {
                          Object* a = w.CreateObject("A");
                          // B is never switched off itself; it is inactive through its parent, so
                          // its probe has to wait as well.
                          a->SetActive(false);
                          Object* b = a->AddChild("B");
                          AddProbe(a, "a");
                          AddProbe(b, "b");
                          AddProbe(a, "a2");
                          // The marker comes first in the expected list, which proves that adding
                          // the three probes made no calls.
                          Journal().push_back("--");
                          // Created and enabled come as a pair for each component, with both of
                          // A's components before B's. First and frame calls instead go through
                          // all components one phase at a time.
                          a->SetActive(true);
                          w.RunFrames(1);
                      },
                      {"--", "a:created", "a:enabled", "a2:created", "a2:enabled", "b:created", "b:enabled",
                       "a:first", "a2:first", "b:first", "a:frame", "a2:frame", "b:frame"}},
        LifecycleCase{"AddedDuringAFrame",
                      [](World& w) {
                          Object* a = w.CreateObject("A");
                          a->AddComponent<Spawner>();
                          // Over two frames the late probe gets one frame call, so the frame that
                          // adds it does not call it; its first call still precedes its first
                          // step.
                          w.RunFrames(2);
                      },
                      {"spawn", "late:created", "late:enabled", "late:first", "late:step", "late:frame"}},
        LifecycleCase{"DeactivatedAndBack",
                      [](World& w) {
                          Object* a = w.CreateObject("A");
                          AddProbe(a, "a");
                          w.RunFrames(1);
                          a->SetActive(false);
                          w.RunFrames(2);
                          // Coming back repeats enabled but not created or first. The fourth frame
                          // brings the time to about 0.067 s, past 0.06, hence the step before the
                          // last frame call.
                          a->SetActive(true);
                          w.RunFrames(1);
                      },
                      {"a:created", "a:enabled", "a:first", "a:frame", "a:disabled", "a:enabled", "a:step",
                       "a:frame"}},
        LifecycleCase{"ComponentDisabled",
                      [](World& w) {
                          Object* a = w.CreateObject("A");
                          Probe* p = AddProbe(a, "a");
                          w.RunFrames(1);
                          // The object stays active; switching off the component alone stops its
                          // steps and frames.
                          p->SetEnabled(false);
                          w.RunFrames(2);
                      },
                      {"a:created", "a:enabled", "a:first", "a:frame", "a:disabled"}},
        LifecycleCase{"DestroyedAtTheEndOfTheFrame",
                      [](World& w) {
                          Object* a = w.CreateObject("A");
                          Object* b = a->AddChild("B");
                          AddProbe(a, "a");
                          AddProbe(b, "b");
                          w.RunFrames(1);
                          // Tests false once the object is gone, which the raw pointer could not
                          // tell.
                          Ref<Object> ra(a);
                          // Destruction is put off: the object still gets the next frame's step
                          // and frame calls. Then disabled goes parent first, destroyed child
                          // first.
                          w.Destroy(a);
                          w.Destroy(a); // a second request is a no-op
                          Journal().push_back(ra ? "still-here" : "gone");
                          w.RunFrames(1);
                          Journal().push_back(ra ? "still-here" : "gone");
                      },
                      {"a:created", "a:enabled", "b:created", "b:enabled", "a:first", "b:first", "a:frame",
                       "b:frame", "still-here", "a:step", "b:step", "a:frame", "b:frame", "a:disabled",
                       "b:disabled", "b:destroyed", "a:destroyed", "gone"}},
        LifecycleCase{"InactiveFromTheStartGetsNothing",
                      [](World& w) {
                          Object* a = w.CreateObject("A");
                          a->SetActive(false);
                          AddProbe(a, "a");
                          w.RunFrames(3);
                          // A probe that never had its created call gets no destroyed call either.
                          w.Destroy(a);
                          w.RunFrames(1);
                      },
                      {}},
        LifecycleCase{"DestroyedInCreatedNeverGetsFirstFrame",
                      [](World& w) {
                          Object* a = w.CreateObject("A");
                          AddProbe(a, "a");
                          // Requested before any frame has run: disabled and destroyed still
                          // balance enabled and created, but neither of the two frames makes a
                          // first or frame call.
                          w.Destroy(a);
                          w.RunFrames(2);
                      },
                      {"a:created", "a:enabled", "a:disabled", "a:destroyed"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Core, SceneWideSearchSkipsInactiveObjects) {
    WorldFixture f;
    Object* master = f.world->CreateObject("master");
    // The probe sits on a child, so it is hidden only through its inactive parent.
    AddProbe(master->AddChild("inner"), "hidden");
    master->SetActive(false);
    EXPECT_EQ(f.world->FindFirst<Probe>(), nullptr);
    Object* live = f.world->CreateObject("live");
    Probe* p = AddProbe(live, "live");
    EXPECT_EQ(f.world->FindFirst<Probe>(), p);
    EXPECT_EQ(f.world->FindAll<Probe>().size(), 1u);
    // Searches in children take an include-inactive flag.
    EXPECT_EQ(master->GetComponentInChildren<Probe>(), nullptr);
    EXPECT_NE(master->GetComponentInChildren<Probe>(true), nullptr);
}

TEST(Core, SurvivingObjectsAreFoundAndOutliveTheScene) {
    WorldFixture f;
    Object* hub = f.world->CreateObject("hub");
    Probe* p = AddProbe(hub, "hub");
    // Takes effect at once, with no frame in between, and scene-wide searches cover the persistent
    // scene too.
    f.world->DontDestroyOnLoad(hub);
    EXPECT_EQ(f.world->FindFirst<Probe>(), p);
    EXPECT_EQ(hub->GetScene(), &f.world->PersistentScene());
}

} // namespace
