/*
 * Combines a graphic's colour, tint and group alpha by multiplying, so alpha 0.8, tint 0.5 and
 * group 0.5 draw at 0.2.
 */
#include "engine/ui/UiGraphic.h"

#include "engine/core/Object.h"
#include "engine/ui/UiRect.h"

namespace zv {

UiRect* UiGraphic::Rect() const { return GetComponent<UiRect>(); }

Color UiGraphic::DrawColor(float groupAlpha) const {
    return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a * groupAlpha};
}

void UiGraphic::OnCreated() {
    if (!Rect()) Obj().AddComponent<UiRect>();
}

} // namespace zv
