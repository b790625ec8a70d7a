/*
 * Fills the type registry by calling each module's own registration function in turn. It registers
 * nothing directly, so a new module needs its call added here.
 */
#include "game/GameTypes.h"

#include "engine/ads/HouseAdView.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/physics/RegisterPhysicsTypes.h"
#include "engine/render/scene/RenderTypes.h"
#include "engine/ui/UiTypes.h"
#include "game/audio/AudioTypes.h"
#include "game/flow/FlowTypes.h"
#include "game/gameplay/GameplayTypes.h"
#include "game/localization/LocalizationTypes.h"
#include "game/progress/ProgressTypes.h"
#include "game/screens/ScreenTypes.h"
#include "game/services/ServiceTypes.h"
#include "game/services/RemoteTypes.h"

void RegisterAllTypes() {
    // Engine modules first: game types may name them as bases.
    zv::RegisterPhysicsTypes();
    zv::RegisterRenderTypes();
    zv::RegisterAnimTypes();
    zv::RegisterUiTypes();
    zv::RegisterAdsTypes();
    RegisterProgressTypes();
    RegisterFlowTypes();
    RegisterGameplayTypes();
    RegisterScreenTypes();
    // Also registers the engine's audio types before the game's, which is why the engine block
    // above has no audio call.
    RegisterAudioGameTypes();
    RegisterLocalizationTypes();
    RegisterServiceTypes();
    RegisterRemoteTypes();
}
