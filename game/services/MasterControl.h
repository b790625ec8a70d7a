#pragma once
// The service hub: one component on an object that survives scene loads, with the ad scheduler
// and the remote configuration and analytics facade on its children. Screens reach ads, the connectivity
// check, the app lookup and links through it. Rewarded videos: a screen passes a callback taking
// one flag; it hears true at most once per request (then the callback is dropped), false maybe
// more than once, and acts on true only.
#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/net/Ping.h"
#include "game/progress/GameTypesEnums.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class MasterAdsController;
class FireBaseManager;

class MasterControl : public zv::Component {
public:
    static MasterControl* Instance() { return instance_.Get(); }

    MasterAdsController* adsController = nullptr;
    FireBaseManager* firebaseManager = nullptr;
    bool isInit = false;
    bool isConnected = false;
    std::vector<std::string> hosts{"127.0.0.1", "127.0.0.2", "::1"};
    std::string bestHost = "127.0.0.1";
    AdsState adsState = AdsState::AdsProduction;
    std::function<void(bool)> rewardCallBack;

    // From the services settings: the probe URLs (four), their time limit, the ping's.
    std::vector<std::string> probes;
    float probeTimeout = 5;
    float pingTimeout = 5;
    int pingPort = 80;

    void OnCreated() override;
    void OnFirstFrame() override;
    void OnLowMemory() override;
    void Init();
    void ShowRewardedAd(std::function<void(bool)> callback);
    void OnRewardedAd();
    void OnFail();
    bool ShowInterstitialAd(zv::Component* panel = nullptr);
    void ShowBanner();
    void HideBanner();
    void CheckInternet();
    void CheckInternet(std::function<void(bool)> action, bool useWaitingUI);
    bool CheckAppInstallation(const std::string& bundleId);
    bool OpenURL(const std::string& link);
    void ToStore() {}

    zv::Seq DoFindBestHost();
    zv::Seq DoCheckInternet(std::function<void(bool)> action, bool useWaitingUI);
    zv::Seq checkInternetConnection(std::function<void(bool)> action, bool useWaitingUI);

    // Whether a connectivity check is running (tests, the please-wait panel).
    int ChecksRunning() const { return checksRunning_; }

    template <class B>
    static void Reflect(B& t) {
        t.Field("adsState", &MasterControl::adsState)
            .Field("isConnected", &MasterControl::isConnected)
            .Method("ShowBanner", &MasterControl::ShowBanner)
            .Method("HideBanner", &MasterControl::HideBanner)
            .Method("CheckInternet", static_cast<void (MasterControl::*)()>(&MasterControl::CheckInternet));
    }

private:
    static inline zv::Ref<MasterControl> instance_;
    int checksRunning_ = 0;
    bool shownWaitPanel_ = false;
    void ReadSettings();
    void ShowWaitPanel();
    void EndCheck(const std::function<void(bool)>& action, bool result);
    zv::Seq Probe(const std::string& url, bool limited, bool useWaitingUI, long long& bytes);
    // Polls `ping` each frame until it answers or pingTimeout has gone by on unscaled time; with
    // `useWaitingUI` the waiting sign shows once it takes over 0.3 s.
    zv::Seq AwaitPing(zv::Ping& ping, bool useWaitingUI);
};
