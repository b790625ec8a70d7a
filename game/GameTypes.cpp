#include "game/GameTypes.h"

#include "game/flow/FlowTypes.h"

void RegisterAllTypes() {
    RegisterFlowTypes();
}
