#pragma once
// "No internet": shown when a rewarded video cannot be had because the device is offline. Its
// close button plays the click and hides it.
#include "engine/core/Fields.h"
#include "engine/core/World.h"

class UINoInternetPanel : public zv::Component {
public:
    static UINoInternetPanel* Instance() { return instance_.Get(); }
    void OnCreated() override;
    void OnFirstFrame() override;
    void SetUp();
    void Deactive();

    template <class B>
    static void Reflect(B& t) {
        t.Method("SetUp", &UINoInternetPanel::SetUp).Method("Deactive", &UINoInternetPanel::Deactive);
    }

private:
    static inline zv::Ref<UINoInternetPanel> instance_;
    bool setUpBeforeStart_ = false;
};
