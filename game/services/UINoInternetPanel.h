#pragma once
// "No internet": shown when a rewarded video cannot be had because the device is offline. Its
// close button plays the click and hides it.
#include "game/screens/Panel.h"

class UINoInternetPanel : public SinglePanel<UINoInternetPanel> {
public:
    void SetUp() { Show(); }
    void Deactive() override;

    template <class B>
    static void Reflect(B& t) {
        t.template Base<Panel>().Method("SetUp", &UINoInternetPanel::SetUp);
    }
};
