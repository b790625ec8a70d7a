#pragma once
// The in-level HUD: the level title, the hint button with the number of hints owned, and the
// pause, retry, skip and home buttons. It also bridges the end of a level to the result screens:
// a moment after a win or a loss it hides and opens the win or lose screen. It is never on the
// back-key stack and opens and closes without sound of its own.
#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/progress/GameTypesEnums.h"
#include "game/screens/Panel.h"

#include <string>
#include <vector>

class LevelMap;

class GameUI : public SinglePanel<GameUI> {
public:
    zv::Ref<zv::Label> challengeLevelText;
    zv::Ref<zv::Label> HintText;
    zv::Ref<zv::Object> hintButton;
    zv::Ref<zv::Object> adsBtnObj;
    // Draws the player's eye to the hint button; switched off once the player has waited long
    // enough after pressing it without paying.
    zv::Ref<zv::Animator> gameUIAnim;
    zv::Ref<zv::Image> hintImage;
    zv::Ref<zv::Image> hintImage2;
    float timeActiveResultPanel = 0.5f;
    float timeToPlayHintAnim = 15;
    int totalClickHint = 0;
    // Element 0 while the player owns no hint, element 1 while they own one or more.
    std::vector<std::string> hintSprite;
    std::vector<std::string> hintSprite2;
    float currentTime = 0;
    bool canShowHintAnim = false;

    void OnDestroyed() override;
    void OnFrame() override;

    void SetUp(int level, GameMode mode);
    void UpdateHint();
    void CheckAd();
    void OnLanguageChanged();
    void ShowHintAnim();

    // Buttons.
    void OpenPause();
    void Retry();
    void Skip();
    void Hint();
    void ToHome();
    void Back() {}

    // Never on the back-key stack and without sound of its own: showing only makes it visible.
    void Show() override { Active(); }
    void Active() override;
    void Hide() override;
    void Close() override { Deactive(); }
    void Deactive() override;
    void ShowResult(int level, int earnedCoin);
    void ShowResultFail(int level, int earnedCoin);

    template <class B>
    static void Reflect(B& t) {
        t.template Base<Panel>()
            .Field("challengeLevelText", &GameUI::challengeLevelText)
            .Field("HintText", &GameUI::HintText)
            .Field("hintButton", &GameUI::hintButton)
            .Field("adsBtnObj", &GameUI::adsBtnObj)
            .Field("gameUIAnim", &GameUI::gameUIAnim)
            .Field("hintImage", &GameUI::hintImage)
            .Field("hintImage2", &GameUI::hintImage2)
            .Field("timeActiveResultPanel", &GameUI::timeActiveResultPanel)
            .Field("timeToPlayHintAnim", &GameUI::timeToPlayHintAnim)
            .Field("hintSprite", &GameUI::hintSprite)
            .Field("hintSprite2", &GameUI::hintSprite2)
            .Method("UpdateHint", &GameUI::UpdateHint)
            .Method("CheckAd", &GameUI::CheckAd)
            .Method("OpenPause", &GameUI::OpenPause)
            .Method("Retry", &GameUI::Retry)
            .Method("Skip", &GameUI::Skip)
            .Method("Hint", &GameUI::Hint)
            .Method("ToHome", &GameUI::ToHome)
            .Method("Back", &GameUI::Back);
    }

private:
    int languageListener_ = 0;
    zv::Seq DoShowResult(int level, int earnedCoin);
    zv::Seq DoShowResultFail(int level);
    void SetLevelTitle(int level);
    void ShowMapHint();
    static LevelMap* SelectedMap();
};
