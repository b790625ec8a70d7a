#pragma once
// An on/off switch: a click flips isOn; graphic (the check mark) is shown while on. Listeners
// of onValueChanged read isOn.
#include "engine/core/Event.h"
#include "engine/ui/UiSelectable.h"

namespace zv {

class Toggle : public UiSelectable {
public:
    bool isOn = false;
    Ref<UiGraphic> graphic;
    Event onValueChanged;

    // Raises onValueChanged when the value changes.
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);

    void OnEnabled() override;

    template <class B>
    static void Reflect(B& t) {
        t.template Base<UiSelectable>()
            .Field("isOn", &Toggle::isOn)
            .Field("graphic", &Toggle::graphic)
            .Field("onValueChanged", &Toggle::onValueChanged)
            .Method("SetIsOn", &Toggle::SetIsOn);
    }

protected:
    void OnClick() override { SetIsOn(!isOn); }

private:
    void ShowGraphic();
};

} // namespace zv
