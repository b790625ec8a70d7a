#include "game/progress/CoinPanel.h"

#include <cmath>
#include <numbers>

void CoinPanel::UpdateData(const std::string& amount) {
    if (dataText) dataText->SetText(amount);
    CoinEffect();
}

void CoinPanel::CoinEffect() {
    if (!GetObject()->ActiveInHierarchy()) return;
    // A change during a pop starts it over.
    if (popping_) StopSequence(pop_);
    pop_ = StartSequence(DoEffect());
}

zv::Seq CoinPanel::DoEffect() {
    popping_ = true;
    constexpr float pi = std::numbers::pi_v<float>;
    zv::Object* icon = coinTransform ? coinTransform.Get() : GetObject();
    float angle = pi / 4;
    // The small slack keeps five steps: five tenths of pi in floats land a hair below 3pi/4.
    while (angle < 3 * pi / 4 - 1e-4f) {
        angle += pi / 10;
        float s = std::sin(angle) + 0.34f;
        if (icon) icon->SetLocalScale({s, s, 1});
        co_await zv::NextFrame();
    }
    if (icon) icon->SetLocalScale({1, 1, 1});
    popping_ = false;
}
