#pragma once
// The level list of a mode. For now it opens on the player's level with a way home; the pages of
// level buttons come with the level list's own work.
#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/ui/Label.h"
#include "game/progress/GameTypesEnums.h"

class SelectLevelPanel : public zv::Component {
public:
    static SelectLevelPanel* Instance() { return instance_.Get(); }

    GameMode mode = GameMode::Mode0;
    int currentLevel = 1;
    zv::Ref<zv::Label> levelPlayTmp;

    void OnCreated() override;
    void SetUp(GameMode m);
    void OnClickHome();
    void Close() { Deactive(); }
    void Deactive() { GetObject()->SetActive(false); }

    template <class B>
    static void Reflect(B& t) {
        t.Field("levelPlayTmp", &SelectLevelPanel::levelPlayTmp)
            .Method("OnClickHome", &SelectLevelPanel::OnClickHome)
            .Method("Close", &SelectLevelPanel::Close)
            .Method("Deactive", &SelectLevelPanel::Deactive);
    }

private:
    static inline zv::Ref<SelectLevelPanel> instance_;
};
