#include "game/flow/LevelManager.h"

#include "game/flow/MyDebug.h"

void LevelManager::OnCreated() {
    if (!instance_) instance_ = zv::Ref<LevelManager>(this);
}

void LevelManager::OnFirstFrame() {
    if (!instance_) instance_ = zv::Ref<LevelManager>(this);
}

int LevelManager::GetTotalLevel(GameMode mode) const {
    int m = int(mode);
    return m >= 0 && m < int(totalLevels.size()) ? totalLevels[size_t(m)] : 0;
}

void LevelManager::SetUp(int level, GameMode mode) {
    MyDebug::Log("LEVEL MANAGER: " + std::to_string(level) + " mode " + std::to_string(int(mode)));
    currentLevel = level;
    currentMode = int(mode);
    // Loading the level's template and playing it in a fresh copy comes with the level catalogue.
    MyDebug::LogWarning("LevelManager: level templates are not playable in this build yet");
}
