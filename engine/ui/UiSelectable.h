#pragma once
// What buttons and toggles share: interactable (also switched by canvas groups above), a target
// graphic tinted for the normal / pressed / disabled looks, and the press effect: the element
// shrinks to pressScale while a finger holds it. The UI event system presses, releases and
// clicks it; a click is a press and a release on the same interactable element.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/ui/UiGraphic.h"

namespace zv {

class UiSelectable : public Component {
public:
    bool interactable = true;
    Ref<UiGraphic> targetGraphic; // none: the first graphic on this object
    Color normalColor = Color::White();
    Color pressedColor = Color(0.78f, 0.78f, 0.78f, 1);
    Color disabledColor = Color(0.78f, 0.78f, 0.78f, 0.5f);
    float pressScale = 0.95f;     // 1 turns the effect off

    void SetInteractable(bool value);
    // interactable, and every canvas group above allows it
    bool IsInteractable() const;
    bool IsPressed() const { return pressed_; }
    UiGraphic* TargetGraphic() const;

    // ---- called by the UI event system ----
    void Press();
    void Release();
    void Click();
    // Puts the tint of the current state on the target graphic.
    void RefreshLook();

    void OnEnabled() override;
    void OnDisabled() override;

    template <class B>
    static void Reflect(B& t) {
        t.Field("interactable", &UiSelectable::interactable)
            .Field("targetGraphic", &UiSelectable::targetGraphic)
            .Field("normalColor", &UiSelectable::normalColor)
            .Field("pressedColor", &UiSelectable::pressedColor)
            .Field("disabledColor", &UiSelectable::disabledColor)
            .Field("pressScale", &UiSelectable::pressScale)
            .Method("SetInteractable", &UiSelectable::SetInteractable);
    }

protected:
    virtual void OnClick() = 0;

private:
    bool pressed_ = false;
    Vec3 restScale_{1, 1, 1};
    Vec3 pressedScale_{1, 1, 1};
};

} // namespace zv
