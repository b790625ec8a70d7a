/*
 * Fills and dresses one day tile. Setup writes the day, amount and icon, while the three state
 * methods record look_ and pass their glow, tick, background and text colour to Apply. Unset
 * references are skipped, so a tile may lack some parts.
 */
#include "game/rewards/UIDailyBtnGroup.h"

#include "game/localization/Localization.h"

// id counts from zero, so 2 is shown as day 3. An empty icon name leaves the picture as it is.
void UIDailyBtnGroup::Setup(int id, const RewardData& reward) {
    if (dayText) {
        std::string word = Localization::GetEntry(dayText.Get(), "/Daily/Day", "").Content;
        dayText->SetText(word + " " + std::to_string(id + 1));
    }
    if (rewardText) {
        std::string font = Localization::CurrentDefaultFont();
        if (!font.empty()) rewardText->SetFont(font);
        rewardText->SetText("x" + std::to_string(reward.amount));
    }
    if (rewardImg && !reward.icon.empty()) rewardImg->SetOverrideSprite(reward.icon);
}

// tick: 1 on, 0 off, -1 left as it is.
void UIDailyBtnGroup::Apply(bool glow, int tick, const std::string& background, zv::Color textColor) {
    if (anim) anim->SetActive(glow);
    if (tickComplete && tick >= 0) tickComplete->SetActive(tick == 1);
    if (dayImg) dayImg->SetSprite(background);
    if (rewardText) rewardText->color = textColor;
}

void UIDailyBtnGroup::ActiveNoClaim(bool activeAura) {
    if (activeAura) {
        look_ = Look::Today;
        // The one look that passes -1: the tick stays as the tile last had it.
        Apply(true, -1, todaySprite, normalColorText);
    } else {
        look_ = Look::Done;
        Apply(false, 0, doneSprite, claimedColorText);
    }
}

void UIDailyBtnGroup::DeactiveNoClaimed() {
    look_ = Look::Later;
    Apply(false, 0, tomorrowSprite, normalColorText);
}

void UIDailyBtnGroup::DeactiveClaim() {
    look_ = Look::Claimed;
    Apply(false, 1, doneSprite, claimedColorText);
}
