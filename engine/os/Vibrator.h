#pragma once
// The one vibrator the game asks. It is a LogVibrator until something sets another; setting
// nullptr goes back to it. Set it at start-up or in tests.
#include "engine/os/IVibrator.h"

#include <memory>

namespace zv {

class Vibrator {
public:
    static IVibrator& Get();
    static void Set(std::shared_ptr<IVibrator> vibrator);
};

} // namespace zv
