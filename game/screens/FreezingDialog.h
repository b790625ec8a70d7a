#pragma once
// A dialog over a level that holds the game still while it is open (the hint, the no-hints
// dialog): it opens with the time scale at 0 and taps kept from the level, so its animator runs
// on unscaled time. Hiding it plays the click, lets time run again and lets taps reach the level
// 0.2 s later, so the tap that closed it does not.
#include "game/screens/Panel.h"

class FreezingDialog : public Panel {
public:
    void Deactive() override;
    // Taps reach the level again.
    void ChangeCanTap();

    template <class B>
    static void Reflect(B& t) {
        t.template Base<Panel>().Method("ChangeCanTap", &FreezingDialog::ChangeCanTap);
    }
};
