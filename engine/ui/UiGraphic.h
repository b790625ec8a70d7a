#pragma once
// The base of everything the UI draws (images, raw images, labels): a colour, whether the
// pointer can hit it, and a tint that buttons set on their target graphic for their pressed and
// disabled looks (kept apart from the colour, which content and tweens own).
// A graphic needs a UiRect; one is added when it is created without one.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/ui/UiPainter.h"

namespace zv {

class UiRect;

class UiGraphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    void SetColor(Color c) { color = c; }
    void SetAlpha(float a) { color.a = a; }
    float Alpha() const { return color.a; }
    Color Tint() const { return tint_; }
    void SetTint(Color c) { tint_ = c; }

    UiRect* Rect() const;
    // Colour as drawn: colour x tint, alpha also x the canvas groups' alpha.
    Color DrawColor(float groupAlpha) const;
    // Draws itself on quad (this element's rect on screen).
    virtual void Paint(UiPainter& painter, const UiQuad& quad, float groupAlpha) = 0;

    void OnCreated() override;

    template <class B>
    static void Reflect(B& t) {
        t.Field("color", &UiGraphic::color)
            .Field("raycastTarget", &UiGraphic::raycastTarget)
            .Method("SetAlpha", &UiGraphic::SetAlpha);
    }

private:
    Color tint_ = Color::White();
};

} // namespace zv
