#include "game/services/MasterControl.h"

#include "game/flow/LaunchOptions.h"
#include "game/flow/MyDebug.h"

void MasterControl::OnCreated() {
    if (!instance_) {
        instance_ = zv::Ref<MasterControl>(this);
        GetWorld().DontDestroyOnLoad(GetObject());
        // Developers switch the ad mode from the command line without editing the scene.
        if (auto forced = LaunchOptions::Current().adsState) adsState = static_cast<AdsState>(*forced);
        MyDebug::Log(std::string("MasterControl: ads state ") + zv::EnumName(adsState));
    } else {
        GetWorld().Destroy(GetObject());
    }
}

void MasterControl::OnFirstFrame() { Init(); }

void MasterControl::Init() {
    if (isInit) return;
    isInit = true;
}

void MasterControl::ShowRewardedAd(std::function<void(bool)> callback) {
    rewardCallBack = std::move(callback);
    MyDebug::LogWarning("rewarded video requested, but no ad network is set up in this build");
    OnFail();
}

void MasterControl::OnRewardedAd() {
    if (!rewardCallBack) return;
    MyDebug::Log("ON REWARD CALLBACK");
    auto cb = std::move(rewardCallBack);
    rewardCallBack = nullptr;
    cb(true);
}

void MasterControl::OnFail() {
    if (rewardCallBack) rewardCallBack(false);
}

bool MasterControl::ShowInterstitialAd() {
    // No interstitials until the ad scheduler lands; UnlockAll never shows them anyway.
    return false;
}
