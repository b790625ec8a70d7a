/*
 * Fills one wheel sector from a prize and switches its background between plain and lit.
 */
#include "game/rewards/SpinLane.h"

#include "game/localization/Localization.h"

std::string SpinLane::PrizeText(const RewardData& data) {
    // These are the label's inline icon numbers, not the indexes of RewardEffect::IndexOf: 50 gems
    // read "+50<sprite=3>".
    int sprite = data.currency == Currency::Gem ? 3 : data.currency == Currency::Hint ? 1 : 0;
    return "+" + std::to_string(data.amount) + "<sprite=" + std::to_string(sprite) + ">";
}

void SpinLane::SetUp(const RewardData& data) {
    if (rewardText) {
        // Remembered before the skin size can overwrite it, so a lane that showed a skin gets its
        // number size back after a reshuffle.
        if (prizeFontSize_ <= 0) prizeFontSize_ = rewardText->fontSize;
        if (data.currency == Currency::Skin) {
            rewardText->SetFontSize(skinFontSize);
            rewardText->SetText(Localization::GetEntry(rewardText.Get(), "/Common/FreeHeroText", "Free Hero").Content);
        } else {
            rewardText->SetFontSize(prizeFontSize_);
            rewardText->SetText(PrizeText(data));
        }
    }
    if (rewardIcon && !data.icon.empty()) {
        rewardIcon->SetSprite(data.icon);
        rewardIcon->SetNativeSize();
    }
    GetObject()->SetActive(true);
    SetSelected(false);
}

void SpinLane::SetSelected(bool isSelected) {
    selected_ = isSelected;
    if (panelImg) panelImg->SetSprite(isSelected ? selectPanelSprite : panelSprite);
}
