#pragma once
// The service hub: one component on an object that survives scene loads. For now it carries the
// build's ad mode and the rewarded-video contract's entry point; the ad scheduler, the remote
// configuration and the connectivity checks join it with the services issues.
#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "game/progress/GameTypesEnums.h"

#include <functional>

class MasterControl : public zv::Component {
public:
    static MasterControl* Instance() { return instance_.Get(); }

    AdsState adsState = AdsState::AdsProduction;
    bool isConnected = false;
    bool isInit = false;
    std::function<void(bool)> rewardCallBack;

    void OnCreated() override;
    void OnFirstFrame() override;
    void Init();
    // Until the ad scheduler exists no video can come, so the request fails at once: the callback
    // gets false, as the contract allows for a video that could not be loaded.
    void ShowRewardedAd(std::function<void(bool)> callback);
    void OnRewardedAd();
    void OnFail();
    bool ShowInterstitialAd();
    void ShowBanner() {}
    void HideBanner() {}
    void ToStore() {}

    template <class B>
    static void Reflect(B& t) {
        t.Field("adsState", &MasterControl::adsState).Field("isConnected", &MasterControl::isConnected);
    }

private:
    static inline zv::Ref<MasterControl> instance_;
};
