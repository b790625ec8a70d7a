/*
 * Checks that a world finds a subsystem by type, steps it with physics and destroys it after the
 * scene objects, using the shared journal to see the order.
 */
#include "Probe.h"

#include <gtest/gtest.h>

using namespace zv;
using namespace zvtest;

namespace {

// Notes the order of its own end against the components' last calls.
class Service : public Subsystem {
public:
    int steps = 0;
    void PhysicsSimulate(float) override { ++steps; }
    ~Service() override { Journal().push_back("service gone"); }
};

class Other : public Subsystem {};

TEST(Core, OwnedSubsystemIsFoundRunsAndOutlivesTheScenes) {
    Journal().clear();
    RegisterTestTypes();
    {
        // The inner scope ends the world before the journal is checked.
        World world;
        // The world takes ownership, so this pointer is valid only while the world lives.
        auto* s = static_cast<Service*>(world.AddSubsystem(std::make_unique<Service>()));
        EXPECT_EQ(world.GetSubsystem<Service>(), s);
        EXPECT_EQ(world.GetSubsystem<Other>(), nullptr);
        world.CreateObject("A")->AddComponent<Probe>()->label = "a";
        world.RunFrames(3); // 1/60 s frames: two physics steps
        // Three frames make 0.05 s; steps follow their own interval, not the frames.
        EXPECT_EQ(s->steps, 2);
        // Leaves only teardown lines for the check below.
        Journal().clear();
    }
    // Guards back(), which is undefined on an empty vector.
    ASSERT_FALSE(Journal().empty());
    EXPECT_EQ(Journal().back(), "service gone") << "the subsystem must go after the objects";
}

} // namespace
