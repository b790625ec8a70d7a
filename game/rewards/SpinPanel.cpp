/*
 * Runs the lucky wheel from opening to payout. SetUp offers a free or a video spin; either one
 * locks canSpin and starts DelaySpin, which shuffles the prizes and arms the phase flags. OnFrame
 * then turns the wheel through its phases and keeps lastBlock at the sector under the pointer.
 * When the wheel stops, OnSpinSucceed unlocks canSpin, pays the prize of that sector and offers a
 * doubling where it makes sense. Lanes and rewardDatas share one order, so the label shown is the
 * prize paid.
 */
#include "game/rewards/SpinPanel.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/os/DeviceClock.h"
#include "game/audio/SoundManager.h"
#include "game/flow/MyDebug.h"
#include "game/gameplay/EffectManager.h"
#include "game/localization/Localization.h"
#include "game/progress/PrefInfo.h"
#include "game/rewards/RewardEffect.h"
#include "game/screens/BackButtonController.h"
#include "game/screens/CoinShopPanel.h"
#include "game/screens/Home.h"
#include "game/screens/Vibration.h"
#include "game/services/FireBaseManager.h"
#include "game/services/MasterControl.h"
#include "game/services/RewardedVideo.h"

#include <cmath>
#include <numbers>

namespace {
std::string TwoDigits(long long v) { return v < 10 ? "0" + std::to_string(v) : std::to_string(v); }
} // namespace

void SpinPanel::PostInit() {
    Remember();
    IsWheelValid();
}

bool SpinPanel::IsWheelValid() const {
    bool lanesOk = lanes.size() == size_t(kSectors);
    for (auto& lane : lanes) lanesOk = lanesOk && bool(lane);
    bool ok = rewardDatas.size() == size_t(kSectors) && lanesOk;
    if (!ok && !reportedInvalid_) {
        // The check runs on every opening and spin, so the fault is logged once only; the cast is
        // needed because the method is const.
        const_cast<SpinPanel*>(this)->reportedInvalid_ = true;
        MyDebug::LogError("SpinPanel: the wheel needs " + std::to_string(kSectors) + " prizes and " +
                              std::to_string(kSectors) + " lanes, it has " + std::to_string(rewardDatas.size()) +
                              " prizes and " + std::to_string(lanes.size()) + " lanes; no spins",
                          GetObject());
    }
    return ok;
}

bool SpinPanel::IsFreeSpinDue() {
    // A full 24 hours since the last free spin, not a new calendar day as for the daily gift.
    return zv::DeviceClock::Now() - PrefInfo::GetLastSpinTime() >= zv::TimeSpan::FromDays(1);
}

int SpinPanel::SectorAt(float angle, int n) {
    if (n <= 0) return 0;
    int width = 360 / n;
    // Half a sector is added so that sector 0 is centred on angle 0. With eight sectors the width
    // is 45: angle 30 gives 52.5 / 45, sector 1, while 350 gives 372.5 / 45, which is 8 and wraps
    // to sector 0.
    int b = int(std::floor((angle + 22.5f) / float(width)));
    return b >= kSectors || b < 0 ? 0 : b;
}

std::string SpinPanel::CountdownText() {
    if (IsFreeSpinDue()) return "";
    long long elapsed = (zv::DeviceClock::Now() - PrefInfo::GetLastSpinTime()).TotalMilliseconds() / 1000;
    // A clock set back before the last spin: the wait counts from the spin, never past a day.
    if (elapsed < 0) elapsed = 0;
    // A spin made 3661 seconds ago leaves 82739 seconds, shown as 22:58:59.
    long long s = 86400 - elapsed;
    long long h = s / 3600, m = s / 60 - 60 * h, sec = s % 60;
    std::string caption = Localization::GetEntry(nullptr, "/Common/FreeSpinIn", "Free Spin in").Content;
    return caption + "\n" + TwoDigits(h) + ":" + TwoDigits(m) + ":" + TwoDigits(sec);
}

void SpinPanel::SetShown(const zv::Ref<zv::Object>& o, bool shown) {
    if (o) o->SetActive(shown);
}

void SpinPanel::PlayClip(const zv::ClipRef& clip, float volume) {
    if (!clip) return;
    if (auto* sound = SoundManager::Instance()) sound->PlaySFX(clip, volume);
}

void SpinPanel::SetUp() {
    isStart = false;
    bool valid = IsWheelValid();
    if (valid) SetItem();
    // Every offer is hidden first and one is shown again below, so nothing from an earlier visit
    // remains. An invalid wheel ends up with no spin button.
    SetShown(freeSpinBtn, false);
    SetShown(adSpinBtn, false);
    SetShown(x2RewardBtn, false);
    SetShown(noThankBtn, false);
    if (timeText) timeText->SetText("");
    if (valid) {
        if (IsFreeSpinDue()) {
            SetShown(freeSpinBtn, true);
            isWaitingFreeSpin = false;
        } else {
            SetShown(adSpinBtn, true);
            isWaitingFreeSpin = true;
        }
    }
    // Makes the countdown text appear on the next frame instead of a second later.
    timer = 0;
    Show();
}

void SpinPanel::SetItem() {
    if (!IsWheelValid()) return;
    std::vector<RewardData> pool = rewardDatas, order;
    while (!pool.empty()) {
        // Draws without putting back, so each prize lands on the wheel exactly once, in random
        // order.
        int k = zv::Random::Range(0, int(pool.size()));
        order.push_back(pool[size_t(k)]);
        pool.erase(pool.begin() + k);
    }
    // The prize list itself is reordered, because the payout looks up the sector's index in it.
    rewardDatas = order;
    for (size_t i = rewardDatas.size(); i < lanes.size(); ++i)
        if (lanes[i]) lanes[i]->GetObject()->SetActive(false);
    for (RewardData& r : rewardDatas)
        if (r.currency == Currency::Skin && PrefInfo::IsUnlocked(r.amount, 0)) {
            // A skin the player owns becomes 1000 gold. This happens before the lanes are filled,
            // so the label and the payout agree.
            r.currency = Currency::Gold;
            r.amount = 1000;
            r.icon = coinSprite;
        }
    for (size_t i = 0; i < rewardDatas.size() && i < lanes.size(); ++i) lanes[i]->SetUp(rewardDatas[i]);
}

void SpinPanel::Spin() {
    if (!canSpin || !IsWheelValid()) return;
    // Locks the panel until the wheel stops: no second spin, no closing, no shop.
    canSpin = false;
    SetShown(freeSpinBtn, false);
    // Tells OnSpinSucceed to restart the 24 hour wait.
    adSpin = false;
    StartSpin();
    FireBaseManager::LogEvent("SpinPanel_FreeSpin");
}

void SpinPanel::AdSpin() {
    if (!canSpin || !IsWheelValid()) return;
    // The lock is not taken yet, because the video may not lead to a spin. DoAdSpin checks canSpin
    // again, since the state may have changed by the time it is called.
    RewardedVideo::Ask(this, &SpinPanel::DoAdSpin, "SpinPanel", "SpinPanel_AdSpin");
}

void SpinPanel::DoAdSpin() {
    if (!canSpin) return;
    canSpin = false;
    adSpin = true;
    SetShown(adSpinBtn, false);
    StartSpin();
}

void SpinPanel::StartSpin() {
    if (timeText) timeText->SetText("");
    StartSequence(DelaySpin());
    StartSequence(DoPress());
}

zv::Seq SpinPanel::DelaySpin() {
    // Stops OnFrame from writing the countdown back over the cleared text.
    isWaitingFreeSpin = false;
    if (timeText) timeText->SetText("");
    PlayClip(startSFX, 1);
    for (auto& lane : lanes)
        if (lane) lane->SetSelected(false);
    // Each spin shuffles again, before the wheel moves and after the highlights are off.
    SetItem();
    co_await zv::Wait(0.35f);
    isSpinning = true;
    PlayClip(startSFX2, 1);
    // The flags pick the phase in OnFrame: check3 false means speeding up, then check2 false
    // cruising, then check false braking, and all three true coasting.
    check = false;
    check2 = true;
    check3 = false;
    check2Timer = zv::Random::Range(1.0f, 3.0f);
    rate = zv::Random::Range(0.85f, 1.1f);
    velocity = {};
    startVel = 0;
    // The braking curve's starting point: at x = 1.1 it gives 3.2 / 0.1 - 2, the 30 degrees a
    // frame.
    x = 1.1f;
    co_await zv::Wait(0.2f);
    PlayClip(musicSFX, 1);
}

zv::Seq SpinPanel::DoPress() {
    // Ends the idle light chase in OnFrame, so it is set even when there is no arrow to animate.
    isStart = true;
    if (!arrow) co_return;
    constexpr float pi = std::numbers::pi_v<float>;
    zv::Vec3 start = arrow->LocalScale();
    zv::Vec3 d{};
    // A half sine over about ten frames: the arrow shrinks by at most 1/15 and comes back.
    for (float a = 0; a < pi; a += pi / 10) {
        arrow->SetLocalScale({start.x - d.x, start.y - d.y, start.z});
        d = {std::sin(a) / 15, std::sin(a) / 15, 0};
        co_await zv::NextFrame();
    }
    arrow->SetLocalScale({1, 1, 1});
}

void SpinPanel::Turn(float degrees) {
    if (wheelTransform) wheelTransform->SetLocalRotation(wheelTransform->LocalRotation() - degrees);
}

void SpinPanel::HighlightOnly(int index) {
    for (size_t i = 0; i < lanes.size(); ++i)
        if (lanes[i]) lanes[i]->SetSelected(int(i) == index);
}

void SpinPanel::UpdateSector() {
    float z = wheelTransform ? wheelTransform->LocalRotation() : 0;
    int b = SectorAt(z, int(rewardDatas.size()));
    playSFXTimer -= zv::Time::DeltaTime();
    if (b == lastBlock) return;
    // The tick sounds at most once every 0.08 seconds, or a fast wheel would pile up clips; the
    // highlight and the vibration still follow each change of sector.
    if (playSFXTimer <= 0) {
        playSFXTimer = 0.08f;
        PlayClip(rollSFX, 0.4f);
    }
    Vibration::Vibrate(10);
    lastBlock = b;
    HighlightOnly(b);
}

void SpinPanel::OnFrame() {
    float dt = zv::Time::DeltaTime();
    if (isSpinning) {
        float& v = velocity.z;
        if (!check3) {
            // Speeding up, a little more each frame, to 13 degrees a frame.
            v = std::min(13.0f, v + startVel);
            // The gain itself grows, so full speed is reached after about 30 frames. Speeds here
            // are degrees per frame and are not scaled by the frame time.
            startVel += 0.03f;
            Turn(v);
            if (v >= 13) {
                v = 13;
                check2 = false;
                check3 = true;
            }
        } else if (!check2) {
            // Cruising for a random time.
            if (check2Timer > 0) check2Timer -= dt;
            else {
                check = false;
                check2 = true;
            }
            Turn(v);
        } else if (!check) {
            // Braking along 3 / (x - 1): a jump to 30 degrees a frame, then falling away.
            v = (2 * x + 1) / (x - 1) - 2;
            Turn(v);
            // x grows with time, and the speed drops below 0.9 once x passes about 4.33: some 3.2
            // seconds at rate 1, shorter or longer with the random rate.
            x += dt * rate;
            if (v < 0.9f) check = true;
        } else {
            // Coasting to a stop.
            v -= dt;
            if (v < 0) {
                // Zeroed so that the Turn below moves nothing: the prize is paid from lastBlock,
                // set on the previous frame, and the wheel must still rest on that sector.
                v = 0;
                isSpinning = false;
                OnSpinSucceed();
            }
            Turn(v);
        }
        UpdateSector();
        // While the wheel turns, neither the countdown nor the idle lights run.
        return;
    }
    // The countdown stays away while the player is still choosing between doubling and declining.
    if (isWaitingFreeSpin && !(noThankBtn && noThankBtn->ActiveSelf())) {
        timer -= zv::Time::UnscaledDeltaTime();
        if (timer <= 0) {
            if (timeText) {
                Localization::GetEntry(timeText.Get(), "/Common/FreeSpinIn", "Free Spin in");
                timeText->SetText(CountdownText());
            }
            timer = 1;
        }
    }
    if (!isStart && !lanes.empty()) {
        waitTimer -= dt;
        if (waitTimer <= 0) {
            waitTimer = 0.5f;
            // Until the first spin after opening, one lane after another lights up every half
            // second.
            if (highLightIndex >= int(lanes.size())) highLightIndex = 0;
            HighlightOnly(highLightIndex);
            highLightIndex = (highLightIndex + 1) % int(lanes.size());
        }
    }
}

void SpinPanel::OnSpinSucceed() {
    // Released before the checks, so the player can still close the panel if no prize is found.
    canSpin = true;
    int n = int(rewardDatas.size());
    MyDebug::Log("BLOCK: " + std::to_string(lastBlock) + " :" + std::to_string(n));
    if (lastBlock < 0 || lastBlock >= n) {
        // Only a wheel that failed its check could get here; nothing to pay.
        MyDebug::LogError("SpinPanel: the wheel stopped on sector " + std::to_string(lastBlock) + " of " +
                              std::to_string(n),
                          GetObject());
        return;
    }
    // A copy, so the doubling pays this prize whatever later happens to the list.
    currentResult = rewardDatas[size_t(lastBlock)];
    PlayClip(winSFX2, 1);
    PlayClip(winSFX, 1);
    // A video spin leaves the time alone and so does not lengthen the wait for the free one.
    if (!adSpin) PrefInfo::SetLastSpinTime(zv::DeviceClock::Now());
    isWaitingFreeSpin = true;
    if (auto* fx = EffectManager::Instance()) fx->PlayFireWork2();
    MyDebug::Log("REWARD: " + std::to_string(currentResult.amount) + " " + zv::EnumName(currentResult.currency));
    // An unlocked skin cannot be granted twice, so it goes straight back to the video spin with no
    // doubling offer.
    if (currentResult.currency == Currency::Skin) SetShown(adSpinBtn, true);
    else {
        SetShown(x2RewardBtn, true);
        SetShown(noThankBtn, true);
    }
    if (timeText) timeText->SetText("");
    Reward();
    adSpin = false;
}

void SpinPanel::Reward() {
    int icons = 0;
    switch (currentResult.currency) {
    case Currency::Gold:
    case Currency::Hint: icons = 10; break;
    // One icon per gem, up to the limit RewardEffect sets; a skin flies no icons.
    case Currency::Gem: icons = currentResult.amount; break;
    case Currency::Skin: MyDebug::Log("Show panel skin"); break;
    }
    if (icons > 0)
        if (auto* fx = RewardEffect::Instance()) {
            int kind = RewardEffect::IndexOf(currentResult.currency);
            fx->SetUp(icons, wheelTransform.Get(), true, kind, 0, kind, false);
        }
    // Paid whether or not the icons could be shown.
    MyDebug::Log("Wheel pays " + PayReward(currentResult));
}

void SpinPanel::X2Reward() {
    RewardedVideo::Ask(this, &SpinPanel::DoX2Reward, "SpinPanel", "SpinPanel_DoubleReward");
}

void SpinPanel::DoX2Reward() {
    // Only while the offer stands: a second answer from the video pays nothing more.
    if (!x2RewardBtn || !x2RewardBtn->ActiveSelf()) return;
    // Takes the offer down before paying, which is what makes the check above fail for a repeated
    // callback.
    ChooseNo();
    Reward();
}

void SpinPanel::ChooseNo() {
    SetShown(x2RewardBtn, false);
    SetShown(noThankBtn, false);
    SetShown(adSpinBtn, true);
}

void SpinPanel::Close() {
    // A turning wheel has not paid yet, so the panel stays open until it stops.
    if (!canSpin) return;
    Panel::Close();
    if (auto* home = Home::Instance()) {
        home->Show();
        home->SetUp();
    }
}

void SpinPanel::OnBack() {
    if (canSpin) {
        Close();
        return;
    }
    // The stack let go of us before asking; a turning wheel stays, and answers the key later.
    if (auto* back = BackButtonController::Instance()) back->Register(this, false);
}

void SpinPanel::ToShop() {
    if (auto* sound = SoundManager::Instance()) sound->PlaySFX(SFX::clickSFX, 1);
    if (!canSpin) return;
    // The base Close is used, since this class's own would also bring up the home screen along
    // with the shop.
    Panel::Close();
    if (auto* shop = CoinShopPanel::Instance()) shop->SetUp();
    else MyDebug::LogError("SpinPanel: no CoinShopPanel in the scene", GetObject());
}
