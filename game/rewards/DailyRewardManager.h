#pragma once
// The daily gift's rules: a cycle of seven gifts, the next one claimable once per local calendar
// day. Missed days do not break the cycle; after the seventh the cycle starts again on a later day.
// A claimed gift can be paid twice more for a rewarded video.
//
// The day rule (Setup) runs before the first frame, whenever the gift panel opens, when the app
// comes back from the background and when the panel's countdown reaches midnight, so a game left
// open past midnight can claim the new day's gift without a restart.
#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/rewards/RewardData.h"
#include "game/rewards/UIDailyBtnGroup.h"

#include <vector>

class DailyRewardManager : public zv::Component {
public:
    static constexpr int kDays = 7;

    static DailyRewardManager* Instance() { return instance_.Get(); }

    std::vector<RewardData> dailyGiftsList;
    std::vector<zv::Ref<UIDailyBtnGroup>> groupRewardList;
    zv::Ref<zv::Button> clampBtn, x2RewardBtn;
    std::string normalSprite, claimedSprite;
    zv::Ref<zv::Object> notiClaimReward, noGift, haveGift;
    int currentDay = 0;

    void OnCreated() override;
    void OnFirstFrame() override { Setup(); }
    void OnAppPause(bool paused) override;
    // Midnight passing while the game is open runs the day rule again.
    void OnFrame() override;
    // The device clock's next midnight, when the day's rule runs again.
    double NextWake(double now, double fullFrame) const override;

    // Decides the calendar's state from the record and the device clock.
    void Setup();
    // Fills the tiles' texts.
    void InitUI();
    void OnClickClaimBtn();
    void OnClickX2RewardBtn();
    void OnX2Reward();
    void OnRewardClaim(int day, bool a);
    void ShowNoti(bool isShow);

    // "CurrentDailyIndex" in 0..6; anything else is logged, read as 0 and written back as 0.
    static int DayIndex();
    // A gift is waiting today (what the home badge shows).
    bool CanClaim() const { return canClaim_; }

    template <class B>
    static void Reflect(B& t) {
        t.Field("dailyGiftsList", &DailyRewardManager::dailyGiftsList)
            .Field("groupRewardList", &DailyRewardManager::groupRewardList)
            .Field("clampBtn", &DailyRewardManager::clampBtn)
            .Field("x2RewardBtn", &DailyRewardManager::x2RewardBtn)
            .Field("normalSprite", &DailyRewardManager::normalSprite)
            .Field("claimedSprite", &DailyRewardManager::claimedSprite)
            .Field("notiClaimReward", &DailyRewardManager::notiClaimReward)
            .Field("noGift", &DailyRewardManager::noGift)
            .Field("haveGift", &DailyRewardManager::haveGift)
            .Method("Setup", &DailyRewardManager::Setup)
            .Method("OnClickClaimBtn", &DailyRewardManager::OnClickClaimBtn)
            .Method("OnClickX2RewardBtn", &DailyRewardManager::OnClickX2RewardBtn);
    }

private:
    static inline zv::Ref<DailyRewardManager> instance_;
    bool canClaim_ = false;
    int64_t ruleDay_ = -1; // the calendar day the rule last ran on

    void SetClaimButton(bool claimable);
    void SetTile(int i, void (UIDailyBtnGroup::*look)());
    void SetTodayTile(int i);
    int TileCount() const { return int(groupRewardList.size()); }
};
