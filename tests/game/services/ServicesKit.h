#pragma once
// The service hub as the boot scene has it (hub → scheduler → adapter) in a fresh world, over our
// house ad network without a view, a settable device clock that follows the frames, a player
// record in memory, and settings whose probes point at servers the test starts on loopback.
#include "engine/ads/HouseAdNetwork.h"
#include "engine/core/Assets.h"
#include "engine/core/World.h"
#include "engine/net/NetPolicy.h"
#include "engine/net/Network.h"
#include "engine/net/ServiceSettings.h"
#include "engine/os/DeviceClock.h"
#include "engine/os/SettableDeviceClock.h"
#include "engine/store/Prefs.h"
#include "game/GameTypes.h"
#include "game/flow/MyDebug.h"
#include "game/progress/PrefInfo.h"
#include "game/progress/PrefKey.h"
#include "game/progress/PrefKeys.h"
#include "game/services/AdmobManager.h"
#include "game/services/FireBaseManager.h"
#include "game/services/MasterAdsController.h"
#include "game/services/MasterControl.h"
#include "game/services/UINoInternetPanel.h"
#include "tests/engine/store/LogCapture.h"
#include "tests/game/GameTestSetup.h"

#include <gtest/gtest.h>

#include <memory>

namespace svtest {

struct Services : ::testing::Test {
    std::unique_ptr<zv::World> world;
    zv::test::LogCapture log;
    std::shared_ptr<zv::SettableDeviceClock> clock;
    std::shared_ptr<zv::HouseAdNetwork> network;
    std::shared_ptr<zv::FixedReachability> reach = std::make_shared<zv::FixedReachability>(true);
    MasterControl* hub = nullptr;
    MasterAdsController* ads = nullptr;
    AdmobManager* adapter = nullptr;
    UINoInternetPanel* noInternet = nullptr;
    zv::HouseAdSettings adSettings;
    zv::Json settings = zv::Json::object();

    void SetUp() override {
        zvtest::PrepareServicesTest();
        zv::NetPolicy::Set(zv::Outbound::LoopbackOnly);
        zv::Network::SetReachability(reach);
        clock = std::make_shared<zv::SettableDeviceClock>(zv::DateTime(2026, 6, 1, 12, 0, 0));
        zv::DeviceClock::Set(clock);
        MasterAdsController::isAd = false;
        adSettings.viewTemplate = "";
        adSettings.autoClose = true;
        adSettings.loadLatency = 0.5;
        // Nothing listens on port 9 of loopback: probes there are refused at once.
        settings = {{"probes", {"http://127.0.0.1:9/", "https://127.0.0.1:9/", "https://127.0.0.1:9/", "http://127.0.0.1:9/t"}},
                    {"probeTimeout", 1}};
    }

    // Builds the hub after the test has adjusted the settings.
    void Boot() {
        zv::ServiceSettings::SetCurrent(zv::ServiceSettings::FromJson(settings));
        network = std::make_shared<zv::HouseAdNetwork>(adSettings, zv::HouseAdCatalog::Load("services/houseads"));
        zv::AdNetwork::Set(network);
        world = std::make_unique<zv::World>();
        world->AddSubsystem(std::make_unique<zv::NetSubsystem>(1.0 / 60.0));
        zv::Object* root = world->CreateObject("MasterControl");
        root->SetActive(false);
        zv::Object* sched = root->AddChild("MasterAdsController");
        ads = sched->AddComponent<MasterAdsController>();
        adapter = sched->AddChild("AdmobManager")->AddComponent<AdmobManager>();
        hub = root->AddComponent<MasterControl>();
        root->SetActive(true);
        zv::Object* panel = world->CreateObject("UINoInternetPanel");
        noInternet = panel->AddComponent<UINoInternetPanel>();
        Play(1.5); // the network starts, a video and an interstitial load
    }

    void TearDown() override {
        world.reset();
        zv::AdNetwork::Set(nullptr);
        network.reset();
        zv::Network::SetReachability(nullptr);
        zv::DeviceClock::Set(nullptr);
        zv::Time::SetTimeScale(1);
    }

    // Frames of 1/60 s; the house network runs on the same frames and the device clock follows.
    void Play(double seconds) {
        for (int i = 0; i < int(seconds * 60 + 0.5); ++i) {
            world->Frame();
            network->Tick(1.0 / 60.0);
            clock->AdvanceSeconds(1.0 / 60.0);
        }
    }
    void Frames(int n) { Play(n / 60.0); }

    int Logged(std::initializer_list<std::string_view> words) const { return log.Count(zv::LogLevel::Info, words); }
    int Warned(std::initializer_list<std::string_view> words) const { return log.Count(zv::LogLevel::Warning, words); }
    static int Sent(const std::string& e) {
        int n = 0;
        for (auto& s : FireBaseManager::SentEvents()) n += s == e;
        return n;
    }
};

} // namespace svtest
