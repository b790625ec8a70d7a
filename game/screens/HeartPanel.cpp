/*
 * Shows one of three faces for the player's hearts and offers a heart for a rewarded video. While
 * the panel is open, heart updates redraw the face; after a reward it closes itself and refreshes
 * the lose screen if that is open.
 */
#include "game/screens/HeartPanel.h"

#include "game/audio/SoundManager.h"
#include "game/flow/MyDebug.h"
#include "game/progress/HeartManager.h"
#include "game/progress/PrefInfo.h"
#include "game/screens/ResultPanelFail.h"
#include "game/services/FireBaseManager.h"
#include "game/services/MasterControl.h"
#include "game/services/RewardedVideo.h"

namespace {
void SetShown(const zv::Ref<zv::Object>& o, bool shown) {
    if (o) o->SetActive(shown);
}
} // namespace

void HeartPanel::ShowFace(bool withSound) {
    HeartManager* h = HeartManager::Instance();
    // Without a HeartManager the hearts count as full, so normalObj stays hidden.
    int hearts = h ? h->currentHeart : HeartManager::MAX_HEART;
    bool unlimited = PrefInfo::IsUnlimited();
    bool below = !unlimited && hearts < HeartManager::MAX_HEART;
    SetShown(unlimitedObj, unlimited);
    SetShown(normalObj, below);
    SetShown(fullObj, !unlimited && !below);
    if (below && withSound)
        if (auto* sound = SoundManager::Instance(); sound && outOfHeartSFX) sound->PlaySFX(outOfHeartSFX, 1);
}

void HeartPanel::SetUp() {
    ShowFace(true);
    // An id of 0 means not listening, so a second SetUp without a Deactive between adds no second
    // listener.
    if (listener_ == 0) listener_ = HeartManager::onUpdate.AddTied([this](int n) { OnUpdate(n); }, LifeToken());
    Show();
}

// Silent, so the out-of-heart sound plays on opening only.
void HeartPanel::OnUpdate(int /*current*/) { ShowFace(false); }

void HeartPanel::Deactive() {
    if (listener_ != 0) HeartManager::onUpdate.Remove(listener_);
    listener_ = 0;
    Panel::Deactive();
}

void HeartPanel::GetHeart() {
    if (auto* sound = SoundManager::Instance()) sound->PlaySFX(SFX::clickSFX, 1);
    RewardedVideo::Ask(this, &HeartPanel::OnReward, "HeartPanel");
}

void HeartPanel::OnReward() {
    if (auto* h = HeartManager::Instance()) h->AddHeart(1);
    FireBaseManager::LogEvent("HEARTPANEL_REWARD_GETHEART");
    // The panel may have been hidden by the time the video ends; the heart is still given, but
    // there is nothing to close.
    if (GetObject()->ActiveInHierarchy()) StartSequence(CloseAfterReward());
}

zv::Seq HeartPanel::CloseAfterReward() {
    // Unscaled: the dialog may be open over a frozen level.
    co_await zv::WaitUnscaled(0.5f);
    Close();
    // The lose screen under it goes on now that a life is there.
    if (auto* fail = ResultPanelFail::Instance(); fail && fail->IsOpen()) fail->UpdateButton();
}
