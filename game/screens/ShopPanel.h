#pragma once
// The skin shop: a grid of the character's skins beside a live preview of the character, and free
// coins for a video. It opens over the home screen, which stays.
#include "engine/anim/SkeletonAnimation.h"
#include "engine/ui/Label.h"
#include "game/screens/Item.h"
#include "game/screens/Panel.h"
#include "game/screens/ShopButton.h"

#include <string>
#include <vector>

class ShopPanel : public SinglePanel<ShopPanel> {
public:
    std::vector<zv::Ref<ShopButton>> buttons;
    std::string itemListAsset = "shop/Skins";
    ItemList itemList;
    zv::Ref<zv::SkeletonAnimation> heroAni;
    int type = 0;
    zv::Ref<ShopButton> currentButton;
    zv::Ref<zv::Object> startCoinFly;
    zv::Ref<zv::Label> freeCoinText;
    int coinReward = 100;

    void PostInit() override;
    void SetUp();
    // The base close; the home character then wears the skin picked.
    void Close() override;
    void ActiveTab(int type);
    void SetSelected(ShopButton* button);
    void ChangePreview(int id);
    void OnClickFreeCoin();
    void OnReward();
    // The current skin of a family; an id that names no item reads as skin 0.
    int CurrentSkin(int type) const;

    template <class B>
    static void Reflect(B& t) {
        t.template Base<Panel>()
            .Field("buttons", &ShopPanel::buttons)
            .Field("itemList", &ShopPanel::itemListAsset)
            .Field("heroAni", &ShopPanel::heroAni)
            .Field("startCoinFly", &ShopPanel::startCoinFly)
            .Field("freeCoinText", &ShopPanel::freeCoinText)
            .Field("coinReward", &ShopPanel::coinReward)
            .Method("SetUp", &ShopPanel::SetUp)
            .Method("ActiveTab", &ShopPanel::ActiveTab)
            .Method("OnClickFreeCoin", &ShopPanel::OnClickFreeCoin);
    }
};
