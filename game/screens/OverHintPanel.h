#pragma once
// The no-hints dialog: the player has no hint left, and a short video gives this level's hint for
// good. The game stands still while it is open, so its animator runs on unscaled time.
#include "game/screens/Panel.h"

class OverHintPanel : public Panel {
public:
    static OverHintPanel* Instance() { return instance_.Get(); }
    void PostInit() override { instance_ = zv::Ref<OverHintPanel>(this); }
    void SetUp(bool overrideBack);
    void WatchAds();
    void Deactive() override;
    void ChangeCanTap();

    template <class B>
    static void Reflect(B& t) {
        t.template Base<Panel>()
            .Method("WatchAds", &OverHintPanel::WatchAds)
            .Method("ChangeCanTap", &OverHintPanel::ChangeCanTap);
    }

private:
    static inline zv::Ref<OverHintPanel> instance_;
    // The hint of the level being played is now free for good; show it and leave.
    void Grant(bool fromVideo);
};
