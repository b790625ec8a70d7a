#pragma once
// The level list of a mode. For now it opens on the player's level with a way home; the pages of
// level buttons come with the level list's own work. It never joins the back-key stack and closes
// at once, without a clip.
#include "engine/ui/Label.h"
#include "game/progress/GameTypesEnums.h"
#include "game/screens/Panel.h"

class SelectLevelPanel : public Panel {
public:
    static SelectLevelPanel* Instance() { return instance_.Get(); }

    GameMode mode = GameMode::Mode0;
    int currentLevel = 1;
    zv::Ref<zv::Label> levelPlayTmp;

    void PostInit() override { instance_ = zv::Ref<SelectLevelPanel>(this); }
    void SetUp(GameMode m);
    void OnClickHome();
    // Only shows the object: the list is not on the back-key stack.
    void Active() override { GetObject()->SetActive(true); }
    void Close() override;
    void Deactive() override { Panel::Deactive(); }

    template <class B>
    static void Reflect(B& t) {
        t.template Base<Panel>()
            .Field("levelPlayTmp", &SelectLevelPanel::levelPlayTmp)
            .Method("OnClickHome", &SelectLevelPanel::OnClickHome);
    }

private:
    static inline zv::Ref<SelectLevelPanel> instance_;
};
