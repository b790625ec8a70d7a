/*
 * Sets up the objects a reward pays into and flies towards, then lets tests step frames, counted
 * as 60 a second, until a state is reached. Derived fixtures run this SetUp first and load their
 * page afterwards, so the wallet, hub and effect are already in place when the page starts. The
 * random source is seeded with a fixed number on each setup, so draws and icon scatter repeat from
 * run to run.
 */
#pragma once
// A screen world with what the rewards need: the wallet, the service hub, the fly-in effect with
// its destination, and the shipped reward pages made from their own files.
#include "engine/core/Random.h"

#include <algorithm>
#include <cmath>
#include "engine/os/Vibrator.h"
#include "engine/os/LogVibrator.h"
#include "game/progress/CoinManager.h"
#include "game/progress/PrefInfo.h"
#include "game/progress/PrefKeys.h"
#include "game/rewards/DailyRewardManager.h"
#include "game/rewards/RewardEffect.h"
#include "game/rewards/SpinPanel.h"
#include "game/rewards/SpinPanelOld.h"
#include "game/rewards/UIDailyGiftPanel.h"
#include "game/services/MasterControl.h"
#include "../screens/PanelTestKit.h"

namespace rewardtest {

struct RewardWorld : screentest::ScreenWorld {
    CoinManager* wallet = nullptr;
    MasterControl* hub = nullptr;
    RewardEffect* fly = nullptr;
    zv::Object* flyTarget = nullptr;
    std::shared_ptr<zv::LogVibrator> vibrator;

    void SetUp() override {
        ScreenWorld::SetUp();
        zv::Random::Seed(20);
        vibrator = std::make_shared<zv::LogVibrator>();
        zv::Vibrator::Set(vibrator);
        wallet = Make<CoinManager>("Coins");
        hub = Make<MasterControl>("Hub");
        hub->adsState = AdsState::UnlockAll;
        zv::Object* f = world->CreateObject("Fly", canvas);
        f->AddComponent<zv::UiRect>();
        zv::Object* pool = world->CreateObject("Pool", f);
        flyTarget = world->CreateObject("Target", f);
        flyTarget->SetPosition({190, 1795, 0});
        fly = f->AddComponent<RewardEffect>();
        fly->holderCoin = zv::Ref<zv::Object>(pool);
        fly->prefabCoin = "prefabs/RewardCoin";
        // All three entries point at one object, so icons end at the same place whichever target
        // is picked.
        fly->targets = {zv::Ref<zv::Object>(flyTarget), zv::Ref<zv::Object>(flyTarget), zv::Ref<zv::Object>(flyTarget)};
        fly->sprites = {"sprites/ui/icons/coin.svg", "sprites/ui/icons/gem.svg", "sprites/ui/icons/hint.svg"};
        // Runs after the effect's references are filled, so its first frame sees the complete
        // setup.
        Frames(1);
    }
    void TearDown() override {
        zv::Vibrator::Set(nullptr);
        ScreenWorld::TearDown();
    }

    template <class T>
    T* LoadPage(const std::string& asset) {
        std::string error;
        const zv::Object* t = zv::Assets::LoadTemplate(asset, &error);
        // ASSERT_TRUE cannot be used in a function that returns a value, so a failed load is
        // recorded here and passed on as null for the caller to assert.
        EXPECT_TRUE(t) << error;
        if (!t) return nullptr;
        zv::Object* o = zv::Assets::Instantiate(t, canvas);
        return o ? o->GetComponent<T>() : nullptr;
    }
    static bool Shown(const zv::Ref<zv::Object>& o) { return o && o->ActiveSelf(); }
    int ActiveIcons() const {
        // The list is the pool and keeps its icons between flights, so its size says nothing about
        // what is on screen.
        int n = 0;
        for (auto& i : fly->listCoinTransform)
            if (i && i->ActiveSelf()) ++n;
        return n;
    }
    // The most icons shown at once over `seconds` of frames.
    int MostIcons(double seconds) {
        int most = 0;
        for (int i = 0; i < int(seconds * 60); ++i) {
            Frames(1);
            most = std::max(most, ActiveIcons());
        }
        return most;
    }
    // Runs frames until the condition holds, at most `seconds` of virtual time; true when it held.
    template <class F>
    bool RunUntil(F done, double seconds) {
        // The condition is tested before each frame and once more after the last: 0.4 s means at
        // most 24 frames and 25 tests. If it already holds, no frame runs.
        for (int i = 0; i < int(seconds * 60); ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }
};

} // namespace rewardtest
