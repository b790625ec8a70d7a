/*
 * Writes a two-scene project into a temporary directory and loads it by index, checking when a
 * background load may replace the scene and how a bad index is reported. The order in scenes.json
 * sets the indices: 0 is "first", 1 is "second". The journal then shows how the old scene's calls
 * interleave with the new one's.
 */
#include "Probe.h"

#include "engine/core/Assets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace zv;
using namespace zvtest;

namespace {

// Reads, in its created call, a field of a component on an object that comes later in the scene.
class Peek : public Component {
public:
    Ref<Probe> later;
    // An unresolved reference is journaled as "nothing", so the test fails on the text instead of
    // crashing.
    void OnCreated() override { Journal().push_back("peek sees " + (later ? later->label : std::string("nothing"))); }
    template <class B>
    static void Reflect(B& t) {
        t.Field("later", &Peek::later);
    }
};

// The journal without the per-step and per-frame calls.
std::vector<std::string> Events() {
    // The persistent hub keeps running during a load, and its steps and frames would bury the
    // entries that matter.
    std::vector<std::string> out;
    for (auto& e : Journal())
        if (!e.ends_with(":step") && !e.ends_with(":frame")) out.push_back(e);
    return out;
}

struct Scenes : ::testing::Test, WorldFixture {
    // The process id keeps test programs running side by side out of each other's files.
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("zavuz_scenes_" + std::to_string(::getpid()));
    void SetUp() override {
        // Must precede any load, as second.json names this type.
        Registry::Get().Add<Peek>("Peek");
        std::filesystem::create_directories(dir / "scenes");
        std::ofstream(dir / "scenes" / "scenes.json") << R"(["first", "second"])";
        std::ofstream(dir / "scenes" / "first.json")
            << R"({"objects": [{"name": "old", "components": [{"component": "Probe", "label": "old"}]},
                               {"name": "hub", "persistent": true, "components": [{"component": "Probe", "label": "hub"}]}]})";
        // Object a refers forward to b's Probe, so the reference can only be resolved once b
        // exists.
        std::ofstream(dir / "scenes" / "second.json")
            << R"({"objects": [{"name": "a", "components": [{"component": "Peek", "later": "b:Probe"}]},
                               {"name": "b", "components": [{"component": "Probe", "label": "b"}]}]})";
        Assets::SetRoot(dir.string());
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
};

TEST_F(Scenes, ABackgroundLoadHoldsAtNineTenthsUntilActivationThenReplacesTheScene) {
    ASSERT_TRUE(world->Scenes().Load(0));
    world->RunFrames(1);
    Journal().clear();
    auto load = world->Scenes().LoadAsync(1);
    // Set before any frame runs, so the load cannot activate first.
    load->allowSceneActivation = false;
    EXPECT_LT(load->Progress(), 0.9f);
    world->RunFrames(5);
    EXPECT_FLOAT_EQ(load->Progress(), 0.9f);
    EXPECT_FALSE(load->IsDone());
    EXPECT_TRUE(Events().empty()) << "nothing of the new scene runs while it is held";
    EXPECT_EQ(world->ActiveScene().Name(), "first");

    load->allowSceneActivation = true;
    // One frame is enough for the swap. No "b:first" is journaled yet, and hub has no entry
    // because it was neither disabled nor destroyed.
    world->Frame();
    EXPECT_TRUE(load->IsDone());
    EXPECT_FLOAT_EQ(load->Progress(), 1.0f);
    EXPECT_EQ(world->ActiveScene().Name(), "second");
    EXPECT_EQ(world->ActiveScene().BuildIndex(), 1);
    EXPECT_EQ(Events(), (std::vector<std::string>{"old:disabled", "old:destroyed", "peek sees b", "b:created",
                                                   "b:enabled"}))
        << "the old scene goes first; every component has its fields before any created call";
    auto* hub = world->FindObject("hub");
    ASSERT_TRUE(hub) << "the persistent object survives the load";
    EXPECT_EQ(hub->GetScene(), &world->PersistentScene());
}

TEST_F(Scenes, AMissingSceneIsAClearFailure) {
    EXPECT_FALSE(world->Scenes().Load(5));
    // The handle is returned even for a bad index and has already failed before any frame, with
    // the index in its error text.
    auto load = world->Scenes().LoadAsync(7);
    EXPECT_TRUE(load->Failed());
    EXPECT_NE(load->Error().find("7"), std::string::npos);
}

} // namespace
