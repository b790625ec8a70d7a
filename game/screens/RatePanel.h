#pragma once
// The rating dialog. For now the two buttons only answer: rating marks the player as having rated
// (so the level controller stops asking) and both close. The stars and the store page come with
// the dialog's own work.
#include "game/screens/Panel.h"

class RatePanel : public Panel {
public:
    static RatePanel* Instance() { return instance_.Get(); }
    int currentStar = 0;

    void PostInit() override { instance_ = zv::Ref<RatePanel>(this); }
    void SetUp();
    void RateNow();
    void Later() { Close(); }
    void Close() override;

    template <class B>
    static void Reflect(B& t) {
        t.template Base<Panel>()
            .Method("SetUp", &RatePanel::SetUp)
            .Method("RateNow", &RatePanel::RateNow)
            .Method("Later", &RatePanel::Later);
    }

private:
    static inline zv::Ref<RatePanel> instance_;
};
