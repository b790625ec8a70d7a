#pragma once
// "New mode unlocked": opens from the win screen's NEXT after the first win of the Mode0 level
// that first opens a challenge mode, and offers to play it now or to go on in normal mode. The
// back key is swallowed: the player chooses with the buttons.
#include "engine/audio/AudioAssets.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/progress/GameTypesEnums.h"
#include "game/screens/Panel.h"

#include <string>
#include <vector>

class NewChallengePanel : public SinglePanel<NewChallengePanel> {
public:
    GameMode currentMode = GameMode::Mode1;
    zv::Ref<zv::Label> totalHintText, modeText, lvText;
    zv::Ref<zv::Image> previewImg, backgroundPreview;
    // Indexed by mode - 1.
    std::vector<std::string> previewSprites, backgroundSprite;
    zv::ClipRef clip;

    // A mode that is not a challenge is logged and ignored.
    void SetUp(GameMode mode);
    void PlayNow();
    void ContinueNormalMode();
    void OnClickHome();
    void OnClickShop();
    // Swallowed: the stack has already let go of the panel, which stays open.
    void OnBack() override {}

    template <class B>
    static void Reflect(B& t) {
        t.template Base<Panel>()
            .Field("totalHintText", &NewChallengePanel::totalHintText)
            .Field("modeText", &NewChallengePanel::modeText)
            .Field("lvText", &NewChallengePanel::lvText)
            .Field("previewImg", &NewChallengePanel::previewImg)
            .Field("backgroundPreview", &NewChallengePanel::backgroundPreview)
            .Field("previewSprites", &NewChallengePanel::previewSprites)
            .Field("backgroundSprite", &NewChallengePanel::backgroundSprite)
            .Field("clip", &NewChallengePanel::clip)
            .Method("PlayNow", &NewChallengePanel::PlayNow)
            .Method("ContinueNormalMode", &NewChallengePanel::ContinueNormalMode)
            .Method("OnClickHome", &NewChallengePanel::OnClickHome)
            .Method("OnClickShop", &NewChallengePanel::OnClickShop)
;
    }
};
