/*
 * Fills a shop cell from an Item and the saved progress, and turns taps on it into a preview, a
 * selection, a purchase or a rewarded video. SetUp has to run first, since the handlers rely on
 * the id, type, price and ad count it copies. Both ways of unlocking, coins in OnClickBuyBtn and
 * videos in OnRewardSkinAds, save the unlock and the current skin, reread isUnlocked and then tell
 * ShopPanel. The panel may be absent; the saving and this cell's own redraw still happen without
 * it.
 */
#include "game/screens/ShopButton.h"

#include "game/audio/SoundManager.h"
#include "game/localization/Localization.h"
#include "game/progress/CoinManager.h"
#include "game/progress/PrefInfo.h"
#include "game/progress/PrefKeys.h"
#include "game/screens/ScreenHelpers.h"
#include "game/screens/ScreenRoutes.h"
#include "game/screens/ShopPanel.h"
#include "game/services/FireBaseManager.h"
#include "game/services/MasterControl.h"
#include "game/services/RewardedVideo.h"

namespace {
void Click() {
    if (auto* sound = SoundManager::Instance()) sound->PlaySFX(SFX::clickSFX, 1);
}
// The live CoinManager balance wins over the saved one; the purchase in OnClickBuyBtn makes the
// same choice when it spends, so check and payment use the same source.
int Coins() { return CoinManager::Instance() ? CoinManager::Instance()->currentCoin : PrefInfo::GetCoin(); }
} // namespace

void ShopButton::SetUp(int i, int t, const Item& it) {
    item = it;
    id = i;
    type = t;
    totalAds = it.totalAds;
    isAds = it.isAds;
    if (nameText) nameText->SetText(it.name);
    isUnlocked = PrefInfo::IsUnlocked(id, type);
    bool current = PrefInfo::GetCurrentSkin(type) == id;
    // Locked is tested first, so a locked skin shows the lock even if its id is stored as the
    // current one.
    if (panelImg) panelImg->overrideSprite = !isUnlocked ? lockSprite : current ? currentSprite : unlockSprite;
    if (iconImg) iconImg->sprite = isUnlocked ? it.icon : it.disableIcon;
    if (isUnlocked) {
        if (buttonSprite) buttonSprite->sprite = current ? selectedBtnSprite : normalBtnSprite;
        if (priceText)
            priceText->SetText(Localization::GetEntry(nullptr, current ? "/Labels/Selected" : "/Labels/Select").Content);
        return;
    }
    if (priceText) priceText->SetText(PriceLine());
    if (buttonSprite) buttonSprite->sprite = normalBtnSprite;
}

std::string ShopButton::PriceLine() const {
    if (isAds)
        return Localization::GetEntry(nullptr, "/Common/WatchAds").Content + "\n" +
               std::to_string(PrefKeys::SkinAds(id).Get()) + "/" + std::to_string(totalAds) + " ADS";
    return std::to_string(item.price) + "<sprite=0>";
}

void ShopButton::SetSelected(bool isSelected) {
    // Only the frame changes here. The button sprite and price text follow when
    // ShopPanel::ActiveTab runs SetUp again.
    if (panelImg) panelImg->overrideSprite = isSelected ? currentSprite : isUnlocked ? unlockSprite : lockSprite;
}

void ShopButton::OnSelected() {
    Click();
    auto* shop = ShopPanel::Instance();
    if (!shop) return;
    shop->ChangePreview(id);
    shop->currentButton = zv::Ref<ShopButton>(this);
    // For an owned skin the panel also saves it as current; for a locked one it only moves the
    // highlight.
    shop->SetSelected(this);
}

void ShopButton::ShowUnlocked() {
    if (panelImg) panelImg->overrideSprite = currentSprite;
    if (iconImg) iconImg->sprite = item.icon;
    if (buttonSprite) buttonSprite->sprite = selectedBtnSprite;
    if (priceText) priceText->SetText(Localization::GetEntry(nullptr, "/Labels/Selected").Content);
}

void ShopButton::OnClickBuyBtn() {
    Click();
    auto* shop = ShopPanel::Instance();
    if (shop) {
        shop->ChangePreview(id);
        shop->currentButton = zv::Ref<ShopButton>(this);
    }
    // An owned skin is never charged for again. It is saved here as well, so the choice holds even
    // with no panel.
    if (isUnlocked) {
        if (shop) shop->SetSelected(this);
        PrefInfo::SetCurrentSkin(id, type);
        return;
    }
    if (isAds) {
        OnClickSkinAds();
        return;
    }
    if (Coins() >= item.price) {
        if (auto* coins = CoinManager::Instance()) coins->AddCoin(-item.price);
        else PrefInfo::AddCoin(-item.price);
        PrefInfo::SetUnlocked(id, 1, type);
        PrefInfo::SetCurrentSkin(id, type);
        // Must be refreshed before the panel's SetSelected, which redraws the grid only for a
        // button that reads as unlocked.
        isUnlocked = PrefInfo::IsUnlocked(id, type);
        if (shop) shop->SetSelected(this);
        ShowUnlocked();
    } else {
        ScreenHelpers::ShowMessage("/Shop/NotEnoughMoney");
    }
}

void ShopButton::OnClickSkinAds() {
    RewardedVideo::Ask(this, &ShopButton::OnRewardSkinAds, "ShopButton");
}

void ShopButton::OnRewardSkinAds() {
    FireBaseManager::LogEvent("ADS_REWARD_UNLOCK_CHARACTER");
    auto watched = PrefKeys::SkinAds(id);
    // The count is stored before the test, so progress survives leaving the shop. With totalAds 3
    // and 1 stored, this video makes 2 and the line reads "2/3 ADS"; the next makes 3, which is no
    // longer below 3, and the skin unlocks.
    watched.Add(1);
    if (watched.Get() < totalAds) {
        if (priceText) priceText->SetText(PriceLine());
        return;
    }
    PrefInfo::SetUnlocked(id, 1, type);
    PrefInfo::SetCurrentSkin(id, type);
    isUnlocked = PrefInfo::IsUnlocked(id, type);
    if (auto* shop = ShopPanel::Instance()) shop->SetSelected(this);
    ShowUnlocked();
}
