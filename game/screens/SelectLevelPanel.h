#pragma once
// The level list of the normal mode: pages of twelve level buttons. Three pages live side by side
// (previous, shown, next); the arrows or a swipe slide the next or previous one in, and the slide's
// clip calls Done and then SetWait to refill the outer pages. It never joins the back-key stack and
// closes at once, without a clip.
#include "engine/ui/Animator.h"
#include "engine/ui/Label.h"
#include "game/progress/GameTypesEnums.h"
#include "game/screens/PageController.h"
#include "game/screens/Panel.h"
#include "game/screens/SwiftController.h"

#include <vector>

class SelectLevelPanel : public SinglePanel<SelectLevelPanel> {
public:
    zv::Ref<SwiftController> sController;
    std::vector<zv::Ref<PageController>> listPages; // 0 previous, 1 shown, 2 next
    GameMode mode = GameMode::Mode0;
    zv::Ref<zv::Label> chapterTmp, levelPlayTmp;
    zv::Ref<zv::Animator> anim; // bools "ToLeft" and "ToRight" play the slide
    int prevChap = 1, chapter = 1, nextChap = 1, totalChap = 1;
    bool isWaitting = false;
    int currentLevel = 1;

    void SetUp(GameMode m);
    void SetUpMode(int m) { SetUp(GameMode(m)); }
    void Next();
    void Previous();
    void OnClickNext();
    void OnClickPrevious();
    void OnClickPlayBtn();
    void OnClickHome();
    void ToShop();
    // From the slide's clip.
    void Done();
    void SetWait();
    void SetUpChap();
    // Only shows the object: the list is not on the back-key stack.
    void Active() override { GetObject()->SetActive(true); }
    void Close() override;
    void Deactive() override { Panel::Deactive(); }

    template <class B>
    static void Reflect(B& t) {
        t.template Base<Panel>()
            .Field("sController", &SelectLevelPanel::sController)
            .Field("listPages", &SelectLevelPanel::listPages)
            .Field("chapterTmp", &SelectLevelPanel::chapterTmp)
            .Field("levelPlayTmp", &SelectLevelPanel::levelPlayTmp)
            .Field("anim", &SelectLevelPanel::anim)
            .Method("SetUp", &SelectLevelPanel::SetUpMode)
            .Method("Next", &SelectLevelPanel::Next)
            .Method("Previous", &SelectLevelPanel::Previous)
            .Method("OnClickNext", &SelectLevelPanel::OnClickNext)
            .Method("OnClickPrevious", &SelectLevelPanel::OnClickPrevious)
            .Method("OnClickPlayBtn", &SelectLevelPanel::OnClickPlayBtn)
            .Method("OnClickHome", &SelectLevelPanel::OnClickHome)
            .Method("ToShop", &SelectLevelPanel::ToShop)
            .Method("Done", &SelectLevelPanel::Done)
            .Method("SetWait", &SelectLevelPanel::SetWait)
            .Method("SetUpChap", &SelectLevelPanel::SetUpChap);
    }

private:
    void Around();
    void ShowTitle();
    void SetUpPage(int index, int chap);
    bool Sliding() const;
    void Slide(int page, const char* boolName, const char* log);
};
