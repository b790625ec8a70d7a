#include "game/screens/RatePanel.h"

#include "game/audio/SoundManager.h"
#include "game/progress/PrefKeys.h"
#include "game/services/FireBaseManager.h"

void RatePanel::OnCreated() {
    instance_ = zv::Ref<RatePanel>(this);
    // Registered while the game scene starts; shown only when the level controller asks.
    GetObject()->SetActive(false);
}

void RatePanel::SetUp() {
    currentStar = 0;
    if (auto* sound = SoundManager::Instance()) sound->PlaySFX(SFX::popUpOpen, 0.5f);
    GetObject()->SetActive(true);
}

void RatePanel::RateNow() {
    PrefKeys::Rate.Set(1);
    FireBaseManager::LogEvent("RATE_CLICK");
    Close();
}

void RatePanel::Close() {
    GetObject()->SetActive(false);
    if (auto* sound = SoundManager::Instance()) sound->PlaySFX(SFX::clickSFX, 1);
}
