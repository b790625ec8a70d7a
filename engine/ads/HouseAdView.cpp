/*
 * Drives the house ad network from the frame loop and mirrors its state into UI objects. Each
 * frame ticks the network, then copies its screen snapshot into the widgets, so no ad state is
 * kept here. The network is held weakly: once it is gone, frames do nothing and a refresh hides
 * the banner and the full-screen ad.
 */
#include "engine/ads/HouseAdView.h"

#include "engine/ads/HouseAdNetwork.h"

#include <cmath>

namespace zv {

void HouseAdView::SetNetwork(std::shared_ptr<HouseAdNetwork> network) {
    network_ = network;
    Refresh();
}

void HouseAdView::OnCreated() {
    if (close) close->onClick.AddListener([this] { Close(); });
    Refresh();
}

void HouseAdView::Close() {
    if (auto n = network_.lock()) n->CloseFullScreen();
    Refresh();
}

void HouseAdView::OnFrame() {
    auto n = network_.lock();
    if (!n) return;
    n->Tick(Time::UnscaledDeltaTime());
    Refresh();
}

double HouseAdView::NextWake(double now, double) const {
    auto n = network_.lock();
    return n ? now + n->SecondsToNextTick() : kNoWake;
}

void HouseAdView::Refresh() {
    auto n = network_.lock();
    HouseAdScreen s = n ? n->Screen() : HouseAdScreen{};
    auto show = [](const Ref<Object>& o, bool on) {
        // Only a real change reaches SetActive, so refreshing every frame is harmless; unset
        // references are skipped.
        if (o && o->ActiveSelf() != on) o->SetActive(on);
    };
    show(banner, s.banner);
    if (s.banner && bannerPicture) bannerPicture->SetSprite(s.bannerPicture);
    show(bannerTest, s.banner && s.bannerTest);
    show(fullScreen, s.fullScreen);
    if (!s.fullScreen) return;
    if (picture) picture->SetSprite(s.picture);
    // At 0 an interstitial's countdown disappears, while a rewarded one stays to show the tick.
    show(countdown, s.remaining > 0 || s.kind == HouseAdKind::Rewarded);
    if (countdownText) {
        // A whole second shows until it has fully passed: 15, 14, ... 1; then a tick for a reward.
        int left = int(std::ceil(s.remaining - 1e-6));
        countdownText->SetText(left > 0 ? std::to_string(left) : "\xE2\x9C\x93");
    }
    if (close) show(Ref<Object>(close->GetObject()), s.closeVisible);
    show(test, s.test);
}

void RegisterAdsTypes() { Registry::Get().Add<HouseAdView>("HouseAdView"); }

} // namespace zv
