#pragma once
// The level map that this game's templates carry: the outcome of an attempt goes to the level
// controller, the hint shows the way the template asks for, and the tutorial overlay shows only on
// the newest unlocked level.
#include "engine/core/Event.h"
#include "engine/render/scene/Sprite.h"
#include "game/flow/LevelMap.h"
#include "game/progress/GameTypesEnums.h"

class ZavuzAradLevelMap : public LevelMap {
public:
    HintType hintType = HintType::Text;
    zv::Sprite hintSprite;    // shown by an Image hint
    zv::Ref<zv::Object> tut;  // the tutorial overlay; root child 1 when not set
    bool cleaning = false;    // the live copy has been destroyed
    // Raised by a hint of type Other.
    static inline zv::Event OnShowHint;

    void Init() override;
    void SetUp(int newLevel) override;
    void Show() override { LevelMap::Show(); }
    void Check() override;
    void Finish() override;
    void SkipFinish() override;
    void Lose() override;
    void ShowHint() override;
    void Clean();
    void OnClean() { cleaning = true; }
    zv::Seq DoLose();
    zv::Seq DoWait();

    template <class B>
    static void Reflect(B& t) {
        t.template Base<LevelMap>()
            .Field("hintType", &ZavuzAradLevelMap::hintType)
            .Field("hintSprite", &ZavuzAradLevelMap::hintSprite)
            .Field("tut", &ZavuzAradLevelMap::tut)
            .Method("Clean", &ZavuzAradLevelMap::Clean)
            .Method("OnClean", &ZavuzAradLevelMap::OnClean);
    }
};
