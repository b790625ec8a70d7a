#pragma once
// The no-hints dialog: the player has no hint left, and a short video gives this level's hint for
// good. The game stands still while it is open, so its animator runs on unscaled time.
#include "engine/core/Fields.h"
#include "engine/core/World.h"

class OverHintPanel : public zv::Component {
public:
    static OverHintPanel* Instance() { return instance_.Get(); }
    bool overrideBack = false;

    void OnCreated() override;
    void SetUp(bool overrideBack);
    void WatchAds();
    void Show();
    void Close();
    void Deactive();
    void ChangeCanTap();

    template <class B>
    static void Reflect(B& t) {
        t.Method("WatchAds", &OverHintPanel::WatchAds)
            .Method("Close", &OverHintPanel::Close)
            .Method("Deactive", &OverHintPanel::Deactive)
            .Method("ChangeCanTap", &OverHintPanel::ChangeCanTap);
    }

private:
    static inline zv::Ref<OverHintPanel> instance_;
    // The hint of the level being played is now free for good; show it and leave.
    void Grant(bool fromVideo);
};
