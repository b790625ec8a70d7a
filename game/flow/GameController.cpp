#include "game/flow/GameController.h"

#include "game/flow/MyDebug.h"

void GameController::OnCreated() {
    instance_ = zv::Ref<GameController>(this);
    if (!levelManager) levelManager = zv::Ref<LevelManager>(LevelManager::Instance());
}

void GameController::SetUp(int level, GameMode mode, bool /*isFromMenu*/, bool /*delay*/) {
    currentLevel = level;
    currentMode = mode;
    isLevelDone = false;
    MyDebug::Log("GameController: set up level " + std::to_string(level) + " of " + ModeName(mode));
    if (levelManager) levelManager->SetUp(level, mode);
    else MyDebug::LogError("GameController: no LevelManager");
}
