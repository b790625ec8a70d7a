/*
 * Adds the coin, heart and time counter components to the type registry under their text names, so
 * RegisterProgressTypes must run before those names are looked up.
 */
#include "game/progress/ProgressTypes.h"

#include "engine/core/Registry.h"
#include "game/progress/CoinManager.h"
#include "game/progress/CoinPanel.h"
#include "game/progress/HeartIcon.h"
#include "game/progress/HeartManager.h"
#include "game/progress/TimeCounter.h"

void RegisterProgressTypes() {
    auto& r = zv::Registry::Get();
    r.Add<CoinPanel>("CoinPanel");
    r.Add<CoinManager>("CoinManager");
    r.Add<HeartManager>("HeartManager");
    r.Add<HeartIcon>("HeartIcon");
    r.Add<TimeCounter>("TimeCounter");
}
