/*
 * Works out from the stored day index, the stored last date and the device clock whether today's
 * gift can be claimed, and pays it when the button is pressed. Setup makes that decision in one
 * place: it sets canClaim_, the tiles, the button and the badge, and it runs again when the day
 * number changes or the app returns. A claim relies on the canClaim_ it left behind, pays first,
 * then stores today's long date and moves the index on. The doubling offer pays later, for the day
 * remembered in currentDay.
 */
#include "game/rewards/DailyRewardManager.h"

#include "engine/os/DeviceClock.h"
#include "game/audio/SoundManager.h"
#include "game/flow/MyDebug.h"
#include "game/progress/PrefInfo.h"
#include "game/progress/PrefKeys.h"
#include "game/rewards/RewardEffect.h"
#include "game/rewards/UIDailyGiftPanel.h"
#include "game/services/FireBaseManager.h"
#include "game/services/MasterControl.h"
#include "game/services/RewardedVideo.h"

#include <algorithm>

void DailyRewardManager::OnCreated() {
    // A second manager removes its own object and returns before the assignment below, so
    // Instance() keeps pointing at the first.
    if (instance_ && instance_.Get() != this) {
        GetWorld().Destroy(GetObject());
        return;
    }
    instance_ = zv::Ref<DailyRewardManager>(this);
}

void DailyRewardManager::OnAppPause(bool paused) {
    // Back from the background, perhaps on another day.
    if (!paused) Setup();
}

int DailyRewardManager::DayIndex() {
    // The facade's rule: a day outside the cycle starts it again at day 1, not at day 7. The record
    // is mended at once, so the next claim counts on from there.
    int i = PrefInfo::CurrentDailyIndex();
    // The raw value is read beside the corrected one so that a bad record can be noticed. A stored
    // 9 gives i = 0: the mismatch is logged and 0 is written back. A missing key reads as 0 and
    // passes quietly.
    int stored = zv::Prefs::Get().GetInt(PrefInfo::CurrentDailyIndexStr, 0);
    if (stored == i) return i;
    MyDebug::LogError("Daily gift: stored day index " + std::to_string(stored) + " is outside 0 to 6; it starts again at " +
                      std::to_string(i));
    PrefKeys::CurrentDailyIndex.Set(i);
    return i;
}

void DailyRewardManager::SetClaimButton(bool claimable) {
    if (!clampBtn) return;
    clampBtn->SetInteractable(claimable);
    if (auto* img = clampBtn->GetObject()->GetComponent<zv::Image>())
        img->SetOverrideSprite(claimable ? normalSprite : claimedSprite);
}

// Takes the look as a member function pointer, so one range and null check covers every look.
// Setup's loops lean on this: a missing tile is skipped.
void DailyRewardManager::SetTile(int i, void (UIDailyBtnGroup::*look)()) {
    if (i >= 0 && i < TileCount() && groupRewardList[size_t(i)]) (groupRewardList[size_t(i)].Get()->*look)();
}

void DailyRewardManager::SetTodayTile(int i) {
    if (i >= 0 && i < TileCount() && groupRewardList[size_t(i)]) groupRewardList[size_t(i)]->ActiveNoClaim(true);
}

// Seconds left until local midnight, added to now: at 23:59:30 the wake is 30 seconds away. Until
// Setup has run there is no rule day to outlive, so no wake is asked for.
double DailyRewardManager::NextWake(double now, double) const {
    if (ruleDay_ < 0) return kNoWake;
    const zv::DateTime clock = zv::DeviceClock::Now();
    return now + std::max(0.0, (clock.Date().AddDays(1) - clock).TotalSeconds());
}

void DailyRewardManager::OnFrame() {
    // Any change of day number counts, including a clock set back to an earlier day.
    if (ruleDay_ >= 0 && zv::DeviceClock::Now().DayNumber() != ruleDay_) Setup();
}

void DailyRewardManager::Setup() {
    int i = DayIndex();
    zv::DateTime now = zv::DeviceClock::Now();
    // Stored before any of the branches below, so every way out of Setup leaves OnFrame quiet
    // until the day changes again.
    ruleDay_ = now.DayNumber();
    bool has = !PrefInfo::TimeLastDayLogin().empty();
    std::optional<zv::DateTime> last = PrefInfo::LastDayLoginDate();
    // Only a claim writes the long date; the start of a cycle writes a date and time. So "claimed
    // today" is read from a long date alone, or a cycle started today would look claimed.
    std::optional<zv::DateTime> claimed = zv::DateTime::ParseLongDate(PrefInfo::TimeLastDayLogin());
    UIDailyGiftPanel* panel = UIDailyGiftPanel::Instance();
    auto hideDouble = [this] {
        if (x2RewardBtn) x2RewardBtn->GetObject()->SetActive(false);
    };

    // After the seventh claim the index is back at 0, which looks the same as a fresh cycle.
    // Without this test the first gift of the next cycle would open on the same day.
    if (i == 0 && PrefInfo::Complete7Day() && claimed && claimed->IsSameDay(now)) {
        // The seventh gift was claimed today.
        canClaim_ = false;
        SetClaimButton(false);
        ShowNoti(false);
        for (int k = 0; k < TileCount(); ++k) SetTile(k, &UIDailyBtnGroup::DeactiveClaim);
        return;
    }
    if (has && i != 0) {
        // A date that cannot be read counts as a new day, so a damaged record does not lock the
        // player out. With i = 2, tiles 0 and 1 look claimed, 3 to 6 look waiting, and tile 2
        // depends on this flag.
        bool newDay = !last || !last->IsSameDay(now);
        for (int k = 0; k < i; ++k) SetTile(k, &UIDailyBtnGroup::DeactiveClaim);
        for (int k = i + 1; k < TileCount(); ++k) SetTile(k, &UIDailyBtnGroup::DeactiveNoClaimed);
        if (newDay) {
            canClaim_ = true;
            SetClaimButton(true);
            hideDouble();
            SetTodayTile(i);
            ShowNoti(true);
            if (panel) panel->ShowClaimable();
        } else {
            canClaim_ = false;
            ShowNoti(false);
            SetClaimButton(false);
            if (panel && panel->IsOpen()) panel->UpdateTimer();
            hideDouble();
            SetTile(i, &UIDailyBtnGroup::DeactiveNoClaimed);
        }
        return;
    }
    // A new cycle: the first gift, from today.
    PrefInfo::SaveTimeLastLogin(now.Format());
    // All tiles get the waiting look first; the first tile is then lit on top of it, so the order
    // matters.
    for (int k = 0; k < TileCount(); ++k) SetTile(k, &UIDailyBtnGroup::DeactiveNoClaimed);
    SetTodayTile(0);
    canClaim_ = true;
    SetClaimButton(true);
    hideDouble();
    ShowNoti(true);
    if (panel) panel->ShowClaimable();
}

void DailyRewardManager::InitUI() {
    // Tile k shows gift k, as far as the shorter list reaches; a mismatch is logged below but the
    // pairs that exist are still filled.
    for (int k = 0; k < TileCount() && k < int(dailyGiftsList.size()); ++k)
        if (groupRewardList[size_t(k)]) groupRewardList[size_t(k)]->Setup(k, dailyGiftsList[size_t(k)]);
    if (int(dailyGiftsList.size()) != kDays || TileCount() != kDays)
        MyDebug::LogError("Daily gift: " + std::to_string(dailyGiftsList.size()) + " gifts and " +
                              std::to_string(TileCount()) + " tiles; seven of each are needed",
                          GetObject());
}

void DailyRewardManager::OnClickClaimBtn() {
    // The flag, not the button's look, decides whether a press pays. It is cleared below before
    // anything is paid, so a second press does nothing.
    if (!canClaim_) return;
    int i = DayIndex();
    // Leaves before canClaim_ or the record is touched, so a missing gift does not use up the day.
    if (i >= int(dailyGiftsList.size())) {
        MyDebug::LogError("Daily gift: no gift for day " + std::to_string(i + 1), GetObject());
        return;
    }
    canClaim_ = false;
    auto* sound = SoundManager::Instance();
    if (sound) sound->PlaySFX(SFX::clickSFX, 1);
    // Showing this button is what opens the doubling offer: OnX2Reward pays only while it is
    // active.
    if (x2RewardBtn) x2RewardBtn->GetObject()->SetActive(true);
    SetClaimButton(false);
    ShowNoti(false);
    // Kept because the stored index moves on below, while the doubling must still pay the day just
    // claimed.
    currentDay = i;
    SetTile(i, &UIDailyBtnGroup::DeactiveClaim);
    OnRewardClaim(currentDay, false);
    // The long format marks a claim, as Setup expects; writing the cycle start's format here would
    // make the seventh claim unrecognizable as today's.
    PrefInfo::SaveTimeLastLogin(zv::DeviceClock::Now().FormatLongDate());
    PrefInfo::SetCurrentDailyGiftIndex();
    if (sound) sound->PlaySFX(SFX::clickSFX, 1);
}

void DailyRewardManager::OnRewardClaim(int day, bool a) {
    if (auto* panel = UIDailyGiftPanel::Instance(); panel && panel->IsOpen()) panel->UpdateTimer();
    if (day < 0 || day >= int(dailyGiftsList.size())) return;
    const RewardData& gift = dailyGiftsList[size_t(day)];
    // With a set the gift is paid at two times its amount, on top of the first payment: a gift of
    // 100 gold gives 100 at the claim and 200 more after the video, 300 in all.
    MyDebug::Log("Daily gift pays " + PayReward(gift, a ? 2 : 1));
    if (auto* sound = SoundManager::Instance()) sound->PlaySFX(SFX::endSpin, 1);
    if (auto* fx = RewardEffect::Instance()) {
        int kind = RewardEffect::IndexOf(gift.currency);
        // Ten icons whatever the amount, since they are only for show. The currency's index picks
        // both the destination and the picture.
        fx->SetUp(10, clampBtn ? clampBtn->GetObject() : GetObject(), true, kind, 0, kind, false);
    }
}

void DailyRewardManager::OnClickX2RewardBtn() {
    if (auto* sound = SoundManager::Instance()) sound->PlaySFX(SFX::clickSFX, 1);
    // Nothing is paid here; payment waits for OnX2Reward, handed over as the callback.
    RewardedVideo::Ask(this, &DailyRewardManager::OnX2Reward, "Daily gift");
}

void DailyRewardManager::OnX2Reward() {
    // Once per claim: the offer goes with its button.
    if (!x2RewardBtn || !x2RewardBtn->GetObject()->ActiveSelf()) return;
    // Hidden before the payment, so a repeated callback stops at the check above.
    x2RewardBtn->GetObject()->SetActive(false);
    SetClaimButton(false);
    ShowNoti(false);
    OnRewardClaim(currentDay, true);
    FireBaseManager::LogEvent("ADS_REWARD_DAILY");
}

void DailyRewardManager::ShowNoti(bool isShow) {
    MyDebug::Log(std::string("Show noti ") + (isShow ? "True" : "False"));
    if (notiClaimReward) notiClaimReward->SetActive(isShow);
    if (haveGift) haveGift->SetActive(isShow);
    if (noGift) noGift->SetActive(!isShow);
}
