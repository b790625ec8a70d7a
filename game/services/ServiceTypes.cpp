/*
 * Adds the ad controller, the ad panels, AdmobManager and the no-internet panel to the engine's
 * registry, each keyed by its class name as text.
 */
#include "game/services/ServiceTypes.h"

#include "engine/core/Registry.h"
#include "game/services/AdInterPanel.h"
#include "game/services/AdPanel.h"
#include "game/services/AdmobManager.h"
#include "game/services/MasterAdsController.h"
#include "game/services/UINoInternetPanel.h"

void RegisterServiceTypes() {
    auto& r = zv::Registry::Get();
    r.Add<MasterAdsController>("MasterAdsController");
    r.Add<AdmobManager>("AdmobManager");
    r.Add<UINoInternetPanel>("UINoInternetPanel");
    r.Add<AdPanel>("AdPanel");
    r.Add<AdInterPanel>("AdInterPanel");
}
