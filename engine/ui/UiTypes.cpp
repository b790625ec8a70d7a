/*
 * Gives the UI component classes their names in the shared type registry.
 */
#include "engine/ui/UiTypes.h"

#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiRect.h"

namespace zv {

void RegisterUiTypes() {
    Registry& r = Registry::Get();
    r.Add<Canvas>("Canvas");
    r.Add<UiRect>("UiRect");
    r.Add<CanvasGroup>("CanvasGroup");
    // The string is the registered name and can differ from the class name: UiGraphic goes by
    // "Graphic", UiSelectable by "Selectable".
    r.Add<UiGraphic>("Graphic");
    r.Add<Image>("Image");
    r.Add<RawImage>("RawImage");
    r.Add<Label>("Label");
    r.Add<UiSelectable>("Selectable");
    r.Add<Button>("Button");
    r.Add<Toggle>("Toggle");
    r.Add<Animator>("Animator");
}

} // namespace zv
