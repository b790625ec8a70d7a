/*
 * Checks the singleton that updates registered objects, and the switch that silences debug output,
 * on a bare world without a level. Asking for the singleton makes one when the world has none, and
 * each frame it calls the registered objects in order. Objects enter its list either by an
 * explicit call or, like TestUpdate, by their component's own doing. Log output is the evidence in
 * several tests, so a catcher has to exist before the call whose lines it counts.
 */
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/GameTypes.h"
#include "game/flow/GameLogic.h"

#include <gtest/gtest.h>

using namespace zv;

namespace {

struct LogCatcher {
    std::vector<std::string> lines;
    int id;
    // The hook keeps this object's address, so the catcher must stay where it was built until its
    // destructor removes the hook. The lines member is declared before id and therefore exists by
    // the time the hook is added.
    LogCatcher() : id(Log::AddHook([this](LogLevel, std::string_view m) { lines.emplace_back(m); })) {}
    ~LogCatcher() { Log::RemoveHook(id); }
    int Count(const std::string& text) const {
        return int(std::count_if(lines.begin(), lines.end(), [&](auto& l) { return l.find(text) != std::string::npos; }));
    }
};

struct Fixture : ::testing::Test {
    std::unique_ptr<World> world;
    void SetUp() override {
        RegisterAllTypes();
        world = std::make_unique<World>();
        // The flag is static and outlives a test, so each one starts with it on.
        MyDebug::allowDebug = true;
    }
};

TEST_F(Fixture, TwoGameLogicsAreReportedOnceAndReplacedByAFreshOne) {
    Object* a = world->CreateObject("A");
    Object* b = world->CreateObject("B");
    a->AddComponent<GameLogic>();
    b->AddComponent<GameLogic>();
    // Created after both components, so the count covers only what Instance() reports.
    LogCatcher log;
    GameLogic* g = GameLogic::Instance();
    EXPECT_EQ(log.Count("You have more than one GameLogic in the Scene. You only need one - it's a singleton!"), 1);
    EXPECT_EQ(g->GetObject()->name, "GameLogic");
    EXPECT_EQ(GameLogic::Instance(), g) << "the second read finds the stored one";
    EXPECT_EQ(log.Count("more than one"), 1);
    // The references turn empty once their objects are destroyed, which the frame below carries
    // out; the raw pointers a and b must not be used after it.
    Ref<Object> ra(a), rb(b);
    world->Frame();
    EXPECT_FALSE(ra);
    EXPECT_FALSE(rb);
    EXPECT_EQ(g->GetObject()->GetScene(), &world->PersistentScene());
}

TEST_F(Fixture, NoDebugMeansNoOutput) {
    LogCatcher log;
    MyDebug::allowDebug = false;
    MyDebug::Log("a");
    MyDebug::LogWarning("b");
    MyDebug::LogError("c", nullptr);
    MyDebug::LogFormat("{0}", 1);
    MyDebug::allowDebug = true;
    EXPECT_TRUE(log.lines.empty());
    MyDebug::LogFormat("level {0} of {1}", 3, 2.5f);
    EXPECT_EQ(log.Count("level 3 of 2.5"), 1);
}

// Appends another updateable from inside an update: it runs in the same pass.
struct Chain : IUpdateable {
    int calls = 0;
    IUpdateable* next = nullptr;
    void OnUpdate(float) override {
        ++calls;
        if (next) GameLogic::Instance()->RegisterUpdateableObject(next);
    }
};

TEST_F(Fixture, UpdatesRunInOrderAndSeeObjectsAddedDuringThePass) {
    GameLogic* g = GameLogic::Instance();
    Chain second, first;
    // Each call of first registers second again; the list still ends with two entries, as a repeat
    // is ignored.
    first.next = &second;
    g->RegisterUpdateableObject(&first);
    g->RegisterUpdateableObject(&first); // twice: no effect
    g->DeregisterUpdateableObject(&second); // not registered: no effect
    world->RunFrames(2); // the first frame is the updater's first-frame call
    EXPECT_EQ(g->Updateables().size(), 2u);
    EXPECT_EQ(first.calls, 2);
    EXPECT_EQ(second.calls, 2) << "added during the first pass and updated in it";
}

TEST_F(Fixture, ADestroyedTestUpdateIsNoLongerUpdated) {
    Object* o = world->CreateObject("t");
    o->AddComponent<TestUpdate>();
    LogCatcher log;
    world->RunFrames(3);
    int before = log.Count("ecececec");
    EXPECT_GE(before, 1);
    world->Destroy(o);
    world->RunFrames(3);
    // Destroy takes effect at the end of a frame, so of the three frames run after it only the
    // first adds a line.
    EXPECT_EQ(log.Count("ecececec"), before + 1) << "still updated in the frame the destroy was asked";
    EXPECT_TRUE(GameLogic::Instance()->Updateables().empty());
}

} // namespace
