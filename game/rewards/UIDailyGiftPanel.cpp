/*
 * Runs the daily gift page: it has DailyRewardManager prepare the gifts, shows itself, and counts
 * down to midnight when the claim button is disabled. Claims are handed to the manager; the page
 * itself handles only the timer and the ways out. The timing_ flag tells whether timer_ holds a
 * running countdown, so that only one runs at a time.
 */
#include "game/rewards/UIDailyGiftPanel.h"

#include "engine/os/DeviceClock.h"
#include "game/audio/SoundManager.h"
#include "game/flow/GameController.h"
#include "game/flow/MyDebug.h"
#include "game/rewards/DailyRewardManager.h"
#include "game/screens/CoinShopPanel.h"
#include "game/screens/Home.h"
#include "game/services/MasterControl.h"

namespace {
std::string TwoDigits(long long v) { return v < 10 ? "0" + std::to_string(v) : std::to_string(v); }
} // namespace

// Fractions of a second are dropped: 3,661,500 ms becomes 3661 seconds and "01:01:01". Hours are
// not wrapped at 24.
std::string UIDailyGiftPanel::FormatCountdown(zv::TimeSpan span) {
    long long s = (long long)(span.TotalMilliseconds()) / 1000;
    return TwoDigits(s / 3600) + ":" + TwoDigits(s / 60 % 60) + ":" + TwoDigits(s % 60);
}

void UIDailyGiftPanel::SetUp() {
    Home* home = Home::Instance();
    // Once Home is marked started the page does not open. isQuitActive is raised here and lowered
    // again by ToHome and ToShop, so a new way out has to lower it too.
    if (home && home->isStarted) return;
    if (home) home->isQuitActive = true;
    DailyRewardManager* manager = DailyRewardManager::Instance();
    if (manager) {
        manager->Setup();
        manager->InitUI();
    } else MyDebug::LogError("UIDailyGiftPanel: no DailyRewardManager in the scene", GetObject());
    Show();
    // Read after the manager has run and the page is shown: UpdateTimer does nothing on a closed
    // page.
    if (claimBtn && !claimBtn->interactable && IsOpen()) UpdateTimer();
}

void UIDailyGiftPanel::UpdateTimer() {
    if (!IsOpen()) return;
    if (timing_) StopSequence(timer_);
    timer_ = StartSequence(DoUpdateTimer());
}

// Undoes what DoUpdateTimer put on screen and stops it, bringing back the claim text.
void UIDailyGiftPanel::ShowClaimable() {
    if (timing_) StopSequence(timer_);
    timing_ = false;
    if (countdownText) countdownText->GetObject()->SetActive(false);
    if (notiText) notiText->SetActive(false);
    if (claimText) claimText->SetActive(true);
}

zv::Seq UIDailyGiftPanel::DoUpdateTimer() {
    timing_ = true;
    nextDay = zv::DeviceClock::Now().Date().AddDays(1);
    if (countdownText) countdownText->GetObject()->SetActive(true);
    if (notiText) notiText->SetActive(true);
    if (claimText) claimText->SetActive(false);
    // Two ways out: the label is hidden, with time still left, or midnight passes and the time
    // left turns negative. Only the second asks the manager for the next gift.
    while (countdownText && countdownText->GetObject()->ActiveInHierarchy()) {
        countdown = nextDay - zv::DeviceClock::Now();
        if (countdown.TotalMilliseconds() < 0) {
            countdownText->GetObject()->SetActive(false);
            break;
        }
        countdownText->SetText(FormatCountdown(countdown));
        co_await zv::Wait(1);
    }
    // Cleared before the manager is called, so that a ShowClaimable reached from there would not
    // stop this sequence while it is still running.
    timing_ = false;
    // Midnight came with the page open: the next gift is claimable now, not at the next launch.
    if (countdown.TotalMilliseconds() < 0)
        if (auto* manager = DailyRewardManager::Instance()) manager->Setup();
}

void UIDailyGiftPanel::ToHome() {
    Close();
    if (auto* sound = SoundManager::Instance()) sound->PlaySFX(SFX::clickSFX, 1);
    if (auto* home = Home::Instance()) home->isQuitActive = false;
    // Home is set up and shown from here only when there is no GameController to close.
    if (auto* gc = GameController::Instance()) gc->Close();
    else if (auto* home = Home::Instance()) {
        home->SetUp();
        home->Show();
    }
    if (auto* hub = MasterControl::Instance()) hub->ShowInterstitialAd();
}

void UIDailyGiftPanel::ToShop() {
    if (auto* sound = SoundManager::Instance()) sound->PlaySFX(SFX::clickSFX, 1);
    Close();
    if (auto* home = Home::Instance()) home->isQuitActive = false;
    if (auto* hub = MasterControl::Instance()) hub->ShowInterstitialAd();
    // The shop opens last, after this page has closed and the ad has been asked for.
    if (auto* shop = CoinShopPanel::Instance()) shop->SetUp();
    else MyDebug::LogError("UIDailyGiftPanel: no CoinShopPanel in the scene", GetObject());
}

void UIDailyGiftPanel::OnClickClaimBtn() {
    if (auto* manager = DailyRewardManager::Instance()) manager->OnClickClaimBtn();
    else MyDebug::LogError("UIDailyGiftPanel: no DailyRewardManager in the scene", GetObject());
}

void UIDailyGiftPanel::OnClickX2RewardBtn() {
    if (auto* manager = DailyRewardManager::Instance()) manager->OnClickX2RewardBtn();
    else MyDebug::LogError("UIDailyGiftPanel: no DailyRewardManager in the scene", GetObject());
}
