#pragma once
// The common easing curves. Every curve gives exactly 0 at t = 0 and exactly 1 at t = 1; back
// and elastic overshoot in between.
#include "engine/core/Fields.h"

#include <vector>

namespace zv {

enum class Ease {
    Linear,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

template <>
struct EnumNames<Ease> {
    static std::vector<const char*> Names() {
        return {"Linear",    "InQuad",     "OutQuad",      "InOutQuad", "InCubic",   "OutCubic",
                "InOutCubic", "InBack",    "OutBack",      "InOutBack", "InElastic", "OutElastic",
                "InOutElastic", "InBounce", "OutBounce",   "InOutBounce"};
    }
};

class Easing {
public:
    // t is clamped to 0..1.
    static float Evaluate(Ease ease, float t);
};

} // namespace zv
