#include "game/screens/IqCountUp.h"

#include "engine/core/Text.h"

#include <cmath>
#include <numbers>

std::string IqCountUp::Text(float value) { return "IQ: " + zv::ToTextCut(value, 2); }

std::vector<std::string> IqCountUp::Texts(float iq) {
    std::vector<std::string> out;
    float a = 0;
    // A non-finite stored value would never close the gap; show it as it is.
    if (std::isfinite(iq)) {
        while (a < iq - 1) {
            a = a + 0.1f * (iq - a);
            out.push_back(Text(a));
        }
    }
    out.push_back(Text(iq));
    return out;
}

float IqCountUp::PulseScale(int frame) {
    float phase = float(frame) * std::numbers::pi_v<float> / 20.0f;
    return 1.0f + std::sin(phase) / 7.0f;
}
