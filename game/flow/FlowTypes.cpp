#include "game/flow/FlowTypes.h"

#include "engine/core/Registry.h"
#include "game/flow/Controller.h"
#include "game/flow/GameController.h"
#include "game/flow/GameLoader.h"
#include "game/flow/GameLogic.h"
#include "game/flow/LevelManager.h"
#include "game/gameplay/EffectManager.h"
#include "game/progress/CoinManager.h"
#include "game/screens/FinishEndlessPanel.h"
#include "game/screens/GameUI.h"
#include "game/screens/Home.h"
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
    // Start-up reaches these through their Instance; their own issues complete them.
    r.Add<Home>("Home");
    r.Add<FinishEndlessPanel>("FinishEndlessPanel");
    r.Add<GameUI>("GameUI");
    r.Add<EffectManager>("EffectManager");
    r.Add<CoinManager>("CoinManager");
    r.Add<MasterControl>("MasterControl");
}
