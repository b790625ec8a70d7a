#pragma once
// One cell of the skin shop's grid: the skin's icon and name, and its buy button (a coin price or
// the ads still to watch). Touching the cell previews the skin; an owned one also becomes current.
#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/screens/Item.h"

#include <string>

class ShopButton : public zv::Component {
public:
    int id = 0, type = 0, totalAds = 0;
    zv::Ref<zv::Label> nameText, priceText;
    zv::Ref<zv::Image> panelImg, iconImg, buttonSprite;
    std::string lockSprite, unlockSprite, currentSprite;
    std::string normalBtnSprite, selectedBtnSprite;
    bool isUnlocked = false, isAds = false;
    Item item;

    void SetUp(int id, int type, const Item& item);
    void SetSelected(bool isSelected);
    void OnSelected();
    void OnClickBuyBtn();
    void OnClickSkinAds();
    void OnRewardSkinAds();
    // The price line of a locked skin: "WATCH ADS", a line break and "1/3 ADS", or "300<sprite=0>".
    std::string PriceLine() const;

    template <class B>
    static void Reflect(B& t) {
        t.Field("nameText", &ShopButton::nameText)
            .Field("priceText", &ShopButton::priceText)
            .Field("panelImg", &ShopButton::panelImg)
            .Field("iconImg", &ShopButton::iconImg)
            .Field("buttonSprite", &ShopButton::buttonSprite)
            .Field("lockSprite", &ShopButton::lockSprite)
            .Field("unlockSprite", &ShopButton::unlockSprite)
            .Field("currentSprite", &ShopButton::currentSprite)
            .Field("normalBtnSprite", &ShopButton::normalBtnSprite)
            .Field("selectedBtnSprite", &ShopButton::selectedBtnSprite)
            .Method("OnSelected", &ShopButton::OnSelected)
            .Method("OnClickBuyBtn", &ShopButton::OnClickBuyBtn);
    }

private:
    void ShowUnlocked();
};
