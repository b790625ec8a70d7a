#pragma once
// The no-hints dialog: the player has no hint left, and a short video gives this level's hint for
// good. The game stands still while it is open, so its animator runs on unscaled time.
#include "game/screens/FreezingDialog.h"

class OverHintPanel : public SinglePanel<OverHintPanel, FreezingDialog> {
public:
    void SetUp(bool overrideBack);
    void WatchAds();

    template <class B>
    static void Reflect(B& t) {
        t.template Base<FreezingDialog>().Method("WatchAds", &OverHintPanel::WatchAds);
    }

private:
    // The hint of the level being played is now free for good; show it and leave.
    void Grant(bool fromVideo);
};
