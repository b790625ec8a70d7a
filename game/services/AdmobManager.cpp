/*
 * Connects one ad network client to MasterAdsController and looks after a banner, an interstitial
 * and a rewarded video. Init starts the client, and HandleInitialized then creates the ad objects.
 * Network callbacks may come from another thread, so they only put closures in queue_; OnFrame
 * runs those on the main thread, where the On... methods do the work. Ad objects are replaced on
 * reload, so each event carries its ad's serial and Current drops those that no longer match.
 */
#include "game/services/AdmobManager.h"

#include "engine/ads/HouseAdNetwork.h"
#include "engine/core/Assets.h"
#include "engine/net/Network.h"
#include "engine/net/ServiceSettings.h"
#include "game/flow/LaunchOptions.h"
#include "game/flow/MyDebug.h"
#include "game/progress/PrefInfo.h"
#include "game/services/FireBaseManager.h"
#include "game/services/MasterAdsController.h"
#include "game/services/MasterControl.h"

namespace {

// The client this build runs with: whatever the platform installed, else our house ads.
std::shared_ptr<zv::IAdNetworkClient> ClientForThisRun() {
    // An installed client wins. The one built below is registered with AdNetwork::Set, so a later
    // call finds it here instead of building a second.
    if (auto c = zv::AdNetwork::Client()) return c;
    zv::HouseAdSettings s = zv::HouseAdSettings::From(zv::ServiceSettings::Current());
    bool headless = LaunchOptions::Current().headless;
    // Headless runs close their ads themselves and raise events on the virtual clock.
    if (headless && !zv::ServiceSettings::Current().Has("ads.autoClose")) s.autoClose = true;
    // Worker events are used only in a normal run with a world that does not ask for deterministic
    // loads; otherwise their timing could vary between runs.
    s.eventsOnWorker = !headless && zv::World::HasCurrent() && !zv::World::Current().DeterministicLoads();
    auto net = std::make_shared<zv::HouseAdNetwork>(s, zv::HouseAdCatalog::Load(s.catalog));
    zv::AdNetwork::Set(net);
    return net;
}

} // namespace

void AdmobManager::OnCreated() {}

bool AdmobManager::HasInternet() {
    if (zv::Network::IsReachable()) return true;
    MyDebug::Log("Error. Check internet connection!");
    return false;
}

// True means the caller may go on; false means the app is paused or this component is destroyed. A
// null pausedLog refuses without logging.
bool AdmobManager::Guards(const char* pausedLog) const {
    if (isPause || isDestroyed) {
        if (pausedLog) MyDebug::Log(pausedLog);
        return false;
    }
    return true;
}

// Builds a network callback that defers fn to the next OnFrame. The closure holds the queue weakly
// and this component through a Ref, so an event that outlives either one is dropped instead of
// touching freed memory.
std::function<void(zv::AdObject*)> AdmobManager::Handler(void (AdmobManager::*fn)(int)) {
    std::weak_ptr<EventQueue> q = queue_;
    zv::Ref<AdmobManager> self(this);
    return [q, self, fn](zv::AdObject* src) {
        // Read now rather than in the queued closure, because the ad object may be gone by the
        // time the closure runs. A null source gives serial 0.
        int serial = src ? src->Serial() : 0;
        auto queue = q.lock();
        if (!queue) return;
        std::lock_guard lock(queue->mutex);
        queue->events.push_back([self, fn, serial] {
            if (AdmobManager* m = self.Get()) (m->*fn)(serial);
        });
    };
}

// The same deferral as Handler, with the error text copied into the closure so that it outlives
// the network's call.
std::function<void(zv::AdObject*, const std::string&)> AdmobManager::FailHandler(void (AdmobManager::*fn)(int, const std::string&)) {
    std::weak_ptr<EventQueue> q = queue_;
    zv::Ref<AdmobManager> self(this);
    return [q, self, fn](zv::AdObject* src, const std::string& message) {
        int serial = src ? src->Serial() : 0;
        auto queue = q.lock();
        if (!queue) return;
        std::lock_guard lock(queue->mutex);
        queue->events.push_back([self, fn, serial, message] {
            if (AdmobManager* m = self.Get()) (m->*fn)(serial, message);
        });
    };
}

size_t AdmobManager::QueuedEvents() const {
    std::lock_guard lock(queue_->mutex);
    return queue_->events.size();
}

// Says whether an event belongs to the ad held now. If ad 4 has been replaced by ad 5, a queued
// event with serial 4 is logged and ignored; so is one that arrives when no ad is held.
bool AdmobManager::Current(const std::shared_ptr<zv::AdObject>& held, int serial, const char* what) const {
    if (held && held->Serial() == serial) return true;
    MyDebug::Log(std::string("ignored a late ") + what + " event of a replaced ad (" + std::to_string(serial) + ")");
    return false;
}

// ---- start-up ----

void AdmobManager::Init(MasterAdsController* ctr, std::function<void()> callback) {
    masterAdsController = ctr;
    MyDebug::Log("INIT template ADS CONTROLLER");
    const zv::ServiceSettings& set = zv::ServiceSettings::Current();
    // Each lookup passes the present value as the fallback, so an id absent from the settings
    // keeps its default.
    appId = set.String("ads.appId", appId);
    bannerID = set.String("ads.bannerID", bannerID);
    interID = set.String("ads.interID", interID);
    rewardID = set.String("ads.rewardID", rewardID);
    bannerID_TEST = set.String("ads.bannerID_TEST", bannerID_TEST);
    interID_TEST = set.String("ads.interID_TEST", interID_TEST);
    rewardID_TEST = set.String("ads.rewardID_TEST", rewardID_TEST);
    MasterControl* hub = MasterControl::Instance();
    // Has to follow the lookups, so the test ids take over from the configured ones, and come
    // before HandleInitialized, which creates the ads from these ids.
    if (hub && hub->adsState == AdsState::AdsTest) {
        bannerID = bannerID_TEST;
        interID = interID_TEST;
        rewardID = rewardID_TEST;
        MyDebug::Log("Android Ads test: ON");
    }
    MyDebug::Log("Initialize ads with app id " + appId);
    // Stored before Initialize, since the answer leads to HandleInitialized, which calls it.
    initCallback_ = std::move(callback);
    client_ = ClientForThisRun();
    std::weak_ptr<EventQueue> q = queue_;
    zv::Ref<AdmobManager> self(this);
    client_->Initialize([q, self](const std::vector<zv::AdapterStatus>& adapters) {
        auto queue = q.lock();
        if (!queue) return;
        std::lock_guard lock(queue->mutex);
        queue->events.push_back([self, adapters] {
            if (AdmobManager* m = self.Get()) m->HandleInitialized(adapters);
        });
    });
}

void AdmobManager::HandleInitialized(const std::vector<zv::AdapterStatus>& adapters) {
    // A repeated answer from the network would otherwise replace the ads and run the start-up
    // callback again.
    if (initDone_) return;
    initDone_ = true;
    for (auto& a : adapters)
        MyDebug::Log("Adapter: " + a.name + (a.state == zv::AdapterState::Initialized ? " is initialized." : " not ready."));
    // The ads are only created here; nothing is requested until one of the Load methods runs.
    rewardBasedVideoAd = client_->CreateRewarded(rewardID);
    interstitial = client_->CreateInterstitial(interID);
    bannerView = client_->CreateBanner(bannerID, zv::AdPosition::Bottom);
    LoadBannerEvents();
    LoadInterstitialEvents();
    LoadRewardEvents();
    // Comes last, so the callback can already load ads that exist and have their handlers
    // attached.
    if (initCallback_) initCallback_();
}

// Asks for a frame at once while a reward or a network event is waiting, since OnFrame is what
// delivers them.
double AdmobManager::NextWake(double now, double) const { return isOnReward || QueuedEvents() > 0 ? now : kNoWake; }

void AdmobManager::OnFrame() {
    // Everything the network said since the last frame, in order, on the main thread.
    std::deque<std::function<void()>> events;
    {
        std::lock_guard lock(queue_->mutex);
        // Swapping keeps the lock short and lets the closures run without it. A handler can then
        // cause a new network event without blocking on the mutex; that event waits for the next
        // frame.
        events.swap(queue_->events);
    }
    for (auto& e : events) e();
    // The reward goes out after the whole batch. If earned and closed arrive together, the
    // controller hears OnRewardedClosed first and OnRewarded second. The flag is cleared before
    // the call, so a reward raised during it is kept for the next frame.
    if (isOnReward) {
        isOnReward = false;
        if (masterAdsController) masterAdsController->OnRewarded();
    }
}

void AdmobManager::OnAppPause(bool paused) {
    isPause = paused;
    MyDebug::Log("AdmobManager paused: " + zv::ToText(paused));
}

void AdmobManager::OnDestroyed() {
    MyDebug::Log("AdmobManager destroyed");
    // Set before the teardown, so any guarded load or show from here on is refused.
    isDestroyed = true;
    // Every ad object goes now, on the main thread: once Destroy returns the network raises
    // nothing more into this component's handlers, even from its own thread.
    if (interstitial) interstitial->Destroy();
    if (bannerView) bannerView->Destroy();
    if (rewardBasedVideoAd) rewardBasedVideoAd->Destroy();
    interstitial.reset();
    bannerView.reset();
    rewardBasedVideoAd.reset();
}

// ---- banner ----

void AdmobManager::LoadBannerEvents() {
    if (!bannerView) return;
    bannerView->onLoaded = Handler(&AdmobManager::OnBannerLoaded);
    bannerView->onFailedToLoad = FailHandler(&AdmobManager::OnBannerFailed);
}

void AdmobManager::LoadBanner() {
    if (!HasInternet()) return;
    if (!PrefInfo::IsUsingAd()) return;
    if (!Guards("APP IS PAUSED or DESTROYED. DON'T LOAD BANNER")) return;
    // The banner object is reused for each load, unlike the interstitial and the rewarded video,
    // which are created anew.
    if (bannerView) bannerView->Load(CreateAdRequest());
}

bool AdmobManager::ShowBanner() {
    if (!HasInternet()) return false;
    if (!Guards("APP IS PAUSED or DESTROYED. DON'T LOAD INTERSTITIAL")) return false;
    if (!PrefInfo::IsUsingAd()) return false;
    MyDebug::Log("SHOW BANNER ");
    if (bannerView) bannerView->Show();
    return true;
}

void AdmobManager::HideBanner() {
    if (!bannerView) return;
    MyDebug::Log("HIDE BANNER");
    bannerView->Hide();
}

void AdmobManager::OnBannerLoaded(int serial) {
    if (!Current(bannerView, serial, "banner loaded")) return;
    MyDebug::Log("Handle Banner Ad Loaded event received");
    // Records this adapter as the one holding a loaded banner; the interstitial and rewarded
    // handlers do the same for theirs.
    if (masterAdsController) masterAdsController->currentLoadedBannerCtr = this;
}

void AdmobManager::OnBannerFailed(int serial, const std::string& message) {
    if (!Current(bannerView, serial, "banner failed")) return;
    MyDebug::Log("HandleFailedToReceiveAd event received with message: " + message);
}

// ---- interstitial ----

void AdmobManager::LoadInterstitial() {
    if (!active || !PrefInfo::IsUsingAd()) return;
    if (!HasInternet()) return;
    if (!Guards("APP IS PAUSED or DESTROYED. DON'T LOAD INTERSTITIAL")) return;
    if (!client_) return;
    MyDebug::Log("LOAD LOAD INTERSITITIAL");
    // A fresh object per load gives a new serial, which lets Current reject whatever the old one
    // still has queued.
    if (interstitial) interstitial->Destroy();
    interstitial = client_->CreateInterstitial(interID);
    // Handlers are attached before Load, so that a quick answer is not missed.
    LoadInterstitialEvents();
    interstitial->Load(CreateAdRequest());
}

void AdmobManager::LoadInterstitialEvents() {
    if (!interstitial) return;
    interstitial->onLoaded = Handler(&AdmobManager::OnInterstitialLoaded);
    interstitial->onFailedToLoad = FailHandler(&AdmobManager::OnInterstitialFailed);
    interstitial->onOpening = Handler(&AdmobManager::OnInterstitialOpening);
    interstitial->onClosed = Handler(&AdmobManager::OnInterstitialClosed);
}

bool AdmobManager::IsInterstitialReady() {
    // Offline counts as not ready, even if an interstitial is already loaded.
    if (!HasInternet()) return false;
    if (!Guards("APP IS PAUSED or DESTROYED. DON'T LOAD INTERSTITIAL")) return false;
    return interstitial && interstitial->IsLoaded();
}

bool AdmobManager::ShowInterstitial() {
    if (!active) return false;
    // The order matters: Show runs only after the other tests pass, and its own refusal falls
    // through to the failure report below.
    if (PrefInfo::IsUsingAd() && IsInterstitialReady() && interstitial->Show()) {
        MyDebug::Log("SHOW INTER");
        return true;
    }
    // Reports the refusal at once so the controller is not left waiting. On success the report
    // comes later, with true, from OnInterstitialClosed. An inactive adapter returns above without
    // reporting.
    if (masterAdsController) masterAdsController->InterstitialCallback(false);
    return false;
}

void AdmobManager::OnInterstitialLoaded(int serial) {
    if (!Current(interstitial, serial, "interstitial loaded")) return;
    MyDebug::Log("HandleInterstitialLoaded event received");
    if (masterAdsController) masterAdsController->currentLoadedInterstitialCtr = this;
}

void AdmobManager::OnInterstitialFailed(int serial, const std::string& message) {
    if (!Current(interstitial, serial, "interstitial failed")) return;
    MyDebug::Log("HandleInterstitialFAILTOLOAD Loaded event received: " + message);
    FireBaseManager::LogEvent("ADS_INTER_FAILED");
    // A failed load is reported in the same way as a failed show.
    if (masterAdsController) masterAdsController->InterstitialCallback(false);
}

void AdmobManager::OnInterstitialOpening(int serial) {
    if (!Current(interstitial, serial, "interstitial opening")) return;
    MyDebug::Log("HandleInterstitialOpening event received");
}

void AdmobManager::OnInterstitialClosed(int serial) {
    if (!Current(interstitial, serial, "interstitial closed")) return;
    MyDebug::Log("HandleInterstitial CLOSED event received");
    if (masterAdsController) masterAdsController->InterstitialCallback(true);
    // The next load is put off by 2, and the method is named by a string, so renaming it means
    // changing this too.
    Invoke("DelayActiveBackBtn", 2);
    // A shown interstitial is spent. Until the next load none is held, so IsInterstitialReady
    // gives false and late events are dropped.
    interstitial->Destroy();
    interstitial.reset();
}

void AdmobManager::DelayActiveBackBtn() {
    // Goes through the controller rather than this class's own LoadInterstitial, leaving the
    // choice of what to load to it.
    if (masterAdsController) masterAdsController->LoadInterstitial();
}

// ---- rewarded video ----

void AdmobManager::LoadRewardEvents() {
    if (!rewardBasedVideoAd) return;
    MyDebug::Log("LOAD REWARD EVENTS");
    rewardBasedVideoAd->onLoaded = Handler(&AdmobManager::OnRewardLoaded);
    rewardBasedVideoAd->onFailedToLoad = FailHandler(&AdmobManager::OnRewardFailed);
    rewardBasedVideoAd->onOpening = Handler(&AdmobManager::OnRewardOpening);
    rewardBasedVideoAd->onUserEarnedReward = Handler(&AdmobManager::OnRewardEarned);
    rewardBasedVideoAd->onClosed = Handler(&AdmobManager::OnRewardClosed);
}

// There is no IsUsingAd test here or in ShowRewardedVideo, so players without ads can still watch
// a video for a reward.
void AdmobManager::LoadRewardedVideo() {
    if (!HasInternet()) return;
    if (!Guards("APP IS PAUSED or DESTROYED. DON'T LOAD REWARD")) return;
    if (!client_) return;
    MyDebug::Log("LOAD REWARDED VIDEO " + rewardID);
    if (rewardBasedVideoAd) rewardBasedVideoAd->Destroy();
    rewardBasedVideoAd = client_->CreateRewarded(rewardID);
    LoadRewardEvents();
    rewardBasedVideoAd->Load(CreateAdRequest());
    MyDebug::Log("REWARDED VIDEO REQUESTED");
}

bool AdmobManager::ShowRewardedVideo() {
    if (!HasInternet()) return false;
    if (!Guards("APP IS PAUSED or DESTROYED. DON'T LOAD INTERSTITIAL")) return false;
    if (!rewardBasedVideoAd) return false;
    bool loaded = rewardBasedVideoAd->IsLoaded();
    MyDebug::Log("REWARDED VIDEO LOADED: " + zv::ToText(loaded));
    if (!loaded) return false;
    MyDebug::Log("SHOW REWARDED VIDEO");
    // True means only that the video opened; the reward arrives separately through OnRewardEarned.
    return rewardBasedVideoAd->Show();
}

void AdmobManager::OnRewarded() {
    MyDebug::Log("ON REWARDed");
    // Only raises a flag; OnFrame passes the reward on once the current batch of events is done.
    isOnReward = true;
}

void AdmobManager::OnRewardLoaded(int serial) {
    if (!Current(rewardBasedVideoAd, serial, "rewarded loaded")) return;
    MyDebug::Log("HandleRewardBasedVideoLoaded event received");
    if (!masterAdsController) return;
    masterAdsController->currentLoadedRewardCtr = this;
    MyDebug::Log(AdapterName() + " showReward: " + zv::ToText(masterAdsController->showReward));
}

void AdmobManager::OnRewardFailed(int serial, const std::string& message) {
    if (!Current(rewardBasedVideoAd, serial, "rewarded failed")) return;
    MyDebug::Log("HandleRewardedAdFailedToLoad event received with message: " + message);
    // Lets the controller end a request that this load was meant to serve.
    if (masterAdsController) masterAdsController->OnFail();
    FireBaseManager::LogEvent("ADS_REWARDED_FAILED");
}

void AdmobManager::OnRewardOpening(int serial) {
    if (!Current(rewardBasedVideoAd, serial, "rewarded opening")) return;
    MyDebug::Log("HandleRewardBasedVideoOpened event received");
}

void AdmobManager::OnRewardEarned(int serial) {
    // A reward from a replaced video is not paid out.
    if (!Current(rewardBasedVideoAd, serial, "reward earned")) return;
    OnRewarded();
    MyDebug::Log("User earned the reward of video " + std::to_string(serial));
}

void AdmobManager::OnRewardClosed(int serial) {
    if (!Current(rewardBasedVideoAd, serial, "rewarded closed")) return;
    MyDebug::Log("HandleRewardBasedVideoClosed event received");
    if (masterAdsController) masterAdsController->OnRewardedClosed();
    // Prepares the next video after a delay of 1. The closed object stays held until
    // LoadRewardedVideo destroys and replaces it.
    Invoke("LoadRewardedVideo", 1);
}
