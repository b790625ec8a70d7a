#pragma once
// The win result screen. For now it opens with the level's win text; the IQ count-up, the medals
// and the buttons' close-then-act order come with the win screen's own work.
#include "engine/ui/Label.h"
#include "game/screens/Panel.h"

#include <string>

class ResultPanel : public Panel {
public:
    static ResultPanel* Instance() { return instance_.Get(); }

    zv::Ref<zv::Label> winText;
    zv::Ref<zv::Label> iqText;
    int totalStar = 0;
    bool canClick = false;

    void PostInit() override { instance_ = zv::Ref<ResultPanel>(this); }
    // Neither argument changes what is shown: the level's result is already recorded.
    void SetUp(int level, int earnedCoin);
    // The text comes from the vocabulary by level number; the argument is not used.
    void ChangeWinText(const std::string& str);
    // Hides the object, nothing else.
    void Deactive() override { Panel::Deactive(); }
    void Close() override { Panel::Close(); }
    // Back key: home, once.
    void OnBack() override;
    // Until the full screen lands: straight on to the level controller.
    void Next();
    void ToHome();
    // Going on from the new-challenge panel: pays what the win earned and this attempt has not
    // paid yet (the win itself pays at once, so normally nothing is left).
    static void SkipEndGame();

    template <class B>
    static void Reflect(B& t) {
        t.template Base<Panel>()
            .Field("winText", &ResultPanel::winText)
            .Field("iqText", &ResultPanel::iqText)
            .Method("ChangeWinText", &ResultPanel::ChangeWinText)
            .Method("Next", &ResultPanel::Next)
            .Method("ToHome", &ResultPanel::ToHome);
    }

private:
    static inline zv::Ref<ResultPanel> instance_;
};
