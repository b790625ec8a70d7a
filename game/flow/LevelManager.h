#pragma once
// The level catalogue: how many levels each mode has, and the one level map in the scene.
#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "game/progress/PrefInfo.h"

#include <array>

class LevelManager : public zv::Component {
public:
    static LevelManager* Instance() { return instance_.Get(); }

    // Entry m is the number of levels of GameMode m; the fifth belongs to no mode.
    std::array<int, 5> totalLevels{275, 70, 70, 60, 60};
    int currentLevel = 0;
    int currentMode = -1;
    bool isInit = false;

    void OnCreated() override;
    void OnFirstFrame() override;
    void Init() { isInit = true; }
    int GetTotalLevel(GameMode mode) const;
    void SetUp(int level, GameMode mode);

    template <class B>
    static void Reflect(B& t) {
        t.Method("Init", &LevelManager::Init);
    }

private:
    static inline zv::Ref<LevelManager> instance_;
};
