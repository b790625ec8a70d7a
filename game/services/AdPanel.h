#pragma once
// The scene object that goes with the banner area; it hides itself for players without ads.
#include "engine/core/Fields.h"
#include "engine/core/World.h"

class AdPanel : public zv::Component {
public:
    static AdPanel* Instance() { return instance_.Get(); }
    void OnCreated() override { instance_ = zv::Ref<AdPanel>(this); }
    void OnFirstFrame() override;

private:
    static inline zv::Ref<AdPanel> instance_;
};
