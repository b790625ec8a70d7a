#pragma once
// One way for every button that pays for a video: under UnlockAll the reward comes at once;
// otherwise a video is asked of the hub, and the reward comes only when it was watched to the end
// and the asker still exists (a panel may be gone by the time the video closes).
#include "engine/core/Ref.h"
#include "game/flow/MyDebug.h"
#include "game/services/FireBaseManager.h"
#include "game/services/MasterControl.h"

#include <string>

namespace RewardedVideo {

// `watchedEvent`, when given, is logged for a watched video only, just before the reward.
template <class T>
void Ask(T* asker, void (T::*grant)(), const char* who, const char* watchedEvent = nullptr) {
    MasterControl* hub = MasterControl::Instance();
    if (hub && hub->adsState == AdsState::UnlockAll) {
        (asker->*grant)();
        return;
    }
    if (!hub) {
        MyDebug::LogError(std::string(who) + ": no MasterControl for the video", asker->GetObject());
        return;
    }
    zv::Ref<T> self(asker);
    hub->ShowRewardedAd([self, grant, watchedEvent](bool ok) {
        if (!ok || !self) return;
        if (watchedEvent) FireBaseManager::LogEvent(watchedEvent);
        (self.Get()->*grant)();
    });
}

} // namespace RewardedVideo
