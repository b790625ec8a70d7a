#pragma once
// An ad network adapter as the scheduler drives it. Operations in their slot order.
#include <functional>
#include <string>

class MasterAdsController;

class IAdsController {
public:
    virtual ~IAdsController() = default;
    virtual void Init(MasterAdsController* ctr, std::function<void()> callback) = 0;
    virtual void LoadBanner() = 0;
    virtual bool ShowBanner() = 0;
    virtual void HideBanner() = 0;
    virtual void LoadInterstitial() = 0;
    virtual bool ShowInterstitial() = 0;
    virtual void LoadInterstitialEvents() = 0;
    virtual bool IsInterstitialReady() = 0;
    virtual void LoadRewardedVideo() = 0;
    virtual bool ShowRewardedVideo() = 0;
    virtual void OnRewarded() = 0;
    virtual void LoadNativeAd() = 0;
    virtual void ShowNativeAd() = 0;
    virtual void HideNativeAd() = 0;
    virtual void SetNext(IAdsController* ctr) = 0;
    // For logs and SetOnTop.
    virtual std::string AdapterName() const = 0;
};
