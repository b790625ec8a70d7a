#include "game/flow/FlowTypes.h"

#include "engine/core/Registry.h"
#include "game/flow/GameLogic.h"

void RegisterFlowTypes() {
    auto& r = zv::Registry::Get();
    r.Add<GameLogic>("GameLogic");
    r.Add<TestUpdate>("TestUpdate");
    r.Add<TestSuite>("TestSuite");
}
