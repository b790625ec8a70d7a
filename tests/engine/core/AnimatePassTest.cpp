// The animation pass (particles, skeletons): the world keeps its own list, in hierarchy order, and
// keeps it right while objects come, go, move, and are enabled and disabled, also during the pass.
#include "Probe.h"

#include <gtest/gtest.h>

#include <functional>

using namespace zv;
using namespace zvtest;

namespace {

// Runs the pass in the animation slot of the frame, as the render system does.
class AnimateSlot : public Subsystem {
public:
    // Keeps a reference to the world, while the world is given a pointer to the slot; the tests
    // remove the slot from the world before it goes out of scope.
    explicit AnimateSlot(World& w) : world(w) {}
    void Animate() override { world.RunAnimateCalls(); }
    World& world;
};

// Writes its label into the journal at each call and may do one thing to the world meanwhile.
class Mover : public Component {
public:
    // Joins in the constructor, before the component belongs to an object, so its place in the
    // order can only be settled once it is added.
    Mover() { JoinAnimationPass(); }
    std::string label;
    // Set by a case to change the world from inside the pass; it runs on the first call only.
    std::function<void(Mover&)> once;
    void OnAnimate() override {
        Journal().push_back(label);
        // Moved into a local first: the function may destroy this component, and the local keeps
        // it alive while it runs. A moved-from std::function has an unspecified state, so the
        // member is cleared explicitly before the call. The label is already written by then, so a
        // mover that destroys itself still shows up in that frame.
        if (auto f = std::move(once)) {
            once = nullptr;
            f(*this);
        }
    }
};

// The label is set before the component is added, so it is there for any call the world makes. The
// cast is valid because the component passed in is a Mover.
Mover* AddMover(Object* o, const std::string& label) {
    auto m = std::make_unique<Mover>();
    m->label = label;
    return static_cast<Mover*>(o->AddComponent(std::move(m)));
}

// One scene and two frames. The function returned by build may be null when nothing changes in
// between; the two lists are the labels expected in the journal, in call order.
struct PassCase {
    const char* name;
    // Builds the scene and returns what to do between the first and the second frame.
    std::function<std::function<void()>(World&)> build;
    std::vector<std::string> firstFrame, secondFrame;
};

// GoogleTest finds this by argument lookup and prints the name with a failure. The cases are
// otherwise only numbered, as the suite is given no name generator.
void PrintTo(const PassCase& c, std::ostream* os) { *os << c.name; }

class AnimatePass : public ::testing::TestWithParam<PassCase>, public WorldFixture {};

TEST_P(AnimatePass, RunsInHierarchyOrderAndFollowsChanges) {
    AnimateSlot slot(*world);
    world->AddSubsystem(&slot);
    auto between = GetParam().build(*world);
    // Cleared before each frame, so each comparison sees the calls of that frame alone and nothing
    // left from building the scene.
    Journal().clear();
    world->Frame();
    EXPECT_EQ(Journal(), GetParam().firstFrame) << "first frame";
    Journal().clear();
    if (between) between();
    world->Frame();
    EXPECT_EQ(Journal(), GetParam().secondFrame) << "second frame";
    // The slot is a local and is destroyed before the fixture's world, which must not be left with
    // a pointer to it.
    world->RemoveSubsystem(&slot);
}

INSTANTIATE_TEST_SUITE_P(
    Core, AnimatePass,
    ::testing::Values(
        PassCase{"HierarchyOrderNotEnableOrder",
                 [](World& w) -> std::function<void()> {
                     Object* a = w.CreateObject("a");
                     Object* b = w.CreateObject("b");
                     // Movers are added to b, then a1, then a, but called depth first: a parent
                     // before its children, and within one object in the order they were added.
                     // That gives a, a-second, a1, b.
                     Object* a1 = a->AddChild("a1");
                     // Enabled late, first in the hierarchy; a plain component in between changes nothing.
                     AddMover(b, "b");
                     AddMover(a1, "a1");
                     a->AddComponent<Quiet>();
                     AddMover(a, "a");
                     AddMover(a, "a-second");
                     return nullptr;
                 },
                 {"a", "a-second", "a1", "b"},
                 {"a", "a-second", "a1", "b"}},
        PassCase{"MovedInTheHierarchyMovesInThePass",
                 [](World& w) -> std::function<void()> {
                     Object* a = w.CreateObject("a");
                     Object* b = w.CreateObject("b");
                     Object* x = a->AddChild("x");
                     Object* y = a->AddChild("y");
                     AddMover(x, "x");
                     AddMover(y, "y");
                     AddMover(b, "b");
                     return [=] {
                         // y goes to the front under a, then x leaves for b. A parent comes before
                         // its child, so the second frame runs y, b, x.
                         y->SetSiblingIndex(0);
                         x->SetParent(b);
                     };
                 },
                 {"x", "y", "b"},
                 {"y", "b", "x"}},
        PassCase{"AddedDuringThePassStartsNextFrame",
                 [](World& w) -> std::function<void()> {
                     Object* a = w.CreateObject("a");
                     Object* b = w.CreateObject("b");
                     // The child's place is between a and b, ahead of where the pass has got to,
                     // yet it has to wait for the next frame. Only then does it appear, in that
                     // place.
                     AddMover(a, "a")->once = [a](Mover&) { AddMover(a->AddChild("child"), "child"); };
                     AddMover(b, "b");
                     return nullptr;
                 },
                 {"a", "b"},
                 {"a", "child", "b"}},
        PassCase{"DestroyedDuringItsOwnCallIsNotCalledAgain",
                 [](World& w) -> std::function<void()> {
                     Object* a = w.CreateObject("a");
                     Object* b = w.CreateObject("b");
                     // Destroys the object whose call is running. The pass must go on to b in the
                     // same frame without losing its place, and a must be gone in the next one.
                     AddMover(a, "a")->once = [&w](Mover& m) { w.Destroy(m.GetObject()); };
                     AddMover(b, "b");
                     return nullptr;
                 },
                 {"a", "b"},
                 {"b"}},
        PassCase{"DisabledByAnEarlierCallIsSkippedAtOnce",
                 [](World& w) -> std::function<void()> {
                     Object* a = w.CreateObject("a");
                     Object* b = w.CreateObject("b");
                     Mover* mb = AddMover(b, "b");
                     // b is still to come when a disables it, so the check for enabled has to be
                     // made at the time of each call and not once when the pass starts. Enabled
                     // again between the frames, b is back after a.
                     AddMover(a, "a")->once = [mb](Mover&) { mb->SetEnabled(false); };
                     return [mb] { mb->SetEnabled(true); };
                 },
                 {"a"},
                 {"a", "b"}},
        PassCase{"DisabledThenEnabledKeepsItsPlace",
                 [](World& w) -> std::function<void()> {
                     Object* a = w.CreateObject("a");
                     Object* b = w.CreateObject("b");
                     Object* c = w.CreateObject("c");
                     AddMover(a, "a");
                     Mover* mb = AddMover(b, "b");
                     AddMover(c, "c");
                     // Disabled before the first frame, so that frame has only a and c.
                     mb->SetEnabled(false);
                     return [mb, b] {
                         // Several switches on and off before one frame must add up to a single
                         // entry for b, back between a and c and not at the end of the list.
                         mb->SetEnabled(true);
                         b->SetActive(false);
                         b->SetActive(true);
                     };
                 },
                 {"a", "c"},
                 {"a", "b", "c"}},
        PassCase{"InactiveObjectsAndDestroyedComponentsDropOut",
                 [](World& w) -> std::function<void()> {
                     Object* a = w.CreateObject("a");
                     Object* b = w.CreateObject("b");
                     Object* c = w.CreateObject("c");
                     AddMover(a, "a");
                     AddMover(b->AddChild("b1"), "b1");
                     Mover* mc = AddMover(c, "c");
                     return [&w, b, mc] {
                         // The mover sits on the child b1, which is not switched off itself: an
                         // inactive parent is enough to take it out.
                         b->SetActive(false);
                         // Destroys the component alone; its object c stays in the world.
                         w.Destroy(mc);
                     };
                 },
                 {"a", "b1", "c"},
                 {"a"}}));

class Late : public Component {
public:
    void OnAfterFrame() override { Journal().push_back("after"); }
};

// The after-frame calls come first in a frame, so an animation sees what they changed. Both labels
// appear in the first of the two frames, which shows that a new mover does not wait a frame to be
// called.
TEST(Core, TheAnimationPassRunsAfterTheAfterFrameCallsFromTheFrameItIsEnabled) {
    WorldFixture f;
    AnimateSlot slot(*f.world);
    f.world->AddSubsystem(&slot);
    Object* o = f.world->CreateObject("o");
    o->AddComponent<Late>();
    AddMover(o, "animate");
    f.world->RunFrames(2);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"after", "animate", "after", "animate"}));
    f.world->RemoveSubsystem(&slot);
}

} // namespace
