#pragma once
// "Mode complete": celebrates the end of a challenge mode and leads back to normal mode (also by
// the back key), home or the coin shop.
#include "engine/audio/AudioAssets.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/progress/GameTypesEnums.h"
#include "game/screens/Panel.h"

#include <string>
#include <vector>

class FinishChallengePanel : public SinglePanel<FinishChallengePanel> {
public:
    zv::Ref<zv::Label> modeText, playText;
    zv::Ref<zv::Image> previewImg;
    std::vector<std::string> previewSprites; // indexed by mode - 1
    zv::ClipRef clip;

    // A mode that is not a challenge is logged and ignored.
    void SetUp(GameMode mode);
    void PlayNormalLevel();
    void OnClickHome();
    void OnClickShop();
    void OnBack() override { PlayNormalLevel(); }

    template <class B>
    static void Reflect(B& t) {
        t.template Base<Panel>()
            .Field("modeText", &FinishChallengePanel::modeText)
            .Field("playText", &FinishChallengePanel::playText)
            .Field("previewImg", &FinishChallengePanel::previewImg)
            .Field("previewSprites", &FinishChallengePanel::previewSprites)
            .Field("clip", &FinishChallengePanel::clip)
            .Method("PlayNormalLevel", &FinishChallengePanel::PlayNormalLevel)
            .Method("OnClickHome", &FinishChallengePanel::OnClickHome)
            .Method("OnClickShop", &FinishChallengePanel::OnClickShop)
;
    }
};
