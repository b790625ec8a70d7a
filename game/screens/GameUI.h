#pragma once
// The in-level HUD: the level title and the hint count while a level is played, and the bridge
// from the end of a level to the result screens. Its buttons, the ad button and the hint
// animation come with the HUD's own work.
#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/ui/Label.h"
#include "game/progress/GameTypesEnums.h"

class GameUI : public zv::Component {
public:
    static GameUI* Instance() { return instance_.Get(); }

    zv::Ref<zv::Label> challengeLevelText;
    zv::Ref<zv::Label> HintText;
    zv::Ref<zv::Object> hintButton;
    float timeActiveResultPanel = 0.5f;
    int totalClickHint = 0;
    float currentTime = 0;

    void OnCreated() override;
    void SetUp(int level, GameMode mode);
    void UpdateHint();
    void Show() { Active(); }
    void Active();
    // No close animation yet: hiding is immediate.
    void Hide() { Deactive(); }
    void Close() { Deactive(); }
    void Deactive();
    void ShowResult(int level, int earnedCoin);
    void ShowResultFail(int level, int earnedCoin);

    template <class B>
    static void Reflect(B& t) {
        t.Field("challengeLevelText", &GameUI::challengeLevelText)
            .Field("HintText", &GameUI::HintText)
            .Field("hintButton", &GameUI::hintButton)
            .Field("timeActiveResultPanel", &GameUI::timeActiveResultPanel)
            .Method("UpdateHint", &GameUI::UpdateHint)
            .Method("Show", &GameUI::Show)
            .Method("Active", &GameUI::Active)
            .Method("Hide", &GameUI::Hide)
            .Method("Close", &GameUI::Close)
            .Method("Deactive", &GameUI::Deactive);
    }

private:
    static inline zv::Ref<GameUI> instance_;
    zv::Seq DoShowResult(int level, int earnedCoin);
    zv::Seq DoShowResultFail(int level);
};
