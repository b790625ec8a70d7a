/*
 * Keeps the tint and scale in step with the pressed and interactable states. Press saves the rest
 * scale, Release gives it back, and both end in RefreshLook, which picks the tint. Disabling goes
 * through Release too, so a press does not outlive it.
 */
#include "engine/ui/UiSelectable.h"

#include "engine/core/Object.h"
#include "engine/ui/CanvasGroup.h"

namespace zv {

UiGraphic* UiSelectable::TargetGraphic() const {
    if (UiGraphic* g = targetGraphic.Get()) return g;
    return GetComponent<UiGraphic>();
}

bool UiSelectable::IsInteractable() const { return interactable && CanvasGroup::EffectiveInteractable(GetObject()); }

void UiSelectable::SetInteractable(bool value) {
    if (interactable == value) return;
    interactable = value;
    if (!value && pressed_) Release();
    RefreshLook();
}

void UiSelectable::RefreshLook() {
    UiGraphic* g = TargetGraphic();
    if (!g) return;
    if (!IsInteractable()) g->SetTint(disabledColor);
    else g->SetTint(pressed_ ? pressedColor : normalColor);
}

void UiSelectable::Press() {
    // A second Press would save the shrunken scale as the rest scale.
    if (pressed_ || !IsInteractable()) return;
    pressed_ = true;
    Object& o = Obj();
    restScale_ = o.LocalScale();
    pressedScale_ = restScale_ * pressScale;
    // Only x and y shrink: rest scale (2, 2, 1) at 0.95 becomes (1.9, 1.9, 1).
    pressedScale_.z = restScale_.z;
    if (pressScale != 1) o.SetLocalScale(pressedScale_);
    RefreshLook();
}

void UiSelectable::Release() {
    if (!pressed_) return;
    pressed_ = false;
    // Give the scale back only if nobody (a tween, an animator) took it over meanwhile.
    Object& o = Obj();
    if (pressScale != 1 && o.LocalScale() == pressedScale_) o.SetLocalScale(restScale_);
    RefreshLook();
}

void UiSelectable::Click() {
    if (!IsInteractable() || !IsActiveAndEnabled()) return;
    OnClick();
}

void UiSelectable::OnEnabled() { RefreshLook(); }

void UiSelectable::OnDisabled() {
    Release();
    // Must follow Release, whose RefreshLook would otherwise overwrite the white.
    if (UiGraphic* g = TargetGraphic()) g->SetTint(Color::White());
}

} // namespace zv
