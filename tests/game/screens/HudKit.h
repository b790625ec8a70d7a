#pragma once
// The level screens in a game world: the real catalogue and level templates, the level and
// application controllers, the home screen, the HUD, the result, pause, hint and end panels under
// a holder with the shipped clips, the lives and the wallet.
#include "PanelTestKit.h"
#include "tests/game/HomeKit.h"

#include "engine/physics/PhysicsWorld.h"
#include "game/flow/Controller.h"
#include "game/flow/LevelManager.h"
#include "game/progress/CoinManager.h"
#include "game/progress/HeartManager.h"
#include "game/progress/PrefKeys.h"
#include "game/screens/CoinShopPanel.h"
#include "game/screens/FinishChallengePanel.h"
#include "game/screens/FinishEndlessPanel.h"
#include "game/screens/GameUI.h"
#include "game/screens/HeartPanel.h"
#include "game/screens/HintPanel.h"
#include "game/screens/Home.h"
#include "game/screens/MessagePanel.h"
#include "game/screens/NewChallengePanel.h"
#include "game/screens/OverHintPanel.h"
#include "game/screens/PausePanel.h"
#include "game/screens/ResultPanel.h"
#include "game/screens/ResultPanelFail.h"
#include "game/screens/SelectLevelPanel.h"
#include "game/services/MasterControl.h"

#include <algorithm>

namespace screentest {

struct HudWorld : ScreenWorld {
    LevelManager* lm = nullptr;
    Home* home = nullptr;
    GameUI* hud = nullptr;
    MasterControl* hub = nullptr;
    HeartManager* hearts = nullptr;
    ResultPanel* win = nullptr;
    ResultPanelFail* lose = nullptr;
    PausePanel* pause = nullptr;
    OverHintPanel* noHints = nullptr;
    HintPanel* hint = nullptr;
    NewChallengePanel* newMode = nullptr;
    FinishChallengePanel* modeDone = nullptr;
    HeartPanel* lives = nullptr;
    CoinShopPanel* shop = nullptr;
    MessagePanel* message = nullptr;

    void SetUp() override {
        ScreenWorld::SetUp();
        zv::EnsurePhysics(*world);
        zv::Prefs::Get().SetInt("IQTest", 1);
        hub = Make<MasterControl>("MasterControl");
        lm = Make<LevelManager>("LevelManager");
        gc->levelManager = zv::Ref<LevelManager>(lm);
        gc->currentStar = 3;
        Make<CoinManager>("Coins");
        hearts = Make<HeartManager>("HeartManager");
        home = zvtest::AddHomeWithMenu(*world);
        Make<Controller>("Controller");
        hud = AddPanel<GameUI>(canvas, "GameUI", nullptr);
        holder = world->CreateObject("Panels", canvas);
        holder->SetActive(false);
        win = AddPanel<ResultPanel>(holder, "ResultPanel");
        lose = AddPanel<ResultPanelFail>(holder, "ResultPanelFail");
        pause = AddPanel<PausePanel>(holder, "PausePanel");
        noHints = AddPanel<OverHintPanel>(holder, "OverHintPanel");
        hint = AddPanel<HintPanel>(holder, "HintPanel");
        newMode = AddPanel<NewChallengePanel>(holder, "NewChallengePanel");
        modeDone = AddPanel<FinishChallengePanel>(holder, "FinishChallengePanel");
        AddPanel<FinishEndlessPanel>(holder, "FinishEndlessPanel");
        AddPanel<SelectLevelPanel>(holder, "SelectLevelPanel");
        lives = AddPanel<HeartPanel>(holder, "HeartPanel");
        shop = AddPanel<CoinShopPanel>(holder, "CoinShopPanel");
        message = AddPanel<MessagePanel>(holder, "MessagePanel");
        holder->AddComponent<PanelManager>();
        holder->SetActive(true);
        Wait(1.7); // the boot's home screen comes up
    }

    // A level started the way a screen does, and a moment to settle.
    void Start(int level, GameMode mode = GameMode::Mode0) {
        Controller::Instance()->PlayChallenge(level, mode, false);
        Frames(3);
        ASSERT_FALSE(Open(home));
    }
    // The level just played counts as a first win, and the win screen opens.
    void Win() {
        gc->FinishLevel();
        Wait(1.2);
        ASSERT_TRUE(Open(win));
    }
    void Lose() {
        gc->GameOver();
        Wait(1.2);
        ASSERT_TRUE(Open(lose));
    }
    // The last rewarded-video request ends as given.
    void VideoEnds(bool watched) {
        auto cb = hub->rewardCallBack;
        ASSERT_TRUE(cb) << "no video was asked for";
        hub->rewardCallBack = nullptr;
        cb(watched);
    }
    static int Count(const std::string& event) {
        const auto& e = FireBaseManager::SentEvents();
        return int(std::count(e.begin(), e.end(), event));
    }
};

} // namespace screentest
