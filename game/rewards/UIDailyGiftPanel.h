#pragma once
// The daily gift page: seven day tiles, the claim and double buttons (their rules are
// DailyRewardManager's), and after a claim a countdown to the next local midnight.
#include "engine/os/DateTime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/screens/Panel.h"

class UIDailyGiftPanel : public SinglePanel<UIDailyGiftPanel> {
public:
    zv::Ref<zv::Label> countdownText;
    zv::Ref<zv::Object> claimText, notiText;
    zv::Ref<zv::Button> claimBtn;
    zv::DateTime nextDay;
    zv::TimeSpan countdown;

    // Runs the day rule, fills the tiles and opens; the countdown runs when today's gift is taken.
    void SetUp();
    void ToHome();
    void ToShop();
    // The page's claim and double buttons; the rules are the manager's.
    void OnClickClaimBtn();
    void OnClickX2RewardBtn();
    // The back key leaves the way the home button does.
    void OnBack() override { ToHome(); }
    // Starts (or restarts) the countdown to midnight.
    void UpdateTimer();
    // A gift is waiting: the claim caption instead of the countdown.
    void ShowClaimable();
    // "HH:MM:SS" of a span, each part two digits at least.
    static std::string FormatCountdown(zv::TimeSpan span);

    template <class B>
    static void Reflect(B& t) {
        t.template Base<Panel>()
            .Field("countdownText", &UIDailyGiftPanel::countdownText)
            .Field("claimText", &UIDailyGiftPanel::claimText)
            .Field("notiText", &UIDailyGiftPanel::notiText)
            .Field("claimBtn", &UIDailyGiftPanel::claimBtn)
            .Method("SetUp", &UIDailyGiftPanel::SetUp)
            .Method("ToHome", &UIDailyGiftPanel::ToHome)
            .Method("ToShop", &UIDailyGiftPanel::ToShop)
            .Method("OnClickClaimBtn", &UIDailyGiftPanel::OnClickClaimBtn)
            .Method("OnClickX2RewardBtn", &UIDailyGiftPanel::OnClickX2RewardBtn);
    }

private:
    zv::SeqHandle timer_;
    bool timing_ = false;
    zv::Seq DoUpdateTimer();
};
