#pragma once
// The coin shop: the page the shop buttons open. Its own offer is one free hint for a rewarded
// video; closing it always returns to the home screen.
#include "game/screens/Panel.h"

class CoinShopPanel : public SinglePanel<CoinShopPanel> {
public:
    // Clears any level in progress, then opens.
    void SetUp();
    void Close() override;
    // The free-hint button.
    void WatchAds();
    void OnReward();

    template <class B>
    static void Reflect(B& t) {
        t.template Base<Panel>()
            .Method("SetUp", &CoinShopPanel::SetUp)
            .Method("WatchAds", &CoinShopPanel::WatchAds);
    }
};
