#pragma once
// The in-level HUD. Its buttons, hint flow and result hand-over come with the HUD issue; start-up
// needs the instance.
#include "engine/core/Fields.h"
#include "engine/core/World.h"

class GameUI : public zv::Component {
public:
    static GameUI* Instance() { return instance_.Get(); }
    void OnCreated() override { instance_ = zv::Ref<GameUI>(this); }
    template <class B>
    static void Reflect(B&) {}

private:
    static inline zv::Ref<GameUI> instance_;
};
