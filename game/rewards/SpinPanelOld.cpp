/*
 * Draws a prize from a weighted pool, turns the wheel to that prize's sector and pays hints once
 * it stops. PostInit builds the pool and sets valid_, which SetUp and both spin buttons depend on,
 * so it has to run first. SetUp offers either the free spin or the video spin, and both end in
 * OnSpin, which fixes the prize before anything moves. SpinTheWheel then runs with StartTimer and
 * PlaySpinSound beside it; those two share timer. The spinning flag keeps the page from closing or
 * going to the shop meanwhile.
 */
#include "game/rewards/SpinPanelOld.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/os/DeviceClock.h"
#include "game/audio/SoundManager.h"
#include "game/flow/MyDebug.h"
#include "game/progress/CoinManager.h"
#include "game/progress/PrefInfo.h"
#include "game/progress/PrefKeys.h"
#include "game/rewards/RewardEffect.h"
#include "game/screens/BackButtonController.h"
#include "game/screens/CoinShopPanel.h"
#include "game/screens/Home.h"
#include "game/services/RewardedVideo.h"

#include <cmath>
#include <cstdio>

// Repeats carry the odds: the default weights 0, 64.8, 0.2, 10, 20 and 5 give 0, 65, 1, 10, 20 and
// 5 copies, a pool of 101. A weight of zero or less adds nothing, so that value is never drawn.
std::vector<int> SpinPanelOld::BuildPool(const std::vector<WeightedValue>& prices) {
    std::vector<int> pool;
    for (const WeightedValue& w : prices)
        for (int k = 0; float(k) < w.Weight; ++k) pool.push_back(w.Value);
    return pool;
}

std::string SpinPanelOld::FormatOdds(float weight) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f %%", double(weight));
    return text;
}

// Compares midnights, not hours: a spin at 23:00 gives a difference of zero until midnight, then
// exactly one day, which is no longer below the limit. A clock set back gives a negative
// difference and still counts as used.
bool SpinPanelOld::FreeSpinUsedToday() {
    return zv::DeviceClock::Now().Date() - PrefKeys::LastSpin.Get() < zv::TimeSpan::FromDays(1);
}

void SpinPanelOld::PostInit() {
    Remember();
    weightedList = BuildPool(PricesWithWeights);
    size_t n = PricesWithWeights.size();
    // OnSpin uses an index into the weights to read rewardList, so that list may be longer than
    // the weights but not shorter. The pool can be empty even with weights present, when none is
    // above zero.
    valid_ = n > 0 && !weightedList.empty() && rewardList.size() >= n && coinTextList.size() >= n;
    if (!valid_) {
        MyDebug::LogError("SpinPanelOld: " + std::to_string(n) + " weights (a pool of " +
                              std::to_string(weightedList.size()) + "), " + std::to_string(rewardList.size()) +
                              " sector amounts and " + std::to_string(coinTextList.size()) +
                              " labels do not make a wheel; spins are off",
                          GetObject());
        EnableSpinButtons(false, false);
        return;
    }
    for (size_t k = 0; k < coinTextList.size() && k < rewardList.size(); ++k)
        if (coinTextList[k]) coinTextList[k]->SetText("x" + std::to_string(rewardList[k]));
}

void SpinPanelOld::EnableSpinButtons(bool freeOn, bool adOn) {
    if (freeSpin) freeSpin->SetInteractable(freeOn);
    if (adsSpin) adsSpin->SetInteractable(adOn);
}

int SpinPanelOld::GetRandomNumber() const {
    if (weightedList.empty()) return 0;
    return weightedList[size_t(zv::Random::Range(0, int(weightedList.size())))];
}

void SpinPanelOld::SetUp() {
    spinning = false;
    // Six weights give sectors of 60 degrees; the check for none avoids a division by zero.
    anglePerItem = PricesWithWeights.empty() ? 0 : 360.0f / float(PricesWithWeights.size());
    SetShown(maskBtn1.Get(), false);
    SetShown(maskBtn2.Get(), false);
    if (adsSpin) adsSpin->SetInteractable(valid_);
    // Shown before the countdown starts, because UpdateTimer's loop ends as soon as its label is
    // not active in the hierarchy.
    Show();
    if (FreeSpinUsedToday()) {
        SetShown(maskBtn1.Get(), true);
        if (freeSpin) {
            freeSpin->SetInteractable(false);
            freeSpin->GetObject()->SetActive(false);
        }
        if (adsSpin) adsSpin->GetObject()->SetActive(true);
        StartCountdown();
    } else {
        if (freeSpin) {
            freeSpin->GetObject()->SetActive(true);
            freeSpin->SetInteractable(valid_);
        }
        if (adsSpin) adsSpin->GetObject()->SetActive(false);
        SetShown(maskBtn1.Get(), false);
        if (onCountdownText) onCountdownText->GetObject()->SetActive(false);
    }
}

void SpinPanelOld::OnClickAdsSpin() {
    if (!valid_) return;
    RewardedVideo::Ask(this, &SpinPanelOld::AdSpin, "SpinPanelOld", "REWARD_ADS_SPIN");
}

void SpinPanelOld::OnSpin(bool isFree) {
    // Checked here again because AdSpin arrives through the video request, not straight from a
    // click.
    if (spinning || !valid_) return;
    if (!IsOpen()) {
        MyDebug::LogWarning("SpinPanelOld: a spin asked for while the panel is closed", GetObject());
        return;
    }
    timer = 0;
    timeDelay = 0.2f;
    if (auto* sound = SoundManager::Instance()) sound->PlaySFX(SFX::clickSFX, 1);
    SetShown(maskBtn1.Get(), true);
    SetShown(maskBtn2.Get(), true);
    EnableSpinButtons(false, false);
    int turns = zv::Random::Range(6, 8);
    int prize = GetRandomNumber();
    // The drawn value is only a key: its first position in the weights picks both the sector and
    // the amount in rewardList. If two weights share a value, the earlier sector gets every such
    // draw.
    size_t index = 0;
    while (index < PricesWithWeights.size() && PricesWithWeights[index].Value != prize) ++index;
    if (index >= PricesWithWeights.size()) index = 0;
    coinReward = rewardList[index];
    float from = spinObj ? spinObj->LocalRotation() : 0;
    MyDebug::LogFormat("Will spin {0} times before ending at {1} with an angle of {2}", turns, prize,
                       anglePerItem * float(index));
    MyDebug::Log("The odds for this were " + FormatOdds(PricesWithWeights[index].Weight) + " !");
    // The target is absolute, so the resting place does not depend on where the wheel stood. With
    // 6 turns and index 3 it is -(2160 + 180) = -2340 degrees.
    float to = -(float(turns) * 360 + anglePerItem * float(index));
    StartSequence(SpinTheWheel(from, to, SpinDuration * float(turns), prize, isFree));
}

zv::Seq SpinPanelOld::SpinTheWheel(float fromAngle, float toAngle, float withinSeconds, int result, bool isFree) {
    spinning = true;
    // Ends any timer or ticking left from the spin before, since two runs would both write timer
    // and timeDelay.
    StopSequence(timerSeq_);
    StopSequence(soundSeq_);
    timerSeq_ = StartSequence(StartTimer());
    soundSeq_ = StartSequence(PlaySpinSound());
    float elapsed = 0;
    while (elapsed < withinSeconds) {
        // Smoothing twice makes the start and the stop gentler: after a quarter of the time the
        // first pass gives 0.156 and the second about 0.066 of the way; at half time both give
        // 0.5.
        float e = SmoothStep(SmoothStep(elapsed / withinSeconds));
        if (spinObj) spinObj->SetLocalRotation(fromAngle + (toAngle - fromAngle) * e);
        // This clock runs 2.5 times as fast as game time, so 6 turns at a SpinDuration of 5 ask
        // for 30 and take about 12 seconds.
        elapsed += zv::Time::DeltaTime() * 2.5f;
        co_await zv::NextFrame();
    }
    // The loop ends without drawing the full fraction 1, so the exact angle is set here.
    if (spinObj) spinObj->SetLocalRotation(toAngle);
    if (auto* sound = SoundManager::Instance()) sound->PlaySFX(SFX::endSpin, 1);
    int kind = RewardEffect::IndexOf(Currency::Hint);
    if (auto* fx = RewardEffect::Instance()) fx->SetUp(10, spinObj.Get(), true, kind, 0, kind, false);
    // Without a CoinManager the hints go straight to PrefInfo, so the prize is still paid.
    if (auto* wallet = CoinManager::Instance()) wallet->AddHint(coinReward);
    else PrefInfo::AddHint(coinReward);
    // Only a free spin writes LastSpin; a video spin leaves the day's record alone.
    if (isFree) {
        StartCountdown();
        PrefKeys::LastSpin.Set(zv::DeviceClock::Now().Date());
        if (freeSpin) freeSpin->GetObject()->SetActive(false);
        if (adsSpin) adsSpin->GetObject()->SetActive(true);
    }
    // Cleared before the pause, so the page may be left during that second while maskBtn2 and the
    // disabled buttons still hold off another spin.
    spinning = false;
    co_await zv::Wait(1);
    SetShown(maskBtn2.Get(), false);
    if (adsSpin) adsSpin->SetInteractable(true);
    MyDebug::Log("Prize: " + std::to_string(result));
}

// Advances timer at 1/2.5 of game time, so a SpinDuration of 5 lasts about 12.5 seconds, whatever
// number of turns was drawn.
zv::Seq SpinPanelOld::StartTimer() {
    timer = 0;
    while (timer < SpinDuration) {
        co_await zv::EndOfFrame();
        timer += zv::Time::DeltaTime() / 2.5f;
    }
}

// Ticks quicken, then slow, in step with timer. The waits shrink from 0.2 by 0.01 down to upSpeed;
// in the last unit of timer they run 0.3, 0.3, 0.4, 0.5 with the default speeds.
zv::Seq SpinPanelOld::PlaySpinSound() {
    auto tick = [] {
        if (auto* sound = SoundManager::Instance()) sound->PlaySFX(SFX::spin, 1);
    };
    while (timer < SpinDuration - 1) {
        co_await zv::Wait(std::max(timeDelay, upSpeed));
        timeDelay = std::max(timeDelay - 0.01f, upSpeed);
        tick();
    }
    while (timer < SpinDuration) {
        co_await zv::Wait(std::max(downSpeed, timeDelay));
        timeDelay = std::max(downSpeed, timeDelay + 0.1f);
        tick();
    }
    // StartTimer has already left its loop by now, so zeroing timer does not set it going again.
    timer = 0;
    timeDelay = 0.2f;
}

void SpinPanelOld::StartCountdown() {
    if (counting_) StopSequence(countdownSeq_);
    countdownSeq_ = StartSequence(UpdateTimer());
}

zv::Seq SpinPanelOld::UpdateTimer() {
    counting_ = true;
    if (onCountdownText) onCountdownText->GetObject()->SetActive(true);
    // Midnight is fixed once at the start; recomputed in the loop it would move on a day and the
    // time left would never fall below zero.
    nextDay = zv::DeviceClock::Now().Date().AddDays(1);
    while (onCountdownText && onCountdownText->GetObject()->ActiveInHierarchy()) {
        countdown = nextDay - zv::DeviceClock::Now();
        if (countdown.TotalMilliseconds() < 0) {
            onCountdownText->SetText("00:00:00");
            // Cleared before the call so that ResetOnNextDay does not stop the very sequence that
            // is running it.
            counting_ = false;
            ResetOnNextDay();
            co_return;
        }
        long long s = (long long)countdown.TotalMilliseconds() / 1000;
        char text[32];
        std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
        onCountdownText->SetText(text);
        co_await zv::Wait(1);
    }
    counting_ = false;
}

void SpinPanelOld::ResetOnNextDay() {
    // Only the countdown: stopping every sequence would kill a spin paid with a video and leave the
    // wheel "spinning" for good.
    if (counting_) StopSequence(countdownSeq_);
    counting_ = false;
}

void SpinPanelOld::Close() {
    if (spinning) return;
    if (auto* sound = SoundManager::Instance()) sound->PlaySFX(SFX::clickSFX, 1);
    if (auto* home = Home::Instance()) {
        home->SetUp();
        home->Show();
    }
    Panel::Close();
}

void SpinPanelOld::OnBack() {
    if (!spinning) {
        Close();
        return;
    }
    if (auto* back = BackButtonController::Instance()) back->Register(this, false);
}

void SpinPanelOld::OnclickShopCoin() {
    if (spinning) return;
    // Deactive() is used instead of this class's Close(), which would bring Home up as well.
    Deactive();
    if (auto* shop = CoinShopPanel::Instance()) shop->SetUp();
    else MyDebug::LogError("SpinPanelOld: no CoinShopPanel in the scene", GetObject());
}
