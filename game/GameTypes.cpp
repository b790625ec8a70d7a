#include "game/GameTypes.h"

#include "game/audio/AudioTypes.h"
#include "game/flow/FlowTypes.h"
#include "game/localization/LocalizationTypes.h"

void RegisterAllTypes() {
    RegisterFlowTypes();
    RegisterAudioGameTypes();
    RegisterLocalizationTypes();
}
