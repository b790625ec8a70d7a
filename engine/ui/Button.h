#pragma once
// A button: onClick runs its wired entries and listeners when the button is clicked.
#include "engine/core/Event.h"
#include "engine/ui/UiSelectable.h"

namespace zv {

class Button : public UiSelectable {
public:
    Event onClick;

    template <class B>
    static void Reflect(B& t) {
        t.template Base<UiSelectable>().Field("onClick", &Button::onClick);
    }

protected:
    void OnClick() override { onClick.Invoke(); }
};

} // namespace zv
