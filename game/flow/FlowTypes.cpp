#include "game/flow/FlowTypes.h"

#include "engine/core/Registry.h"
#include "game/flow/Controller.h"
#include "game/flow/GameController.h"
#include "game/flow/GameLoader.h"
#include "game/flow/GameLogic.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LevelMap.h"
#include "game/flow/ZavuzAradLevelMap.h"
#include "game/gameplay/EffectManager.h"
#include "game/gameplay/HintSetUp.h"
#include "game/services/MasterControl.h"

void RegisterFlowTypes() {
    auto& r = zv::Registry::Get();
    r.Add<GameLogic>("GameLogic");
    r.Add<TestUpdate>("TestUpdate");
    r.Add<TestSuite>("TestSuite");
    r.Add<GameLoader>("GameLoader");
    r.Add<Controller>("Controller");
    r.Add<MenuController>("MenuController");
    r.Add<GameController>("GameController");
    r.Add<LevelManager>("LevelManager");
    r.Add<LevelMap>("LevelMap"); // first: the game's level map names it as its base
    r.Add<ZavuzAradLevelMap>("ZavuzAradLevelMap");
    // The flow reaches these through their Instance or by search; their own work completes them.
    r.Add<HintSetUp>("HintSetUp");
    r.Add<EffectManager>("EffectManager");
    r.Add<MasterControl>("MasterControl");
}
