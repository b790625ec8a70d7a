#pragma once
// One level button of the challenge level list ("Quiz 12"): a look for the player's next level,
// the open ones and the locked ones, and one mark of three.
#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

#include <string>

class LevelButton : public zv::Component {
public:
    int level = 0; // from 0 within the mode
    zv::Ref<zv::Label> levelText;
    zv::Ref<zv::Image> panelImg;
    std::string lockedSprite, unlockedSprite, currentSprite;
    bool isLocked = true;
    zv::Ref<zv::Object> lockStage, completeStage, questionStage;

    void SetUp(int level, bool isSelected, bool isUnlocked);
    // The button's one handler: a locked level shows the keep-playing message, no life opens the
    // lives dialog, otherwise the level starts.
    void Select();

    template <class B>
    static void Reflect(B& t) {
        t.Field("levelText", &LevelButton::levelText)
            .Field("panelImg", &LevelButton::panelImg)
            .Field("lockedSprite", &LevelButton::lockedSprite)
            .Field("unlockedSprite", &LevelButton::unlockedSprite)
            .Field("currentSprite", &LevelButton::currentSprite)
            .Field("lockStage", &LevelButton::lockStage)
            .Field("completeStage", &LevelButton::completeStage)
            .Field("questionStage", &LevelButton::questionStage)
            .Method("Select", &LevelButton::Select);
    }
};
