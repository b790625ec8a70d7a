#pragma once
// The rating dialog: five stars to pick, a rate button that is usable once a star is picked and
// shows its bright look at five stars, and a pointing hand that moves to the button at five. Only a
// five-star answer opens the store page; any answer through the rate button marks the player as
// having rated, so the level controller stops asking.
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/screens/Panel.h"

#include <string>
#include <vector>

class RatePanel : public SinglePanel<RatePanel> {
public:
    std::vector<zv::Ref<zv::Image>> starImgs;
    std::string starActiveSprite, starDeactiveSprite, starDeactivesSprite2;
    zv::Ref<zv::Button> rateBtn;
    zv::Ref<zv::Image> rateBtnImg;
    std::string canRateImg, notRateImg;
    zv::Ref<zv::Object> hand, endHand;
    // The store's app page; the package id is appended. A setting, not a constant.
    std::string storeUrlPrefix = "http://127.0.0.1/store/apps/details?id=";
    int currentStar = 0;

    void SetUp();
    void SetStar(int index);
    void RateNow();
    void Later() { Close(); }
    void Close() override;
    std::string StoreLink() const;

    template <class B>
    static void Reflect(B& t) {
        t.template Base<Panel>()
            .Field("starImgs", &RatePanel::starImgs)
            .Field("starActiveSprite", &RatePanel::starActiveSprite)
            .Field("starDeactiveSprite", &RatePanel::starDeactiveSprite)
            .Field("starDeactivesSprite2", &RatePanel::starDeactivesSprite2)
            .Field("rateBtn", &RatePanel::rateBtn)
            .Field("rateBtnImg", &RatePanel::rateBtnImg)
            .Field("canRateImg", &RatePanel::canRateImg)
            .Field("notRateImg", &RatePanel::notRateImg)
            .Field("hand", &RatePanel::hand)
            .Field("endHand", &RatePanel::endHand)
            .Field("storeUrlPrefix", &RatePanel::storeUrlPrefix)
            .Method("SetUp", &RatePanel::SetUp)
            .Method("SetStar", &RatePanel::SetStar)
            .Method("RateNow", &RatePanel::RateNow)
            .Method("Later", &RatePanel::Later);
    }
};
