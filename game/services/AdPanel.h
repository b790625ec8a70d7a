#pragma once
// The scene object that goes with the banner area at the bottom. It hides itself for players
// without ads; while it is shown, the screen elements listed in `lift` sit above the banner
// instead of under it, and they come back down when it goes.
#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/ui/UiRect.h"

#include <vector>

class AdPanel : public zv::Component {
public:
    static AdPanel* Instance() { return instance_.Get(); }
    std::vector<zv::Ref<zv::UiRect>> lift;
    float bannerHeight = 150;

    void OnCreated() override { instance_ = zv::Ref<AdPanel>(this); }
    void OnFirstFrame() override;
    void OnDisabled() override;

    template <class B>
    static void Reflect(B& t) {
        t.Field("lift", &AdPanel::lift).Field("bannerHeight", &AdPanel::bannerHeight);
    }

private:
    static inline zv::Ref<AdPanel> instance_;
    bool lifted_ = false;
    void Lift(bool up);
};
