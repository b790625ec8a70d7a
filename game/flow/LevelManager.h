#pragma once
// The level catalogue: how many levels each mode has, and the one level map in the scene. A level
// is the template at the mode's name, "/Level " and its number ("Mode0/Level 12").
#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "game/flow/LevelMap.h"
#include "game/progress/PrefInfo.h"

#include <array>
#include <string>

class LevelManager : public zv::Component {
public:
    static LevelManager* Instance() { return instance_.Get(); }

    zv::Ref<LevelMap> selectedLevelMap;
    // The level and mode whose template is loaded; -1 makes the first request load.
    int currentLevel = 0;
    int currentMode = -1;
    // Entry m is the number of levels of GameMode m; the fifth belongs to no mode.
    std::array<int, 5> totalLevels{275, 70, 70, 60, 60};
    bool isInit = false;

    void OnCreated() override;
    void OnFirstFrame() override;
    void Init() { isInit = true; }
    int GetTotalLevel(GameMode mode) const;
    // Puts the level in the scene and starts a fresh attempt on it. False, with the reason logged,
    // when its template is missing or unusable; the scene is then left as it was.
    bool SetUp(int level, GameMode mode);
    // A map object with no template behind it.
    LevelMap* GetMap(int level, GameMode mode);

    static std::string TemplatePath(int level, GameMode mode);

    template <class B>
    static void Reflect(B& t) {
        t.Method("Init", &LevelManager::Init);
    }

private:
    static inline zv::Ref<LevelManager> instance_;
    LevelMap* Load(int level, GameMode mode);
};
