/*
 * Decides whether the offline promotion may appear, and freezes the game while it does. SetUp runs
 * the checks, then shows the panel, lowers the volume and stops time; Close undoes the volume and
 * time changes, so leaving by another path would keep the game frozen.
 */
#include "game/services/AdInterPanel.h"

#include "engine/net/ServiceSettings.h"
#include "engine/os/DeviceClock.h"
#include "game/audio/SoundManager.h"
#include "game/flow/MyDebug.h"
#include "game/progress/CoinManager.h"
#include "game/progress/PrefInfo.h"
#include "game/progress/PrefKeys.h"
#include "game/services/FireBaseManager.h"
#include "game/services/MasterAdsController.h"
#include "game/services/MasterControl.h"

void AdInterPanel::PostInit() {
    Remember();
    // Set in the future, so the elapsed time in SetUp starts at -3 minutes and passes 3 only after
    // six.
    lastTime = zv::DeviceClock::Now().AddMinutes(3);
    const zv::ServiceSettings& s = zv::ServiceSettings::Current();
    packageId = s.String("promotedApp.packageId", packageId);
    storeUrl = s.String("promotedApp.storeUrl", storeUrl);
}

bool AdInterPanel::SetUp() {
    MasterControl* hub = MasterControl::Instance();
    if (hub && hub->CheckAppInstallation(packageId)) return false;
    if ((zv::DeviceClock::Now() - lastTime).TotalMinutes() <= 3) return false;
    if (PrefInfo::GetTotalUnlockedLevel(GameMode::Mode0) < 50) return false;
    // Restarts the interval only when the panel really shows; a refused attempt leaves it running.
    lastTime = zv::DeviceClock::Now();
    FireBaseManager::LogEvent("OFFLINE_AD_SHOW");
    Show();
    if (auto* s = SoundManager::Instance()) current = s->ChangeVolumn(0.1f);
    zv::Time::SetTimeScale(0);
    if (auto* c = CoinManager::Instance()) c->Hide(-1);
    return true;
}

void AdInterPanel::Close() {
    zv::Time::SetTimeScale(1);
    PrefKeys::TimeToShowAds.Set(zv::DeviceClock::Now());
    if (auto* s = SoundManager::Instance()) s->ChangeVolumn(current);
    if (auto* a = MasterAdsController::Instance()) a->ResetCountGame();
    Panel::Close();
}

void AdInterPanel::OpenURL() {
    if (auto* hub = MasterControl::Instance()) hub->OpenURL(storeUrl);
    // Following the link also goes through Close, so time and volume are restored here too.
    Close();
    FireBaseManager::LogEvent("OFFLINE_AD_CLICK");
}
