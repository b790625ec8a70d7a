// Our local ad network on its own clock: latency, fill, countdowns, the reward only at the end,
// test ribbons, show failures, and events from its worker thread in the window.
#include "engine/ads/HouseAdNetwork.h"
#include "engine/core/Assets.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <future>
#include <mutex>
#include <thread>

using namespace zv;

namespace {

HouseAdCatalog Catalog() {
    HouseAdCatalog c;
    c.banners = {"sprites/ads/banner_snake.svg"};
    c.interstitials = {"sprites/ads/inter_car.svg"};
    c.rewarded = {{"sprites/ads/video_snake_1.svg", "sprites/ads/video_snake_2.svg", "sprites/ads/video_snake_3.svg"}};
    c.testUnits = {"test-rewarded"};
    return c;
}

std::shared_ptr<HouseAdNetwork> Make(HouseAdSettings s = {}) {
    s.viewTemplate = ""; // no view: the tests read Screen()
    return std::make_shared<HouseAdNetwork>(s, Catalog());
}

struct Events {
    std::vector<std::string> seen;
    void Watch(IRewardedAd& ad) {
        ad.onLoaded = [this](AdObject*) { seen.push_back("loaded"); };
        ad.onFailedToLoad = [this](AdObject*, const std::string& m) { seen.push_back("failed:" + m); };
        ad.onOpening = [this](AdObject*) { seen.push_back("opening"); };
        ad.onUserEarnedReward = [this](AdObject*) { seen.push_back("reward"); };
        ad.onClosed = [this](AdObject*) { seen.push_back("closed"); };
    }
};

// A gate the test opens; a handler on the worker waits at it.
struct Gate {
    std::mutex m;
    std::condition_variable cv;
    bool open = false;
    void Open() {
        {
            std::lock_guard lock(m);
            open = true;
        }
        cv.notify_all();
    }
    void Wait() {
        std::unique_lock lock(m);
        cv.wait(lock, [&] { return open; });
    }
};

// Counts every event raised into an ad; the count outlives the ad's handlers.
std::shared_ptr<std::atomic<int>> CountEvents(AdObject& ad) {
    auto n = std::make_shared<std::atomic<int>>(0);
    ad.onLoaded = [n](AdObject*) { ++*n; };
    ad.onFailedToLoad = [n](AdObject*, const std::string&) { ++*n; };
    ad.onOpening = [n](AdObject*) { ++*n; };
    ad.onClosed = [n](AdObject*) { ++*n; };
    return n;
}

void Advance(HouseAdNetwork& n, double seconds) {
    for (int i = 0; i < int(seconds * 60 + 0.5); ++i) n.Tick(1.0 / 60.0);
}

} // namespace

TEST(HouseAds, ARewardedVideoLoadsAfterItsLatencyAndPaysOnlyAtTheEnd) {
    HouseAdSettings s;
    s.loadLatency = 0.5;
    s.rewardedCountdown = 15;
    auto net = Make(s);
    auto ad = net->CreateRewarded("prod-rewarded");
    Events e;
    e.Watch(*ad);
    ad->Load({});
    Advance(*net, 0.4);
    EXPECT_FALSE(ad->IsLoaded());
    Advance(*net, 0.2);
    EXPECT_TRUE(ad->IsLoaded());
    EXPECT_EQ(e.seen, std::vector<std::string>{"loaded"});

    ASSERT_TRUE(ad->Show());
    EXPECT_FALSE(ad->Show()); // one show at a time
    Advance(*net, 0.1);
    HouseAdScreen screen = net->Screen();
    EXPECT_TRUE(screen.fullScreen);
    EXPECT_TRUE(screen.closeVisible); // a video may always be closed, at the price of its reward
    EXPECT_FALSE(screen.test);
    EXPECT_NEAR(screen.remaining, 14.9, 0.05);
    EXPECT_EQ(screen.picture, "sprites/ads/video_snake_1.svg");
    Advance(*net, 10);
    EXPECT_EQ(net->Screen().picture, "sprites/ads/video_snake_3.svg");
    EXPECT_EQ(e.seen, (std::vector<std::string>{"loaded", "opening"}));
    Advance(*net, 5);
    EXPECT_EQ(e.seen, (std::vector<std::string>{"loaded", "opening", "reward"}));
    EXPECT_TRUE(net->Screen().rewardEarned);
    Advance(*net, 3); // no auto-close: it waits for the player
    EXPECT_TRUE(net->Screen().fullScreen);
    net->CloseFullScreen();
    Advance(*net, 0.05);
    EXPECT_EQ(e.seen, (std::vector<std::string>{"loaded", "opening", "reward", "closed"}));
    EXPECT_FALSE(net->Screen().fullScreen);
    EXPECT_FALSE(ad->IsLoaded()); // used up
}

TEST(HouseAds, ClosingAVideoEarlyForfeitsTheReward) {
    auto net = Make();
    auto ad = net->CreateRewarded("test-rewarded");
    Events e;
    e.Watch(*ad);
    ad->Load({});
    Advance(*net, 1);
    ASSERT_TRUE(ad->Show());
    Advance(*net, 14);
    EXPECT_TRUE(net->Screen().test); // a test unit carries the ribbon
    net->CloseFullScreen();
    Advance(*net, 5);
    EXPECT_EQ(e.seen, (std::vector<std::string>{"loaded", "opening", "closed"}));
}

TEST(HouseAds, AnInterstitialClosesOnlyAfterItsCountdownOrByItselfWithAutoClose) {
    for (bool autoClose : {false, true}) {
        HouseAdSettings s;
        s.interstitialCountdown = 5;
        s.autoClose = autoClose;
        auto net = Make(s);
        auto ad = net->CreateInterstitial("prod-inter");
        int closed = 0;
        ad->onClosed = [&](AdObject*) { ++closed; };
        ad->Load({});
        Advance(*net, 1);
        ASSERT_TRUE(ad->IsLoaded());
        ASSERT_TRUE(ad->Show());
        Advance(*net, 2);
        EXPECT_FALSE(net->Screen().closeVisible);
        net->CloseFullScreen(); // not there yet: nothing happens
        Advance(*net, 0.1);
        EXPECT_EQ(closed, 0);
        Advance(*net, 3);
        EXPECT_TRUE(net->Screen().closeVisible || autoClose);
        if (!autoClose) net->CloseFullScreen();
        Advance(*net, 1);
        EXPECT_EQ(closed, 1) << "autoClose " << autoClose;
    }
}

TEST(HouseAds, FillAndShowFailureFollowTheirSettingsAndTheSeedRepeats) {
    HouseAdSettings none;
    none.fillRate = 0;
    auto net = Make(none);
    auto ad = net->CreateRewarded("r");
    Events e;
    e.Watch(*ad);
    ad->Load({});
    Advance(*net, 1);
    EXPECT_EQ(e.seen, std::vector<std::string>{"failed:No fill."});

    HouseAdSettings failing;
    failing.showFailure = 1;
    auto net2 = Make(failing);
    auto inter = net2->CreateInterstitial("i");
    inter->Load({});
    Advance(*net2, 1);
    EXPECT_TRUE(inter->IsLoaded());
    EXPECT_FALSE(inter->Show());
    EXPECT_FALSE(net2->Screen().fullScreen);

    auto fills = [](uint32_t seed) {
        HouseAdSettings half;
        half.fillRate = 0.5;
        half.seed = seed;
        auto n = Make(half);
        std::string out;
        for (int i = 0; i < 24; ++i) {
            auto b = n->CreateBanner("b", AdPosition::Bottom);
            b->onLoaded = [&](AdObject*) { out += '1'; };
            b->onFailedToLoad = [&](AdObject*, const std::string&) { out += '0'; };
            b->Load({});
            Advance(*n, 0.6);
        }
        return out;
    };
    EXPECT_EQ(fills(3), fills(3));
    EXPECT_NE(fills(3).find('0'), std::string::npos);
    EXPECT_NE(fills(3).find('1'), std::string::npos);
}

TEST(HouseAds, ABannerShowsOnlyOnceLoadedAndADestroyedAdIsSilent) {
    auto net = Make();
    auto banner = net->CreateBanner("b", AdPosition::Bottom);
    banner->Load({});
    banner->Show();
    EXPECT_FALSE(net->Screen().banner); // not loaded yet
    Advance(*net, 1);
    EXPECT_TRUE(net->Screen().banner);
    EXPECT_EQ(net->Screen().bannerPicture, "sprites/ads/banner_snake.svg");
    banner->Hide();
    EXPECT_FALSE(net->Screen().banner);

    auto ad = net->CreateRewarded("r");
    Events e;
    e.Watch(*ad);
    ad->Load({});
    ad->Destroy();
    Advance(*net, 1);
    EXPECT_TRUE(e.seen.empty());
}

TEST(HouseAds, InTheWindowEventsComeFromTheNetworksOwnThread) {
    HouseAdSettings s;
    s.eventsOnWorker = true;
    s.loadLatency = 0.01;
    auto net = Make(s);
    auto ad = net->CreateRewarded("r");
    std::promise<std::thread::id> from;
    ad->onLoaded = [&](AdObject*) { from.set_value(std::this_thread::get_id()); };
    ad->Load({});
    auto f = from.get_future();
    ASSERT_EQ(f.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_NE(f.get(), std::this_thread::get_id());
    EXPECT_TRUE(ad->IsLoaded());
}

TEST(HouseAds, AnAdDroppedWithoutDestroyWhileItLoadsHearsNothing) {
    auto net = Make();
    auto ad = net->CreateInterstitial("i");
    auto events = CountEvents(*ad);
    ad->Load({});
    ad.reset(); // the game let go of it mid-load, as a scene teardown does
    Advance(*net, 1);
    EXPECT_EQ(*events, 0);
    EXPECT_EQ(net->PendingEvents(), 0u);
}

// Quitting while the worker is busy: the handler of one ad holds the worker (at a gate the test
// opens), so a second ad's load is certainly still in flight when the game drops it, and the
// first ad is destroyed while its handler runs. Destroy waits for that handler; nothing reaches
// either ad afterwards; the network, with a long load still pending, stops at once.
TEST(HouseAds, OnQuitTheWorkerRaisesNothingIntoDestroyedAdsAndStopsAtOnce) {
    HouseAdSettings s;
    s.eventsOnWorker = true;
    s.loadLatency = 0;
    auto net = Make(s);

    Gate release;
    std::promise<void> entered;
    std::atomic<bool> firstDone{false};
    auto first = net->CreateRewarded("r");
    first->onLoaded = [&](AdObject*) {
        entered.set_value();
        release.Wait();
        firstDone = true;
    };
    auto second = net->CreateInterstitial("i");
    auto secondEvents = CountEvents(*second);
    std::promise<void> drained;
    auto third = net->CreateBanner("b", AdPosition::Bottom);
    third->onLoaded = [&](AdObject*) { drained.set_value(); };
    first->Load({});
    second->Load({});
    third->Load({}); // raised after the second's, so its arrival means the queue got past it

    ASSERT_EQ(entered.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
    second.reset(); // dropped while its load waits behind the busy worker

    std::promise<void> destroying;
    bool handlerFinishedFirst = false;
    std::thread quitter([&] {
        destroying.set_value();
        first->Destroy();
        first.reset();
        handlerFinishedFirst = firstDone;
    });
    destroying.get_future().wait();
    release.Open();
    quitter.join();
    EXPECT_TRUE(handlerFinishedFirst) << "Destroy returned while the ad's handler still ran";

    ASSERT_EQ(drained.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(*secondEvents, 0);
    third.reset();

    // A load far off: the worker waits on its timer and the destructor must wake it.
    HouseAdSettings slow = s;
    slow.loadLatency = 60;
    auto net2 = Make(slow);
    auto late = net2->CreateRewarded("r");
    auto lateEvents = CountEvents(*late);
    late->Load({});
    EXPECT_EQ(net2->PendingEvents(), 1u);
    net2.reset(); // returns without the load's minute
    late.reset();
    EXPECT_EQ(*lateEvents, 0);
    net.reset();
}

TEST(HouseAds, TheShippedCatalogueNamesPicturesThatExist) {
    Assets::SetRoot(std::string(ZAVUZ_SOURCE_DIR) + "/assets");
    HouseAdCatalog c = HouseAdCatalog::Load("services/houseads");
    ASSERT_FALSE(c.banners.empty());
    ASSERT_FALSE(c.interstitials.empty());
    ASSERT_FALSE(c.rewarded.empty());
    std::vector<std::string> all = c.banners;
    all.insert(all.end(), c.interstitials.begin(), c.interstitials.end());
    for (auto& v : c.rewarded) all.insert(all.end(), v.begin(), v.end());
    for (auto& p : all) EXPECT_TRUE(std::filesystem::exists(Assets::Root() + "/" + p)) << p;
    EXPECT_TRUE(c.IsTestUnit("house-test-rewarded"));
    EXPECT_FALSE(c.IsTestUnit("house-rewarded"));
}
