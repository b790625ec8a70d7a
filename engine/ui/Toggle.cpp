#include "engine/ui/Toggle.h"

#include "engine/core/Object.h"

namespace zv {

void Toggle::SetIsOn(bool value) {
    if (isOn == value) return;
    SetIsOnWithoutNotify(value);
    onValueChanged.Invoke();
}

void Toggle::SetIsOnWithoutNotify(bool value) {
    isOn = value;
    ShowGraphic();
}

// The check mark is hidden through its tint, leaving its colour and active flag to content.
void Toggle::ShowGraphic() {
    if (UiGraphic* g = graphic.Get()) g->SetTint({1, 1, 1, isOn ? 1.0f : 0.0f});
}

void Toggle::OnEnabled() {
    UiSelectable::OnEnabled();
    ShowGraphic();
}

} // namespace zv
