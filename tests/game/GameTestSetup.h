#pragma once
// What every game test starts from: a silent audio device that records what would be heard, an
// empty player record in memory, the shipped assets, fresh input.
#include "engine/audio/AudioDevice.h"
#include "engine/audio/SilentAudio.h"
#include "engine/core/Assets.h"
#include "engine/core/Input.h"
#include "engine/store/Prefs.h"
#include "game/GameTypes.h"
#include "game/flow/MyDebug.h"
#include "game/progress/PrefKey.h"
#include "game/services/FireBaseManager.h"

#include <memory>
#include <string>

namespace zvtest {

inline zv::SilentAudio* PrepareGameTest() {
    zv::AudioDevice::ShutDown();
    auto silent = std::make_unique<zv::SilentAudio>();
    zv::SilentAudio* device = silent.get();
    zv::AudioDevice::Install(std::move(silent));
    zv::Prefs::Set(zv::PrefsStore::OpenInMemory());
    zv::Assets::SetRoot(std::string(ZAVUZ_SOURCE_DIR) + "/assets");
    zv::Input::Reset();
    return device;
}

// What a test of the game's services starts from: debug lines logged, an empty player record in
// memory whose keys are reported afresh, the shipped assets, every game type registered and no
// analytics event sent yet.
inline void PrepareServicesTest() {
    MyDebug::allowDebug = true;
    zv::Prefs::Set(zv::PrefsStore::OpenInMemory());
    ForgetReportedPrefs();
    zv::Assets::SetRoot(std::string(ZAVUZ_SOURCE_DIR) + "/assets");
    RegisterAllTypes();
    FireBaseManager::ClearSentEvents();
}

} // namespace zvtest
