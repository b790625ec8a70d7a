/*
 * Adds the screen component types to the engine's registry, each under a fixed string name, then
 * calls RegisterMenuTypes for the menu ones. What a type exposes is not listed here: its own
 * Reflect template names its base, fields and methods. The order of the calls matters only where
 * one type is the base of another.
 */
#include "game/screens/ScreenTypes.h"

#include "engine/core/Registry.h"
#include "game/screens/FinishChallengePanel.h"
#include "game/screens/FreezingDialog.h"
#include "game/screens/BackButtonController.h"
#include "game/screens/CloseUpPicture.h"
#include "game/screens/CoinShopPanel.h"
#include "game/screens/FinishEndlessPanel.h"
#include "game/screens/GameUI.h"
#include "game/screens/HeartPanel.h"
#include "game/screens/HintPanel.h"
#include "game/screens/Home.h"
#include "game/screens/MenuTypes.h"
#include "game/screens/MessagePanel.h"
#include "game/screens/NewChallengePanel.h"
#include "game/screens/OverHintPanel.h"
#include "game/screens/PausePanel.h"
#include "game/screens/Panel.h"
#include "game/screens/PanelManager.h"
#include "game/screens/QuitPanel.h"
#include "game/screens/RatePanel.h"
#include "game/screens/ResultPanel.h"
#include "game/screens/ResultPanelFail.h"
#include "game/screens/SelectLevelPanel.h"

void RegisterScreenTypes() {
    auto& r = zv::Registry::Get();
    // The base first: every panel type names it as its base.
    r.Add<Panel>("Panel");
    r.Add<FreezingDialog>("FreezingDialog");
    r.Add<PanelManager>("PanelManager");
    r.Add<BackButtonController>("BackButtonController");
    r.Add<Home>("Home");
    r.Add<GameUI>("GameUI");
    // Its Reflect names Panel as the base, so it relies on the first line as well. The class has
    // no include of its own here; its definition arrives through another screen header.
    r.Add<ResultScreen>("ResultScreen");
    r.Add<ResultPanel>("ResultPanel");
    r.Add<ResultPanelFail>("ResultPanelFail");
    r.Add<HintPanel>("HintPanel");
    r.Add<RatePanel>("RatePanel");
    r.Add<MessagePanel>("MessagePanel");
    r.Add<QuitPanel>("QuitPanel");
    // The class derives from the SinglePanel template but reflects Panel as its base, so the
    // template needs no entry.
    r.Add<SelectLevelPanel>("SelectLevelPanel");
    r.Add<FinishEndlessPanel>("FinishEndlessPanel");
    r.Add<OverHintPanel>("OverHintPanel");
    r.Add<CloseUpPicture>("CloseUpPicture");
    r.Add<PausePanel>("PausePanel");
    r.Add<NewChallengePanel>("NewChallengePanel");
    r.Add<FinishChallengePanel>("FinishChallengePanel");
    r.Add<HeartPanel>("HeartPanel");
    r.Add<CoinShopPanel>("CoinShopPanel");
    RegisterMenuTypes();
}
