// The hub's connectivity check against servers on loopback, the no-internet panel, and the
// adapter's handling of events from other threads and from replaced ads.
#include "tests/LoopbackServer.h"
#include "engine/os/AppLookup.h"
#include "engine/ui/UiRect.h"
#include "game/services/AdInterPanel.h"
#include "game/flow/Controller.h"
#include "game/services/AdPanel.h"
#include "tests/game/services/ServicesKit.h"

#include <filesystem>
#include <fstream>
#include <thread>

using namespace svtest;

namespace {

void Unlock(int n) { PrefInfo::SetTotalUnlockedLevel(n, GameMode::Mode0); }

std::vector<std::string> Four(const std::string& url) { return {url, url, url, url}; }

} // namespace

TEST_F(Services, TheCheckIsOnlineWhenAProbeGetsBytesAndSetsIsConnected) {
    zvtest::LoopbackServer server("{\"utc\":\"now\"}");
    settings["probes"] = {server.Url("/"), "https://127.0.0.1:9/", "https://127.0.0.1:9/", server.Url("/time")};
    Boot();
    int result = -1;
    hub->CheckInternet([&](bool ok) { result = ok; }, false);
    Play(1.9);
    EXPECT_EQ(result, -1); // 2 s of unscaled time first
    Play(1.5);
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(hub->isConnected);
    EXPECT_GE(server.Requests(), 1);
}

TEST_F(Services, StalledProbesTimeOutAndThePleaseWaitPanelGoesAway) {
    zvtest::LoopbackServer silent("", true);
    settings["probes"] = Four(silent.Url("/"));
    settings["probeTimeout"] = 0.6;
    Boot();
    zv::Object* wait = world->CreateObject("PleaseWait");
    wait->SetActive(false);
    zv::Object* holder = world->CreateObject("Controller");
    holder->SetActive(false);
    holder->AddComponent<Controller>()->pleaseWaitPanel = zv::Ref<zv::Object>(wait);
    holder->SetActive(true);
    int result = -1;
    hub->isConnected = true;
    hub->StartSequence(hub->checkInternetConnection([&](bool ok) { result = ok; }, true));
    Play(0.4);
    EXPECT_TRUE(wait->ActiveSelf()); // the first probe is slow: please wait
    Play(3.5);
    EXPECT_EQ(result, 0); // all four probes ended, none hung
    EXPECT_FALSE(wait->ActiveSelf()); // and the panel is gone with the check
    EXPECT_FALSE(hub->isConnected);
    EXPECT_EQ(hub->ChecksRunning(), 0);
    EXPECT_EQ(silent.Requests(), 4);
    EXPECT_EQ(Logged({"4 : 0"}), 1);
}

TEST_F(Services, AtTimeScaleZeroTheFirstProbeWaitsForItsRequestAndThePingStillTimesOut) {
    zvtest::LoopbackServer silent("", true);
    settings["probes"] = Four(silent.Url("/"));
    settings["probeTimeout"] = 0.5;
    settings["pingTimeout"] = 5;
    Boot();
    zv::Time::SetTimeScale(0);
    int result = -1;
    hub->StartSequence(hub->checkInternetConnection([&](bool ok) { result = ok; }, false));
    Play(3.5); // the game-time limit is frozen; the request's own limit still ends it
    EXPECT_EQ(result, 0);

    // A best host the ping can never reach: the ping stage gives up after 5 s of unscaled time.
    hub->bestHost = "10.1.2.3";
    result = -1;
    hub->CheckInternet([&](bool ok) { result = ok; }, false);
    Play(6.5);
    EXPECT_EQ(result, -1);
    Play(0.7);
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(hub->isConnected);
}

TEST_F(Services, OfflineTheCheckSaysSoAfterTwoSecondsWithoutPinging) {
    Boot();
    reach->reachable = false;
    int result = -1;
    hub->CheckInternet([&](bool ok) { result = ok; }, false);
    Play(2.1);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Logged({"IS DONE"}), 0);
}

TEST_F(Services, TheNoInternetPanelOnlyWhenTheDeviceIsOffline) {
    adSettings.fillRate = 0; // online, but no video to be had
    zvtest::LoopbackServer server("ok");
    settings["probes"] = Four(server.Url("/"));
    Boot();
    Play(0.1);
    EXPECT_FALSE(noInternet->Obj().ActiveSelf());
    std::vector<bool> heard;
    hub->ShowRewardedAd([&](bool ok) { heard.push_back(ok); });
    Play(4);
    EXPECT_FALSE(heard.empty());
    EXPECT_TRUE(hub->isConnected);
    EXPECT_FALSE(noInternet->Obj().ActiveSelf()); // an online player is not told to check the connection

    // The network gone: the request shows the panel and nothing else happens.
    reach->reachable = false;
    heard.clear();
    hub->ShowRewardedAd([&](bool ok) { heard.push_back(ok); });
    EXPECT_TRUE(noInternet->Obj().ActiveSelf());
    Play(1);
    EXPECT_TRUE(heard.empty());
    noInternet->Deactive();
    EXPECT_FALSE(noInternet->Obj().ActiveSelf());
}

TEST_F(Services, InitTwiceStartsTheServicesOnce) {
    Boot();
    int before = Logged({"INIT ADS CONTROLLER"});
    hub->Init();
    hub->Init();
    EXPECT_EQ(Logged({"INIT ADS CONTROLLER"}), before);
    EXPECT_EQ(before, 1);
}

TEST_F(Services, TheHubOpensOnlySafeLinksAndLooksUpValidIds) {
    Boot();
    EXPECT_TRUE(hub->OpenURL("https://play.example.com/store/apps/details?id=com.example.zavuz"));
    EXPECT_FALSE(hub->OpenURL("-e https://example.com"));
    EXPECT_FALSE(hub->CheckAppInstallation("../../bin/sh"));
    EXPECT_FALSE(hub->CheckAppInstallation("com.example.not.installed"));
}

// ---- the adapter and a client of our own making ----

namespace {

struct FakeRewarded : zv::IRewardedAd {
    bool loaded = false;
    void Load(const zv::AdRequest&) override {}
    bool IsLoaded() const override { return loaded; }
    bool Show() override { return loaded; }
    void Destroy() override {}
};
struct FakeInter : zv::IInterstitialAd {
    void Load(const zv::AdRequest&) override {}
    bool IsLoaded() const override { return false; }
    bool Show() override { return false; }
    void Destroy() override {}
};
struct FakeBanner : zv::IBannerView {
    void Load(const zv::AdRequest&) override {}
    void Show() override {}
    void Hide() override {}
    void Destroy() override {}
};
struct FakeClient : zv::IAdNetworkClient {
    std::vector<std::shared_ptr<FakeRewarded>> rewarded;
    int serial = 0;
    void Initialize(std::function<void(const std::vector<zv::AdapterStatus>&)> done) override {
        std::thread([done] { done({{"Fake", zv::AdapterState::Initialized}}); }).join();
    }
    std::shared_ptr<zv::IBannerView> CreateBanner(const std::string& u, zv::AdPosition) override {
        auto b = std::make_shared<FakeBanner>();
        b->SetIdentity(u, ++serial);
        return b;
    }
    std::shared_ptr<zv::IInterstitialAd> CreateInterstitial(const std::string& u) override {
        auto i = std::make_shared<FakeInter>();
        i->SetIdentity(u, ++serial);
        return i;
    }
    std::shared_ptr<zv::IRewardedAd> CreateRewarded(const std::string& u) override {
        auto r = std::make_shared<FakeRewarded>();
        r->SetIdentity(u, ++serial);
        rewarded.push_back(r);
        return r;
    }
};

} // namespace

TEST_F(Services, EventsFromOtherThreadsWaitForTheMainThreadAndLateOnesAreDropped) {
    Boot();
    auto fake = std::make_shared<FakeClient>();
    zv::AdNetwork::Set(fake);
    // A second adapter over the fake client, under a scheduler of its own.
    zv::Object* root = world->CreateObject("Sched2");
    root->SetActive(false);
    auto* sched = root->AddComponent<MasterAdsController>();
    auto* a = root->AddChild("Adapter")->AddComponent<AdmobManager>();
    root->SetActive(true);
    sched->masterControl = hub;
    sched->Init();
    EXPECT_EQ(a->QueuedEvents(), 1u); // the init callback came on another thread and waits
    Frames(2);
    ASSERT_EQ(fake->rewarded.size(), 2u); // made at init, then reloaded on the first frame
    auto old = fake->rewarded[0];
    auto current = fake->rewarded[1];
    std::thread([&] {
        old->onLoaded(old.get());         // late: its object was replaced
        current->onLoaded(current.get()); // this one counts
    }).join();
    EXPECT_EQ(sched->currentLoadedRewardCtr, nullptr); // nothing touched off the main thread
    EXPECT_EQ(a->QueuedEvents(), 2u);
    Frames(1);
    EXPECT_EQ(sched->currentLoadedRewardCtr, a);
    EXPECT_EQ(Logged({"ignored a late rewarded loaded event"}), 1);
    // A reward and a close in the same moment: one reward, reported the frame it is handled.
    current->loaded = true;
    std::thread([&] {
        current->onUserEarnedReward(current.get());
        current->onClosed(current.get());
    }).join();
    int rewards = Logged({"ON REWARD MAC"});
    Frames(1);
    EXPECT_EQ(Logged({"ON REWARD MAC"}), rewards + 1);
    zv::AdNetwork::Set(network);
}

TEST_F(Services, TheBannerAreaLiftsWhatWouldSitUnderTheBannerAndHidesWithoutAds) {
    for (bool adsOn : {true, false}) {
        PrefInfo::SetAd(adsOn);
        Boot();
        zv::Object* button = world->CreateObject("HomeButton");
        auto* rect = button->AddComponent<zv::UiRect>();
        rect->SetAnchoredPosition({100, 100});
        zv::Object* area = world->CreateObject("AdPanel");
        area->SetActive(false);
        auto* panel = area->AddComponent<AdPanel>();
        panel->lift = {zv::Ref<zv::UiRect>(rect)};
        panel->bannerHeight = 140;
        area->SetActive(true);
        Frames(2);
        EXPECT_EQ(area->ActiveSelf(), adsOn);
        EXPECT_FLOAT_EQ(rect->AnchoredPosition().y, adsOn ? 240.0f : 100.0f) << "ads " << adsOn;
        ads->HideBanner(); // the banner area goes with the banner
        EXPECT_FALSE(area->ActiveSelf());
        EXPECT_FLOAT_EQ(rect->AnchoredPosition().y, 100.0f);
        TearDown();
    }
}

TEST_F(Services, TheCrossPromotionShowsAfterSixMinutesThenEveryThreeAndNeverWhenInstalled) {
    Boot();
    zv::Object* o = world->CreateObject("AdInterPanel");
    o->SetActive(false);
    auto* promo = o->AddComponent<AdInterPanel>();
    zv::DateTime created = clock->Now();
    o->SetActive(true);
    Frames(1);
    promo->packageId = "com.example.zavuz.promoted";
    Unlock(50);
    clock->Set(created.AddMinutes(6)); // exactly six minutes after start: not yet
    EXPECT_FALSE(promo->SetUp());
    clock->AdvanceSeconds(1);
    Unlock(49);
    EXPECT_FALSE(promo->SetUp()); // below Mode0 level 50
    Unlock(50);
    ASSERT_TRUE(promo->SetUp());
    EXPECT_TRUE(promo->IsOpen());
    EXPECT_EQ(zv::Time::TimeScale(), 0);
    EXPECT_EQ(Sent("OFFLINE_AD_SHOW"), 1);
    ads->countGame = 2;
    promo->Close();
    EXPECT_EQ(zv::Time::TimeScale(), 1);
    EXPECT_EQ(ads->countGame, 0);
    EXPECT_EQ(PrefKeys::TimeToShowAds.Get().Format(), clock->Now().Format()); // whole seconds, as stored
    clock->AdvanceSeconds(3 * 60);
    EXPECT_FALSE(promo->SetUp()); // at most once every three minutes
    clock->AdvanceSeconds(1);
    auto dir = std::filesystem::temp_directory_path() / ("zv-promo-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "com.example.zavuz.promoted.desktop") << "[Desktop Entry]\n";
    zv::AppLookup::Folders().insert(zv::AppLookup::Folders().begin(), dir.string());
    EXPECT_FALSE(promo->SetUp()); // the promoted app is already there
    zv::AppLookup::Folders().erase(zv::AppLookup::Folders().begin());
    std::filesystem::remove_all(dir);
    EXPECT_TRUE(promo->SetUp());
}
