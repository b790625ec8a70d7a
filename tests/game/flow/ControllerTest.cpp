/*
 * Checks what a Controller does at the moment it joins a scene, and how it then opens levels. The
 * fixture prepares the game's globals and a fresh World; a test writes the player record, calls
 * BuildScene and then AddController. That order matters, because the seeding and the wallet grant
 * are checked straight after AddController, with no frame run in between. Later steps go through
 * PlayChallenge, and are read back from the panels, from GameController's currentLevel and from
 * the silent device's history.
 */
#include "../GameTestSetup.h"
#include "../HomeKit.h"
#include "engine/audio/AudioSourceComponent.h"
#include "engine/audio/SilentAudio.h"
#include "engine/core/Assets.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/store/Prefs.h"
#include "game/GameTypes.h"
#include "game/audio/SoundManager.h"
#include "game/flow/Controller.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelManager.h"
#include "game/screens/FinishEndlessPanel.h"
#include "game/services/MasterControl.h"

#include <gtest/gtest.h>

using namespace zv;

namespace {

// The game scene's long-lived pieces that start-up reaches, built by hand around a Controller.
struct StartUp : ::testing::Test {
    std::unique_ptr<World> world;
    // Declared after the world, so plain member destruction would end it first while the world
    // still had its address. TearDown therefore resets the world explicitly.
    AudioSubsystem audio;
    // Borrowed from PrepareGameTest and not deleted here; each SetUp replaces it.
    SilentAudio* silent = nullptr;

    void SetUp() override {
        silent = zvtest::PrepareGameTest();
        RegisterAllTypes();
        world = std::make_unique<World>();
        world->AddSubsystem(&audio);
    }
    void TearDown() override {
        // The world goes before the device, so no sound component outlives the device it plays on.
        world.reset();
        AudioDevice::ShutDown();
    }

    // Everything but the Controller, which each test adds when the record is ready.
    void BuildScene() {
        Object* lm = world->CreateObject("LevelManager");
        lm->AddComponent<LevelManager>();
        Object* gc = world->CreateObject("GameController");
        gc->AddComponent<GameController>()->levelManager = Ref<LevelManager>(lm->GetComponent<LevelManager>());
        Object* panel = world->CreateObject("FinishEndlessPanel");
        panel->AddComponent<FinishEndlessPanel>();
        // Hidden from the start, so that a test finding it active knows the Controller opened it.
        panel->SetActive(false);
        zvtest::AddHomeWithMenu(*world);
        if (const Object* sm = Assets::LoadTemplate("prefabs/SoundManager")) Assets::Instantiate(sm);
    }
    Controller* AddController() { return world->CreateObject("Controller")->AddComponent<Controller>(); }
};

TEST_F(StartUp, FirstLaunchSeedsTheIQOnceWithOneDrawPerUnlockedLevel) {
    struct Case {
        int unlocked;
        float lo, hi;
    };
    // 1 level: 80 + [0.35, 0.45]; 150 levels: 80 + 99 x [0.35, 0.45] + 51 x [0.15, 0.25].
    for (Case c : {Case{1, 80.35f, 80.45f}, Case{150, 80 + 99 * 0.35f + 51 * 0.15f, 80 + 99 * 0.45f + 51 * 0.25f}}) {
        SetUp();
        PrefInfo::SetTotalUnlockedLevel(c.unlocked, GameMode::Mode0);
        BuildScene();
        // Seeded after the scene is built, so that draws made while building cannot shift the
        // sequence that the Controller sees. The same seed is set again below to repeat the sum.
        Random::Seed(7);
        // Counted after the unlocked level is written, so the difference covers the Controller's
        // start alone.
        const int commits = Prefs::Get().Commits();
        AddController();
        // The flag and the IQ reach the record in one commit, so a kill cannot leave the flag alone.
        EXPECT_EQ(Prefs::Get().Commits(), commits + 1) << c.unlocked;
        // For 150 unlocked levels the bounds come to 80 + 34.65 + 7.65 = 122.3 and 80 + 44.55 +
        // 12.75 = 137.3. The small tolerance absorbs float rounding over the many additions.
        float iq = PrefInfo::GetIQ();
        EXPECT_GE(iq, c.lo - 1e-3f) << c.unlocked;
        EXPECT_LE(iq, c.hi + 1e-3f) << c.unlocked;
        EXPECT_EQ(Prefs::Get().GetInt("IQTest", 0), 1);
        // With the same seed the sum is exactly the controller's own computation.
        Random::Seed(7);
        EXPECT_FLOAT_EQ(iq, Controller::SeedIQ(c.unlocked));
        TearDown();
    }
    // The loop ended with a TearDown, and gtest will call TearDown once more; this leaves it a
    // world and a device to close.
    SetUp();
}

TEST_F(StartUp, ALaterLaunchLeavesTheIQAndUnlockAllGrantsTheWallet) {
    // The flag marks the seeding as done, so the 101.5 written next must survive the start
    // unchanged.
    Prefs::Get().SetInt("IQTest", 1);
    PrefInfo::SetIQ(101.5f);
    // The hub must exist before AddController, since the wallet is checked without running a
    // frame.
    Object* hub = world->CreateObject("hub");
    hub->AddComponent<MasterControl>()->adsState = AdsState::UnlockAll;
    BuildScene();
    AddController();
    EXPECT_FLOAT_EQ(PrefInfo::GetIQ(), 101.5f);
    EXPECT_EQ(PrefInfo::GetCoin(), 50000);
    EXPECT_EQ(PrefInfo::GetGem(), 5000);
    EXPECT_EQ(PrefInfo::TotalHint(), 500);
}

TEST_F(StartUp, ChallengeModesOpenTenLevelsPerThresholdPassed) {
    BuildScene();
    Controller* c = AddController();
    struct Case {
        int unlocked;
        GameMode mode;
        int expected;
    };
    // One Controller serves all the cases, so GetMaxLevel has to read the record afresh on each
    // call. In Mode1, 15 unlocked levels open nothing, 16 open 10 and 21 open 20; at 275 the
    // result is the mode's whole catalogue, 70 for Mode1 and 60 for Mode3.
    for (Case k : {Case{15, GameMode::Mode1, 0}, Case{16, GameMode::Mode1, 10}, Case{21, GameMode::Mode1, 20},
                   Case{275, GameMode::Mode1, 70}, Case{275, GameMode::Mode3, 60}, Case{26, GameMode::Mode2, 10},
                   Case{1, GameMode::Mode3, 0}}) {
        PrefInfo::SetTotalUnlockedLevel(k.unlocked, GameMode::Mode0);
        EXPECT_EQ(c->GetMaxLevel(k.mode), k.expected) << k.unlocked << " " << int(k.mode);
    }
    struct Unlock {
        int level, row;
        bool first;
    };
    for (Unlock u : {Unlock{45, 0, true}, Unlock{60, 1, false}, Unlock{16, -1, false}, Unlock{280, 2, false},
                     Unlock{35, 2, true}}) {
        // Starts as the opposite of the expected answer, so a call that leaves the out-parameter
        // unwritten fails. Level 16 gives row -1 and must still turn true into false.
        bool isFirst = !u.first;
        EXPECT_EQ(c->IsAtUnlockLevel(u.level, isFirst), u.row) << u.level;
        EXPECT_EQ(isFirst, u.first) << u.level;
    }
}

TEST_F(StartUp, ALevelBeyondTheModeOpensTheEndlessPanelAndStartsNothing) {
    BuildScene();
    Controller* c = AddController();
    world->RunFor(2.0); // the home screen is up
    ASSERT_TRUE(Home::Instance());
    EXPECT_TRUE(Home::Instance()->GetObject()->ActiveInHierarchy());
    // Mode1 has 70 levels, so 71 is the first number past its end.
    c->PlayChallenge(71, GameMode::Mode1, false);
    world->RunFor(1.0);
    EXPECT_TRUE(FinishEndlessPanel::Instance()->GetObject()->ActiveSelf());
    EXPECT_FALSE(Home::Instance()->GetObject()->ActiveSelf());
    EXPECT_TRUE(Home::Instance()->isStarted);
    EXPECT_EQ(GameController::Instance()->currentLevel, 0) << "no level was set up";
}

TEST_F(StartUp, WithDelayTheLevelIsSetUpHalfASecondAfterTheStartSound) {
    BuildScene();
    Controller* c = AddController();
    world->RunFor(2.0);
    for (bool delay : {false, true}) {
        // Cleared on each pass, otherwise the 2 left by the pass without delay would hide a
        // delayed set-up that never came.
        GameController::Instance()->currentLevel = 0;
        silent->ClearHistory();
        c->PlayChallenge(2, GameMode::Mode0, delay);
        ASSERT_FALSE(silent->History().empty());
        // A real level starts its music right after; the start sound must be among what was heard.
    EXPECT_TRUE(std::any_of(silent->History().begin(), silent->History().end(),
                            [](const auto& p) { return p.clip == "openGame"; }));
        if (!delay) {
            EXPECT_EQ(GameController::Instance()->currentLevel, 2) << "set up at once";
            continue;
        }
        EXPECT_EQ(GameController::Instance()->currentLevel, 0);
        // The two runs bracket the half second: nothing at 0.45 s, the level in place by 0.55 s.
        world->RunFor(0.45);
        EXPECT_EQ(GameController::Instance()->currentLevel, 0);
        world->RunFor(0.1);
        EXPECT_EQ(GameController::Instance()->currentLevel, 2);
    }
}

} // namespace
