#pragma once
// The ad network adapter: it starts the ad network client (zv::AdNetwork::Client(), our local
// house-ad network unless a build installs another), owns one banner view, one interstitial and
// one rewarded video at a time, and reports every outcome to the scheduler. The client may raise
// its events on any thread: each handler only queues the event, and the queue is emptied at the
// start of this component's frame on the main thread. An event from an ad object that has since
// been replaced is dropped.
#include "engine/ads/AdNetworkClient.h"
#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "game/services/IAdsController.h"

#include <deque>
#include <mutex>

class AdmobManager : public zv::Component, public IAdsController {
public:
    MasterAdsController* masterAdsController = nullptr;
    IAdsController* next = nullptr;
    std::string appId = "house-zavuz";
    std::string bannerID = "house-banner";
    std::string interID = "house-interstitial";
    std::string rewardID = "house-rewarded";
    std::string bannerID_TEST = "house-test-banner";
    std::string interID_TEST = "house-test-interstitial";
    std::string rewardID_TEST = "house-test-rewarded";
    std::shared_ptr<zv::IBannerView> bannerView;
    std::shared_ptr<zv::IInterstitialAd> interstitial;
    std::shared_ptr<zv::IRewardedAd> rewardBasedVideoAd;
    bool active = true;
    bool isPause = false;
    bool isDestroyed = false;
    bool isOnReward = false;

    // IAdsController
    void Init(MasterAdsController* ctr, std::function<void()> callback) override;
    void LoadBanner() override;
    bool ShowBanner() override;
    void HideBanner() override;
    void LoadInterstitial() override;
    bool ShowInterstitial() override;
    void LoadInterstitialEvents() override;
    bool IsInterstitialReady() override;
    void LoadRewardedVideo() override;
    bool ShowRewardedVideo() override;
    void OnRewarded() override;
    void LoadNativeAd() override {}
    void ShowNativeAd() override {}
    void HideNativeAd() override {}
    void SetNext(IAdsController* ctr) override { next = ctr; }
    std::string AdapterName() const override { return "AdmobManager"; }

    static bool HasInternet();
    zv::AdRequest CreateAdRequest() const { return {}; }
    void LoadBannerEvents();
    void LoadRewardEvents();
    void DelayActiveBackBtn();

    void OnCreated() override;
    void OnFrame() override;
    // A frame when the network has said something (its worker wakes the loop) or a reward waits.
    double NextWake(double now, double fullFrame) const override;
    void OnAppPause(bool paused) override;
    void OnDestroyed() override;

    // Events waiting for the main thread (tests).
    size_t QueuedEvents() const;

    template <class B>
    static void Reflect(B& t) {
        t.Field("appId", &AdmobManager::appId)
            .Field("bannerID", &AdmobManager::bannerID)
            .Field("interID", &AdmobManager::interID)
            .Field("rewardID", &AdmobManager::rewardID)
            .Field("bannerID_TEST", &AdmobManager::bannerID_TEST)
            .Field("interID_TEST", &AdmobManager::interID_TEST)
            .Field("rewardID_TEST", &AdmobManager::rewardID_TEST)
            .Field("active", &AdmobManager::active)
            .Method("DelayActiveBackBtn", &AdmobManager::DelayActiveBackBtn)
            .Method("LoadRewardedVideo", &AdmobManager::LoadRewardedVideo);
    }

private:
    std::shared_ptr<zv::IAdNetworkClient> client_;
    std::function<void()> initCallback_;
    // Shared with the handlers, which may outlive this component on the network's thread.
    struct EventQueue {
        std::mutex mutex;
        std::deque<std::function<void()>> events;
    };
    std::shared_ptr<EventQueue> queue_ = std::make_shared<EventQueue>();
    bool initDone_ = false;

    // A handler for the client: it queues fn for the main thread.
    std::function<void(zv::AdObject*)> Handler(void (AdmobManager::*fn)(int serial));
    std::function<void(zv::AdObject*, const std::string&)> FailHandler(void (AdmobManager::*fn)(int, const std::string&));
    void OnBannerLoaded(int serial);
    void OnBannerFailed(int serial, const std::string& message);
    void OnInterstitialLoaded(int serial);
    void OnInterstitialFailed(int serial, const std::string& message);
    void OnInterstitialOpening(int serial);
    void OnInterstitialClosed(int serial);
    void OnRewardLoaded(int serial);
    void OnRewardFailed(int serial, const std::string& message);
    void OnRewardOpening(int serial);
    void OnRewardEarned(int serial);
    void OnRewardClosed(int serial);
    // True when the event came from the object now held; a late one is logged and dropped.
    bool Current(const std::shared_ptr<zv::AdObject>& held, int serial, const char* what) const;
    bool Guards(const char* pausedLog) const;
    void HandleInitialized(const std::vector<zv::AdapterStatus>& adapters);
};
