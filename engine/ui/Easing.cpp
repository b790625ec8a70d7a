/*
 * Maps a 0..1 progress through a chosen curve. Evaluate deals with the ends and out-of-range input
 * first, so Raw and OutBounce only see t strictly between 0 and 1. The formulas hold no state.
 */
#include "engine/ui/Easing.h"

#include <cmath>

namespace zv {

namespace {
constexpr float kBack = 1.70158f;
// The larger overshoot offsets each half of InOutBack being drawn at half height.
constexpr float kBackInOut = kBack * 1.525f;

// Parabolas that each peak at 1, joined where they touch it. For t = 0.5 the second applies: t
// becomes about -0.045, giving 0.0156 + 0.75 = 0.766.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) return t -= 1.5f / d, n * t * t + 0.75f;
    if (t < 2.5f / d) return t -= 2.25f / d, n * t * t + 0.9375f;
    return t -= 2.625f / d, n * t * t + 0.984375f;
}

float Raw(Ease e, float t) {
    switch (e) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return t * (2 - t);
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: {
        float u = 1 - t;
        return 1 - u * u * u;
    }
    case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - 4 * (1 - t) * (1 - t) * (1 - t);
    // Dips below 0 first: t = 0.5 gives 0.25 * (1.351 - 1.702), about -0.088.
    case Ease::InBack: return t * t * ((kBack + 1) * t - kBack);
    case Ease::OutBack: {
        float u = t - 1;
        return 1 + u * u * ((kBack + 1) * u + kBack);
    }
    case Ease::InOutBack: {
        float u = t * 2;
        if (u < 1) return 0.5f * u * u * ((kBackInOut + 1) * u - kBackInOut);
        u -= 2;
        return 0.5f * (u * u * ((kBackInOut + 1) * u + kBackInOut) + 2);
    }
    case Ease::InElastic: return -std::exp2(10 * t - 10) * std::sin((t * 10 - 10.75f) * (2 * kPi / 3));
    case Ease::OutElastic: return std::exp2(-10 * t) * std::sin((t * 10 - 0.75f) * (2 * kPi / 3)) + 1;
    case Ease::InOutElastic: {
        constexpr float c = 2 * kPi / 4.5f;
        if (t < 0.5f) return -0.5f * std::exp2(20 * t - 10) * std::sin((20 * t - 11.125f) * c);
        return 0.5f * std::exp2(-20 * t + 10) * std::sin((20 * t - 11.125f) * c) + 1;
    }
    // The in-curve is the out-curve turned half a turn, so one set of arcs serves all three
    // bounces.
    case Ease::InBounce: return 1 - OutBounce(1 - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce: return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) * 0.5f : (1 + OutBounce(2 * t - 1)) * 0.5f;
    }
    return t;
}
} // namespace

// Written as !(t > 0), the first test also sends NaN to 0.
float Easing::Evaluate(Ease ease, float t) {
    // The ends are pinned: the formulas land near, not on, 0 and 1 for some curves.
    if (!(t > 0)) return 0;
    if (t >= 1) return 1;
    return Raw(ease, t);
}

} // namespace zv
