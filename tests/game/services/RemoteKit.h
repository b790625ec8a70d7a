/*
 * Gives the service tests a common starting state and a way to move time. SetUp resets the
 * process-wide statics before it creates the world, and TearDown drops the world first, then
 * clears what it may have been using. In between, a test starts the facade with AddFirebase, runs
 * frames with Play and reads the outcome from the captured log or the queue. A derived fixture has
 * to call Remote::SetUp before its own steps and Remote::TearDown after them.
 */
#pragma once
// A fresh world with FireBaseManager (and what a test adds beside it), an in-memory player record,
// a data folder of the test's own for the queues, and a device clock that follows the frames.
#include "engine/core/Assets.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/notify/ReminderService.h"
#include "engine/os/DataFolder.h"
#include "engine/os/DeviceClock.h"
#include "engine/os/SettableDeviceClock.h"
#include "engine/store/AnalyticsQueue.h"
#include "engine/store/Prefs.h"
#include "game/GameTypes.h"
#include "game/flow/MyDebug.h"
#include "game/progress/HeartManager.h"
#include "game/progress/PrefKey.h"
#include "game/services/FireBaseManager.h"
#include "game/services/RemoteConfig.h"
#include "game/services/RemoteSettings.h"
#include "tests/engine/store/LogCapture.h"
#include "tests/engine/store/TempDir.h"
#include "tests/game/GameTestSetup.h"

#include <gtest/gtest.h>

#include <memory>

namespace rctest {

struct Remote : ::testing::Test {
    zv::test::TempDir dir;
    zv::test::LogCapture log;
    std::unique_ptr<zv::World> world;
    // Shared with DeviceClock, so a test can set the time while the game code is reading it.
    std::shared_ptr<zv::SettableDeviceClock> clock =
        std::make_shared<zv::SettableDeviceClock>(zv::DateTime(2026, 12, 25, 23, 30, 0));
    // Owned by the world; after the world is replaced this pointer is stale until AddFirebase is
    // called again.
    FireBaseManager* firebase = nullptr;

    void SetUp() override {
        zvtest::PrepareServicesTest();
        zv::DataFolder::Set(dir.Path().string());
        zv::DeviceClock::Set(clock);
        FireBaseManager::ResetService();
        RemoteSettings::Current() = RemoteSettings{};
        RemoteConfig::ResetLog();
        HeartManager::REFILL_TIMES = HeartManager::kBuiltInRefillTimes;
        world = std::make_unique<zv::World>();
    }
    void TearDown() override {
        world.reset();
        FireBaseManager::ResetService();
        zv::ReminderService::SetCurrent(nullptr);
        zv::DeviceClock::Set(nullptr);
        // The time scale is global, so a test that changed it would otherwise slow or speed up the
        // next one.
        zv::Time::SetTimeScale(1);
        HeartManager::REFILL_TIMES = HeartManager::kBuiltInRefillTimes;
    }

    // The facade as the hub has it: a child of the hub's object, started through Init.
    FireBaseManager* AddFirebase(bool init = true) {
        zv::Object* o = world->CreateObject("FireBaseManager");
        firebase = o->AddComponent<FireBaseManager>();
        if (init) firebase->Init();
        return firebase;
    }
    void Play(double seconds) {
        // Adding 0.5 rounds to the nearest frame, so a product just under a whole number loses
        // none: 0.1 seconds gives 6 frames.
        for (int i = 0; i < int(seconds * 60 + 0.5); ++i) {
            world->Frame();
            // The clock moves after the frame, so the first frame still sees the time the test
            // set.
            clock->AdvanceSeconds(1.0 / 60.0);
        }
    }
    std::vector<std::string> Queued() const {
        std::vector<std::string> names;
        // Without an open queue the result is an empty list, the same as for a queue with nothing
        // pending.
        if (zv::AnalyticsQueue* q = FireBaseManager::Queue())
            for (auto& r : q->Pending(1000)) names.push_back(r.name);
        return names;
    }
    int Errors(std::initializer_list<std::string_view> words) const { return log.Count(zv::LogLevel::Error, words); }
    int Infos(std::initializer_list<std::string_view> words) const { return log.Count(zv::LogLevel::Info, words); }
};

} // namespace rctest
