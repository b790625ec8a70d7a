#pragma once
// One sector's label on the lucky wheel: the prize text with its inline icon, the prize picture
// and the sector's background, which lights up while the sector passes the pointer.
#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/rewards/RewardData.h"

class SpinLane : public zv::Component {
public:
    zv::Ref<zv::Label> rewardText;
    zv::Ref<zv::Image> rewardIcon;
    zv::Ref<zv::Image> panelImg;
    std::string panelSprite, selectPanelSprite;
    // The skin's words are longer than a number: a smaller size, on up to two lines.
    float skinFontSize = 26;

    // "+200" and the currency's inline icon (<sprite=0> coins, 1 hints, 3 gems); a skin reads
    // the localized "Free Hero".
    void SetUp(const RewardData& data);
    void SetSelected(bool isSelected);
    bool IsSelected() const { return selected_; }
    static std::string PrizeText(const RewardData& data);

    template <class B>
    static void Reflect(B& t) {
        t.Field("rewardText", &SpinLane::rewardText)
            .Field("rewardIcon", &SpinLane::rewardIcon)
            .Field("panelImg", &SpinLane::panelImg)
            .Field("panelSprite", &SpinLane::panelSprite)
            .Field("selectPanelSprite", &SpinLane::selectPanelSprite)
            .Field("skinFontSize", &SpinLane::skinFontSize);
    }

private:
    bool selected_ = false;
    float prizeFontSize_ = 0; // the label's own size, for numbers
};
