/*
 * Puts the types included here into the engine's registry, each under a string equal to its class
 * name, through the single function RegisterRemoteTypes.
 */
#include "game/services/RemoteTypes.h"

#include "engine/core/Registry.h"
#include "game/services/FacebookLoginPanel.h"
#include "game/services/FacebookManager.h"
#include "game/services/FireBaseManager.h"
#include "game/services/LocalNotificationManager.h"

void RegisterRemoteTypes() {
    auto& r = zv::Registry::Get();
    r.Add<FireBaseManager>("FireBaseManager");
    r.Add<LocalNotificationManager>("LocalNotificationManager");
    r.Add<FacebookManager>("FacebookManager");
    r.Add<FacebookLoginPanel>("FacebookLoginPanel");
}
