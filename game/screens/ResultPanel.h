#pragma once
// The win result screen. For now it opens with the level's win text; the IQ count-up, the medals
// and the buttons come with the win screen's own work.
#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/ui/Label.h"

#include <string>

class ResultPanel : public zv::Component {
public:
    static ResultPanel* Instance() { return instance_.Get(); }

    zv::Ref<zv::Label> winText;
    zv::Ref<zv::Label> iqText;
    int totalStar = 0;
    bool canClick = false;

    void OnCreated() override;
    // Neither argument changes what is shown: the level's result is already recorded.
    void SetUp(int level, int earnedCoin);
    // The text comes from the vocabulary by level number; the argument is not used.
    void ChangeWinText(const std::string& str);
    void Deactive() { GetObject()->SetActive(false); }
    // Until the full screen lands: straight on to the level controller.
    void Next();
    void ToHome();

    template <class B>
    static void Reflect(B& t) {
        t.Field("winText", &ResultPanel::winText)
            .Field("iqText", &ResultPanel::iqText)
            .Method("ChangeWinText", &ResultPanel::ChangeWinText)
            .Method("Deactive", &ResultPanel::Deactive)
            .Method("Next", &ResultPanel::Next)
            .Method("ToHome", &ResultPanel::ToHome);
    }

private:
    static inline zv::Ref<ResultPanel> instance_;
};
