#include "game/GameTypes.h"

#include "game/audio/AudioTypes.h"
#include "game/flow/FlowTypes.h"

void RegisterAllTypes() {
    RegisterFlowTypes();
    RegisterAudioGameTypes();
}
