/*
 * Runs the skin grid: it deals the items of one family out to a fixed set of buttons, marks the
 * current skin and dresses the preview character. A tap travels from ShopButton to ChangePreview
 * and SetSelected, and for an owned skin on to PrefInfo and back through ActiveTab, which redraws
 * the cells. The field type holds the family on show and has to be set by ActiveTab before other
 * methods read it.
 */
#include "game/screens/ShopPanel.h"

#include "engine/core/DataAsset.h"
#include "game/audio/SoundManager.h"
#include "game/progress/CoinManager.h"
#include "game/progress/PrefInfo.h"
#include "game/screens/Home.h"
#include "game/screens/ScreenHelpers.h"
#include "game/screens/ScreenRoutes.h"
#include "game/services/FireBaseManager.h"
#include "game/services/MasterControl.h"
#include "game/services/RewardedVideo.h"

void ShopPanel::PostInit() {
    Remember();
    if (!itemListAsset.empty()) zv::LoadDataAsset(itemListAsset, itemList);
}

int ShopPanel::CurrentSkin(int t) const {
    int id = PrefInfo::GetCurrentSkin(t);
    return itemList.Find(id, t) ? id : 0;
}

void ShopPanel::SetUp() {
    // Goes first because it sets type, which CurrentSkin(type) below reads.
    ActiveTab(0);
    Show();
    // The preview's skeleton exists once the panel is shown.
    if (heroAni) {
        heroAni->SetToSetupPose();
        heroAni->AnimationState().SetAnimation(0, "idle", true);
        // Skeleton skins are named from 1 while item ids start at 0, so id 0 wears "1" and id 4
        // wears "5".
        heroAni->SetSkin(std::to_string(CurrentSkin(type) + 1));
    }
    if (freeCoinText) freeCoinText->SetText(std::to_string(coinReward) + "<sprite=0>");
}

void ShopPanel::Close() {
    Panel::Close();
    if (auto* home = Home::Instance()) home->RefreshHero();
}

void ShopPanel::ActiveTab(int t) {
    type = t;
    const auto& list = itemList.Get(t);
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (!buttons[i]) continue;
        // Buttons beyond the end of the list are hidden: with 9 buttons and 6 items, indices 6 to
        // 8 go inactive.
        bool shown = i < list.size();
        buttons[i]->GetObject()->SetActive(shown);
        if (shown) buttons[i]->SetUp(list[i].id, t, list[i]);
    }
    // Only family 0 works out currentButton and the highlight again; for another family
    // currentButton keeps its earlier value.
    if (t != 0) return;
    // Found by the item's id, not its position, so an id the grid does not hold cannot run past it.
    int current = CurrentSkin(0);
    currentButton = {};
    for (size_t i = 0; i < buttons.size() && i < list.size(); ++i)
        if (buttons[i] && buttons[i]->id == current) currentButton = buttons[i];
    for (size_t i = 0; i < buttons.size() && i < list.size(); ++i)
        if (buttons[i]) buttons[i]->SetSelected(buttons[i] == currentButton);
}

void ShopPanel::SetSelected(ShopButton* button) {
    const auto& list = itemList.Get(type);
    for (size_t i = 0; i < buttons.size() && i < list.size(); ++i)
        if (buttons[i]) buttons[i]->SetSelected(buttons[i].Get() == button);
    // A locked button stops at the highlight, so previewing it saves nothing. ActiveTab calls the
    // buttons' own SetSelected, not this one, so there is no recursion.
    if (button && button->isUnlocked) {
        PrefInfo::SetCurrentSkin(button->item.id, button->type);
        ActiveTab(button->type);
    }
}

void ShopPanel::ChangePreview(int id) {
    if (heroAni) heroAni->SetSkin(std::to_string(id + 1));
}

void ShopPanel::OnClickFreeCoin() {
    if (auto* sound = SoundManager::Instance()) sound->PlaySFX(SFX::clickSFX, 1);
    RewardedVideo::Ask(this, &ShopPanel::OnReward, "ShopPanel");
}

void ShopPanel::OnReward() {
    if (auto* coins = CoinManager::Instance()) coins->AddCoin(coinReward);
    else PrefInfo::AddCoin(coinReward);
    if (auto* sound = SoundManager::Instance())
        if (sound->soundPrefab) sound->PlaySFX(sound->soundPrefab->GetCoinClip(), 0.85f);
    FireBaseManager::LogEvent("ADS_REWARD_FREECOIN_SHOP");
}
