/*
 * Keeps the picked star count and redraws the stars and the rate button from it. Opening goes
 * through the same routine with no star picked, so nothing carries over from the last time.
 * RateNow relies on the stored count and closes the dialog whatever it is.
 */
#include "game/screens/RatePanel.h"

#include "engine/ui/Tween.h"
#include "game/audio/SoundManager.h"
#include "game/progress/PrefKeys.h"
#include "game/screens/ScreenHelpers.h"
#include "game/services/FireBaseManager.h"

void RatePanel::SetUp() {
    SetStar(-1);
    Show();
}

// index counts from 0, with -1 for no star: index 2 makes currentStar 3 and lights images 0 to 2.
void RatePanel::SetStar(int index) {
    if (auto* sound = SoundManager::Instance()) sound->PlaySFX(SFX::clickSFX, 1);
    if (rateBtn) rateBtn->interactable = index != -1;
    currentStar = index + 1;
    for (int i = 0; i < int(starImgs.size()); ++i)
        if (starImgs[size_t(i)])
            starImgs[size_t(i)]->sprite = i <= index ? starActiveSprite : i == 4 ? starDeactivesSprite2 : starDeactiveSprite;
    if (rateBtnImg) rateBtnImg->sprite = currentStar == 5 ? canRateImg : notRateImg;
    if (index == 4 && hand && endHand) zv::Tween::Move(hand.Get(), endHand->Position(), 0.25f);
}

std::string RatePanel::StoreLink() const { return storeUrlPrefix + ScreenHelpers::UrlEncode(ScreenHelpers::PackageId()); }

void RatePanel::RateNow() {
    if (currentStar == 5) ScreenHelpers::OpenURL(StoreLink());
    Close();
    FireBaseManager::LogEvent("RATE_CLICK");
    PrefKeys::Rate.Set(1);
}

void RatePanel::Close() {
    Panel::Close();
    if (auto* sound = SoundManager::Instance()) sound->PlaySFX(SFX::clickSFX, 1);
}
