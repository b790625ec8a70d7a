#pragma once
// The ad scheduler: one banner at the bottom for players whose record allows ads, interstitials
// when the schedule of level bands, level set-ups and seconds allows one, and the rewarded videos
// the service hub asks for. It drives the adapters (IAdsController) on its child objects; the
// first active one serves every load. The schedule comes from the player record, where remote
// configuration writes it.
#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "game/services/IAdsController.h"

#include <string>
#include <vector>

class MasterControl;

class MasterAdsController : public zv::Component {
public:
    static MasterAdsController* Instance() { return instance_.Get(); }
    // The reminder flag: an ad is on its way or on screen, so leaving the app now is not a
    // moment to schedule reminders. The reminder service reads it.
    static inline bool isAd = false;

    static inline const std::vector<int> kDefaultLevel{3, 15, 35, 60, 100};
    static inline const std::vector<int> kDefaultPlay{3, 2, 2, 2, 2};
    static inline const std::vector<int> kDefaultTimeNormal{45, 45, 50, 55, 55};

    MasterControl* masterControl = nullptr;
    std::vector<IAdsController*> adsControllers;
    float interstitialTimer = 0;
    IAdsController* currentLoadedBannerCtr = nullptr;
    IAdsController* currentLoadedInterstitialCtr = nullptr;
    IAdsController* currentLoadedRewardCtr = nullptr;
    float rewardedAdWaitTime = 0;
    float bannerAdWaitTime = 0;
    bool canShow = false;
    bool isInit = false;
    bool showBanner = false, showInterstitial = false, showReward = false;
    zv::Ref<zv::Component> currentPanel;
    bool chk = false, chk2 = false;
    std::string adSetting_time_normal, adSetting_play, adSetting_level;
    int level_show_rate = 5;
    int adSetting_time_reward = 30;
    std::vector<int> adSetting_time_normal_list, adSetting_play_list, adSetting_level_list;
    bool isReward = false;
    int countGame = 0;
    // An interstitial was let through and its end is not yet booked in a physics step.
    bool interstitialPending = false;
    // Automatic rewarded reloads after a failed load wait this long (1, 2, 4 ... 60 s).
    float rewardReloadDelay = 0;
    float rewardReloadIn = -1; // seconds until the waiting automatic reload; < 0: none waiting

    void OnCreated() override;
    void OnFrame() override;
    void OnPhysicsStep() override;
    // Every frame while a request or a result waits to be handled; otherwise its timers' ends.
    double NextWake(double now, double fullFrame) const override;
    void OnAppPause(bool paused) override;

    void Init();
    void LoadRule();
    void OnInitComnpleted();
    // panel: notified through its ShowAfterAd once the interstitial has ended; may be none.
    bool ShowInterstitial(zv::Component* panel = nullptr);
    bool isAllowShowInter(bool overwrite);
    void InterstitialCallback(bool showResult);
    void LoadInterstitial();
    bool IsInterstitialReady();
    void LoadInterstitialEvents();
    bool ShowBanner();
    void HideBanner();
    void LoadBanner();
    void ShowRewardedVideo();
    void LoadRewardedVideo();
    void OnRewarded();
    void OnFail();
    // The adapter's rewarded video closed (with or without a reward).
    void OnRewardedClosed();
    void SetRewardUser();
    void ResetCountGame();
    void SetOnTop(const std::string& adNetworkName);
    void SetInterstitialTimer(float time);
    float GetInterstitialTimer() const { return interstitialTimer; }
    bool CanPlayInterstitialAd() const { return interstitialTimer <= 0; }

    zv::Seq RequestBanner();

    // A schedule list as the scheduler uses it: at least four integers, else the default (logged).
    static std::vector<int> ParseRule(const std::string& key, const std::string& text, const std::vector<int>& fallback);

    template <class B>
    static void Reflect(B& t) {
        t.Field("adSetting_time_reward", &MasterAdsController::adSetting_time_reward)
            .Method("HideBanner", &MasterAdsController::HideBanner)
            .Method("ResetCountGame", &MasterAdsController::ResetCountGame);
    }

private:
    static inline zv::Ref<MasterAdsController> instance_;
    void ScheduleRewardReload();
    void FailRewardRequest();
};
