#include "game/screens/RatePanel.h"

#include "game/audio/SoundManager.h"
#include "game/progress/PrefKeys.h"
#include "game/services/FireBaseManager.h"

void RatePanel::SetUp() {
    currentStar = 0;
    Show();
}

void RatePanel::RateNow() {
    Close();
    FireBaseManager::LogEvent("RATE_CLICK");
    PrefKeys::Rate.Set(1);
}

void RatePanel::Close() {
    Panel::Close();
    if (auto* sound = SoundManager::Instance()) sound->PlaySFX(SFX::clickSFX, 1);
}
