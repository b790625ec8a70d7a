#pragma once
// One counter of the wallet: a number and an icon that pops when the number changes.
#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/ui/Label.h"

#include <string>

class CoinPanel : public zv::Component {
public:
    zv::Ref<zv::Label> dataText;
    zv::Ref<zv::Object> coinTransform; // the icon whose scale pops

    // Sets the number and pops the icon (only while the counter is shown).
    void UpdateData(const std::string& amount);
    void Active() { GetObject()->SetActive(true); }
    void Show() { Active(); }
    void Deactive() { GetObject()->SetActive(false); }
    void Hide() { Deactive(); }
    void CoinEffect();
    void OpenShop() {}

    // The pop, frame by frame: the scale grows from sin(pi/4) + 0.34 in steps of pi/10 up to
    // 3pi/4 (five frames: about 1.23, 1.33, 1.33, 1.23, 1.05), then snaps back to 1.
    zv::Seq DoEffect();

    template <class B>
    static void Reflect(B& t) {
        t.Field("dataText", &CoinPanel::dataText)
            .Field("coinTransform", &CoinPanel::coinTransform)
            .Method("UpdateData", &CoinPanel::UpdateData)
            .Method("Active", &CoinPanel::Active)
            .Method("Show", &CoinPanel::Show)
            .Method("Deactive", &CoinPanel::Deactive)
            .Method("Hide", &CoinPanel::Hide)
            .Method("CoinEffect", &CoinPanel::CoinEffect)
            .Method("OpenShop", &CoinPanel::OpenShop);
    }

private:
    zv::SeqHandle pop_{};
    bool popping_ = false;
};
