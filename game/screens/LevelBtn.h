#pragma once
// One level button on a page of the level list: three looks (the player's next level, a finished
// one, a locked one), exactly one shown.
#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/progress/GameTypesEnums.h"

class LevelBtn : public zv::Component {
public:
    zv::Ref<zv::Label> levelDoneTmp, levelCurrentTmp;
    zv::Ref<zv::Object> currentObj, doneObj, lockObj;
    bool isLock = true;
    int level = 0;
    GameMode mode = GameMode::Mode0;
    zv::Ref<zv::Button> btn;

    void SetUp(int level, GameMode mode);
    void OnClick();

    template <class B>
    static void Reflect(B& t) {
        t.Field("levelDoneTmp", &LevelBtn::levelDoneTmp)
            .Field("levelCurrentTmp", &LevelBtn::levelCurrentTmp)
            .Field("currentObj", &LevelBtn::currentObj)
            .Field("doneObj", &LevelBtn::doneObj)
            .Field("lockObj", &LevelBtn::lockObj)
            .Field("btn", &LevelBtn::btn)
            .Method("OnClick", &LevelBtn::OnClick);
    }
};
