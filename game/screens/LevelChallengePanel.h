#pragma once
// The level list of one challenge mode (Mode1 to Mode3): pages of levelPerPage "Quiz" buttons, or,
// while normal mode has not opened any of the mode yet, a notice of how far normal mode has come.
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/progress/GameTypesEnums.h"
#include "game/screens/LevelButton.h"
#include "game/screens/Panel.h"

#include <vector>

class LevelChallengePanel : public SinglePanel<LevelChallengePanel> {
public:
    std::vector<zv::Ref<LevelButton>> buttons;
    int levelPerPage = 20;
    GameMode currentMode = GameMode::Mode1;
    int current = 0; // page index from 0
    zv::Ref<zv::Label> modeNameText, normalLevelText;
    zv::Ref<zv::Object> unlockObj, lockObj, nextBtn, prevBtn;
    zv::Ref<zv::Image> modePreviewImg;

    void SetUp(GameMode mode);
    // The mode as a number, for buttons wired in data (1 to 3).
    void SetUpMode(int mode) { SetUp(GameMode(mode)); }
    void Next();
    void Previous();
    void PlayNormalLevel();
    void OnClickQuitBtn();
    void OnSelected(LevelButton* button);
    void Deactive() override;
    int LastPage() const;

    template <class B>
    static void Reflect(B& t) {
        t.template Base<Panel>()
            .Field("buttons", &LevelChallengePanel::buttons)
            .Field("levelPerPage", &LevelChallengePanel::levelPerPage)
            .Field("modeNameText", &LevelChallengePanel::modeNameText)
            .Field("normalLevelText", &LevelChallengePanel::normalLevelText)
            .Field("unlockObj", &LevelChallengePanel::unlockObj)
            .Field("lockObj", &LevelChallengePanel::lockObj)
            .Field("nextBtn", &LevelChallengePanel::nextBtn)
            .Field("prevBtn", &LevelChallengePanel::prevBtn)
            .Field("modePreviewImg", &LevelChallengePanel::modePreviewImg)
            .Method("SetUp", &LevelChallengePanel::SetUpMode)
            .Method("Next", &LevelChallengePanel::Next)
            .Method("Previous", &LevelChallengePanel::Previous)
            .Method("PlayNormalLevel", &LevelChallengePanel::PlayNormalLevel)
            .Method("OnClickQuitBtn", &LevelChallengePanel::OnClickQuitBtn);
    }

private:
    void PrepareButton(GameMode mode);
    void ShowArrows();
};
