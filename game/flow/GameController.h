#pragma once
// The level controller: runs one level at a time. At this stage it hands the level to the
// catalogue; outcomes, records, retries and the rest arrive with the level controller's issue.
#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "game/flow/LevelManager.h"
#include "game/progress/PrefInfo.h"

class GameController : public zv::Component {
public:
    static GameController* Instance() { return instance_.Get(); }

    zv::Ref<LevelManager> levelManager;
    bool isLevelDone = false;
    int currentLevel = 0;
    GameMode currentMode = GameMode::Mode0;

    void OnCreated() override;
    void SetUp(int level, GameMode mode, bool isFromMenu, bool delay);

    template <class B>
    static void Reflect(B& t) {
        t.Field("levelManager", &GameController::levelManager);
    }

private:
    static inline zv::Ref<GameController> instance_;
};
