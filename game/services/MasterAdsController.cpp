/*
 * Decides when banners, interstitials and rewarded videos may appear and drives a chain of
 * adapters to load and show them. Requests raise flags and ask the first adapter to load; OnFrame
 * shows an ad once the matching currentLoaded pointer is set, or gives up on a rewarded video
 * after a short wait. An interstitial's end is flagged by its callback and booked in
 * OnPhysicsStep, while rewarded results go straight to the hub. Init has to run first, as it fills
 * the adapter list and the schedule.
 */
#include "game/services/MasterAdsController.h"

#include "engine/os/DeviceClock.h"
#include "game/flow/Controller.h"
#include "game/flow/MyDebug.h"
#include "game/progress/PrefInfo.h"
#include "game/progress/PrefKey.h"
#include "game/progress/PrefKeys.h"
#include "game/services/AdPanel.h"
#include "game/services/FireBaseManager.h"
#include "game/services/MasterControl.h"
#include "game/services/UINoInternetPanel.h"

#include <algorithm>

void MasterAdsController::OnCreated() {
    if (!instance_) instance_ = zv::Ref<MasterAdsController>(this);
}

// ---- start-up and the schedule ----

void MasterAdsController::Init() {
    {
        // One synced write for the two, at every start.
        PrefOutcome restart;
        PrefKeys::TimeToShowAds.Delete();
        PrefKeys::TimeToShowAds.Set(zv::DeviceClock::Now());
    }
    MyDebug::Log("INIT ADS CONTROLLER");
    // Rebuilt from the active children in child order, which decides who is asked first. Each
    // child gives at most one adapter.
    adsControllers.clear();
    for (int i = 0; i < Obj().ChildCount(); ++i) {
        zv::Object* child = Obj().Child(i);
        if (!child->ActiveInHierarchy()) continue;
        IAdsController* ctr = nullptr;
        for (auto& c : child->Components())
            if ((ctr = dynamic_cast<IAdsController*>(c.get()))) break;
        if (!ctr) continue;
        if (!adsControllers.empty()) adsControllers.back()->SetNext(ctr);
        adsControllers.push_back(ctr);
        // The callback only raises isInit and leaves the first loads to OnFrame, so an adapter may
        // answer from inside its Init, before the list and the schedule are complete. Adapters
        // that finish in different frames make that step run again.
        ctr->Init(this, [this] { OnInitComnpleted(); });
    }
    LoadRule();
}

std::vector<int> MasterAdsController::ParseRule(const std::string& key, const std::string& text,
                                                const std::vector<int>& fallback) {
    // Text that does not parse and a list that is too short are treated alike. Four numbers are
    // needed because isAllowShowInter reads indexes 0 to 3; a fifth is accepted but not read
    // there.
    auto list = ListPref::Parse(text);
    if (list && list->size() >= 4) return *list;
    MyDebug::LogWarning("ad schedule \"" + key + "\" = \"" + text +
                        "\" needs at least four integers; the default list is used");
    return fallback;
}

void MasterAdsController::LoadRule() {
    adSetting_level = PrefKeys::AdSettingLevel.Text();
    MyDebug::Log("ADADAD:" + adSetting_level);
    adSetting_level_list = ParseRule(PrefKeys::AdSettingLevel.key, adSetting_level, kDefaultLevel);
    adSetting_play = PrefKeys::AdSettingPlay.Text();
    adSetting_play_list = ParseRule(PrefKeys::AdSettingPlay.key, adSetting_play, kDefaultPlay);
    adSetting_time_normal = PrefKeys::AdSettingTimeNormal.Text();
    adSetting_time_normal_list = ParseRule(PrefKeys::AdSettingTimeNormal.key, adSetting_time_normal, kDefaultTimeNormal);
    adSetting_time_reward = PrefKeys::AdSettingTimeReward.Get();
    level_show_rate = PrefKeys::LevelShowRate.Get();
}

void MasterAdsController::OnInitComnpleted() { isInit = true; }

// Allows an interstitial when either enough games were counted or enough seconds have passed, with
// both limits chosen by how far the player has got. overwrite skips the schedule, but not the
// check that the player's record allows ads.
bool MasterAdsController::isAllowShowInter(bool overwrite) {
    if (!PrefInfo::IsUsingAd()) return false;
    if (overwrite) return true;
    int unlocked = PrefInfo::GetTotalUnlockedLevel(GameMode::Mode0);
    int total = Controller::Instance() ? Controller::Instance()->GetTotalLevel(GameMode::Mode0) : unlocked;
    int L = std::min(unlocked, total) - 1;
    zv::DateTime T = PrefKeys::TimeToShowAds.Get();
    // Negative while the stamp written by SetRewardUser still lies ahead; the time test then
    // fails, though the game count can still let an ad through.
    double S = (zv::DeviceClock::Now() - T).TotalSeconds();
    MyDebug::Log("<><><><>LEVEL :" + std::to_string(L) + " || TIME AD :" + zv::ToText(S));
    // The lists are fields anyone may set; a short one falls back as LoadRule does.
    const auto& lv = adSetting_level_list.size() >= 4 ? adSetting_level_list : kDefaultLevel;
    const auto& play = adSetting_play_list.size() >= 4 ? adSetting_play_list : kDefaultPlay;
    const auto& time = adSetting_time_normal_list.size() >= 4 ? adSetting_time_normal_list : kDefaultTimeNormal;
    // With the default lists, L = 20 lies between 15 and 35, so b = 1: a count of two is enough,
    // otherwise 45 seconds, or 75 while isReward is set and the reward time is 30. Below 3 nothing
    // is shown, however long the wait.
    if (L < lv[0]) return false;
    int b = L < lv[1] ? 0 : L < lv[2] ? 1 : L < lv[3] ? 2 : 3;
    double W = time[size_t(b)];
    if (isReward) W += adSetting_time_reward;
    MyDebug::Log("CHECK TIME : count: " + std::to_string(countGame) + " \ttime: " + zv::ToText(W));
    if (countGame >= play[size_t(b)]) return true;
    return S >= W;
}

// ---- interstitials ----

bool MasterAdsController::ShowInterstitial(zv::Component* panel) {
    MyDebug::Log("-------------------------SHOW INTERSTITIAL AD: !!!!--------------------");
    if (masterControl && masterControl->adsState == AdsState::UnlockAll) return false;
    // One at a time: until the last one's end is booked its clock reads as absent.
    if (interstitialPending) {
        MyDebug::Log("-<<<<<<<<<<<<<<<<<<<<NOT ALLOW SHOW INTERSTITIAL AD: one is still pending");
        return false;
    }
    if (!isAllowShowInter(false)) {
        MyDebug::Log("-<<<<<<<<<<<<<<<<<<<<NOT ALLOW SHOW INTERSTITIAL AD: !!!!");
        return false;
    }
    if (!PrefInfo::IsUsingAd()) return false;
    // From here the request counts as let through, not as shown: the ad appears in a later
    // OnFrame, once an adapter has loaded. Raising isAd now keeps reminders from being scheduled
    // in between.
    isAd = true;
    PrefKeys::TimeToShowAds.Delete();
    MyDebug::Log("->>>>>>>>>>>>>>>>>>>>>>>>>>>>ALLOW SHOW INTERSTITIAL AD: !!!!");
    currentPanel = zv::Ref<zv::Component>(panel);
    showInterstitial = true;
    interstitialPending = true;
    if (!currentLoadedInterstitialCtr) LoadInterstitial();
    return true;
}

// Only sets flags: the panel is called from OnFrame and the record is written in OnPhysicsStep.
// Clearing isReward ends the longer wait after a rewarded video, whether this ad was shown or not.
void MasterAdsController::InterstitialCallback(bool showResult) {
    MyDebug::Log("CALL BACK " + zv::ToText(showResult));
    if (currentPanel) canShow = true;
    isReward = false;
    if (showResult) chk = true;
    else chk2 = true;
    isAd = false;
}

void MasterAdsController::LoadInterstitial() {
    if (currentLoadedInterstitialCtr || adsControllers.empty()) return;
    adsControllers.front()->LoadInterstitial();
}

bool MasterAdsController::IsInterstitialReady() {
    return !adsControllers.empty() && adsControllers.front()->IsInterstitialReady();
}

void MasterAdsController::LoadInterstitialEvents() {
    if (!adsControllers.empty()) adsControllers.front()->LoadInterstitialEvents();
}

void MasterAdsController::ResetCountGame() {
    countGame = 0;
    PrefKeys::CountGameToShowAds.Set(0);
}

void MasterAdsController::OnPhysicsStep() {
    // The end of an interstitial, shown or not, is booked as one change to the record: the new
    // start of its clock and the reset game count.
    if (chk) {
        PrefOutcome booked;
        PrefKeys::TimeToShowAds.Set(zv::DeviceClock::Now());
        chk = false;
        FireBaseManager::LogEvent("ADS_INTER");
        ResetCountGame();
        interstitialPending = false;
    }
    // An ad that was not shown restarts the clock and the count just like a shown one, so the next
    // attempt waits for the schedule again. Only the ADS_INTER event is left out.
    if (chk2) {
        PrefOutcome booked;
        PrefKeys::TimeToShowAds.Set(zv::DeviceClock::Now());
        ResetCountGame();
        chk2 = false;
        interstitialPending = false;
    }
}

// ---- every frame ----

void MasterAdsController::OnFrame() {
    const float dt = zv::Time::DeltaTime();
    if (isInit) {
        MyDebug::Log("ADS INIT COMPLETED");
        if (!adsControllers.empty()) {
            adsControllers.front()->LoadInterstitial();
            adsControllers.front()->LoadRewardedVideo();
        }
        if (PrefInfo::IsUsingAd()) ShowBanner();
        else HideBanner();
        isInit = false;
    }
    if (canShow) {
        canShow = false;
        if (zv::Component* p = currentPanel.Get(); p && p->Type() && p->Type()->FindMethod("ShowAfterAd"))
            zv::Registry::Get().Call(p, "ShowAfterAd");
        currentPanel = {};
    }
    if (interstitialTimer > 0) interstitialTimer -= dt;
    if (showBanner) {
        // Gives a load four seconds of game time to arrive. Then the adapter that reported a
        // banner shows it, or the last one in the chain if none has.
        if (bannerAdWaitTime < 4) {
            bannerAdWaitTime += dt;
        } else {
            showBanner = false;
            bannerAdWaitTime = 0;
            IAdsController* ctr = currentLoadedBannerCtr ? currentLoadedBannerCtr
                                  : adsControllers.empty() ? nullptr : adsControllers.back();
            if (ctr) ctr->ShowBanner();
        }
    }
    if (currentLoadedInterstitialCtr && showInterstitial) {
        IAdsController* ctr = currentLoadedInterstitialCtr;
        showInterstitial = false;
        currentLoadedInterstitialCtr = nullptr;
        ctr->ShowInterstitial();
    }
    // A video that has loaded ends any back-off.
    if (currentLoadedRewardCtr) {
        rewardReloadDelay = 0;
        rewardReloadIn = -1;
    }
    if (!currentLoadedRewardCtr && showReward) {
        // The wait adds up frame by frame, and past half a second the request fails. OnFail runs
        // in this same frame, while the internet check takes at least two seconds, so the
        // requester hears false before the panel can appear.
        if (rewardedAdWaitTime > 0.5f) {
            rewardedAdWaitTime = 0;
            showReward = false;
            if (masterControl) {
                // The no-internet panel only when the check says offline: a video with no fill
                // must not tell an online player to check the connection.
                masterControl->CheckInternet([](bool online) {
                    if (!online)
                        if (auto* p = UINoInternetPanel::Instance()) p->SetUp();
                }, false);
            }
            OnFail();
        } else {
            rewardedAdWaitTime += dt;
        }
    } else if (currentLoadedRewardCtr && showReward) {
        IAdsController* ctr = currentLoadedRewardCtr;
        showReward = false;
        currentLoadedRewardCtr = nullptr;
        if (ctr->ShowRewardedVideo()) {
            SetRewardUser();
        } else {
            // The adapter could not show it: the requester hears false and the clock is untouched.
            MyDebug::Log("REWARDED VIDEO COULD NOT BE SHOWN");
            FailRewardRequest();
            LoadRewardedVideo();
        }
    }
    if (rewardReloadIn >= 0) {
        // Unscaled time, so the back-off also runs down while the game's time scale is zero.
        rewardReloadIn -= zv::Time::UnscaledDeltaTime();
        if (rewardReloadIn < 0) LoadRewardedVideo();
    }
}

// ---- banner ----

bool MasterAdsController::ShowBanner() {
    if (!PrefInfo::IsUsingAd()) return false;
    MyDebug::Log("SHOW BANNER MAC");
    showBanner = true;
    if (!currentLoadedBannerCtr) LoadBanner();
    return true;
}

void MasterAdsController::LoadBanner() {
    MyDebug::Log("LOAD BANNER MAC");
    if (!adsControllers.empty()) adsControllers.front()->LoadBanner();
}

void MasterAdsController::HideBanner() {
    MyDebug::Log("HIDE BANNER MAC");
    if (!adsControllers.empty()) adsControllers.front()->HideBanner();
    if (AdPanel* p = AdPanel::Instance()) p->Obj().SetActive(false);
}

void MasterAdsController::OnAppPause(bool paused) {
    // The two seconds in RequestBanner and the four in OnFrame put the banner about six seconds
    // after the return to the app.
    if (!paused && !currentLoadedBannerCtr) StartSequence(RequestBanner());
}

zv::Seq MasterAdsController::RequestBanner() {
    co_await zv::Wait(2);
    ShowBanner();
}

// ---- rewarded videos ----

void MasterAdsController::ShowRewardedVideo() {
    MyDebug::Log("SHOW REWARD MAC");
    isAd = true;
    showReward = true;
    // The clock is booked when the video is really shown (OnFrame), not on the request.
    if (!currentLoadedRewardCtr) LoadRewardedVideo();
}

void MasterAdsController::LoadRewardedVideo() {
    if (currentLoadedRewardCtr) return;
    MyDebug::Log("LOAD REWARD MAC");
    // A load made now replaces a waiting automatic one; otherwise the adapter would be asked a
    // second time when the delay ends.
    rewardReloadIn = -1;
    if (!adsControllers.empty()) adsControllers.front()->LoadRewardedVideo();
}

void MasterAdsController::SetRewardUser() {
    isReward = true;
    // The stamp lies in the future. With a reward time of 30 and a band of 45 seconds, S starts at
    // -30 and has to reach 45 + 30, so the time test passes 105 seconds after the video was shown.
    PrefKeys::TimeToShowAds.Set(zv::DeviceClock::Now().AddSeconds(adSetting_time_reward));
}

void MasterAdsController::OnRewarded() {
    MyDebug::Log("ON REWARD MAC");
    if (masterControl) masterControl->OnRewardedAd();
    isAd = false;
    LoadRewardedVideo();
}

void MasterAdsController::FailRewardRequest() {
    if (masterControl) masterControl->OnFail();
    isAd = false;
}

void MasterAdsController::OnFail() {
    FailRewardRequest();
    ScheduleRewardReload();
}

void MasterAdsController::ScheduleRewardReload() {
    // Under no fill every load fails: reloading at once would ask forever. Back off instead;
    // a player's own request still loads at once (ShowRewardedVideo).
    if (rewardReloadIn >= 0) return;
    // Doubles from one second: 1, 2, 4, 8, 16, 32, then the cap of 60. OnFrame sets it back to
    // zero once a video has loaded, so the next failure starts at one again.
    rewardReloadDelay = rewardReloadDelay <= 0 ? 1 : std::min(60.0f, rewardReloadDelay * 2);
    rewardReloadIn = rewardReloadDelay;
    MyDebug::Log("rewarded video reload in " + zv::ToText(rewardReloadDelay) + " s");
}

void MasterAdsController::OnRewardedClosed() {
    // Closed early there is no reward to clear the flag; leaving the app later must still
    // schedule reminders.
    isAd = false;
}

// ---- spares ----

void MasterAdsController::SetOnTop(const std::string& name) {
    std::vector<IAdsController*> old = adsControllers;
    MyDebug::Log("TOTAL LIST: " + std::to_string(old.size()));
    adsControllers.clear();
    // The first adapter whose name contains the text moves to the front and the others keep their
    // order. Without a match the order stays as it was.
    auto it = std::find_if(old.begin(), old.end(), [&](IAdsController* c) { return c->AdapterName().find(name) != std::string::npos; });
    if (it != old.end()) {
        adsControllers.push_back(*it);
        old.erase(it);
    }
    adsControllers.insert(adsControllers.end(), old.begin(), old.end());
    for (size_t i = 0; i < adsControllers.size(); ++i) {
        // Every link is set again, with an explicit null for the last adapter. One that used to
        // stand earlier would otherwise keep its old successor, and the chain could run in a
        // circle.
        IAdsController* nextCtr = i + 1 < adsControllers.size() ? adsControllers[i + 1] : nullptr;
        adsControllers[i]->SetNext(nextCtr);
        MyDebug::Log("NEW" + std::to_string(i) + " " + adsControllers[i]->AdapterName());
    }
}

void MasterAdsController::SetInterstitialTimer(float time) {
    MyDebug::Log("SET TIMER:" + zv::ToText(time));
    // OnFrame counts this down for CanPlayInterstitialAd; isAllowShowInter does not look at it.
    interstitialTimer = time;
}
