#pragma once
// Turns the first touch (the mouse) into presses, releases and clicks on UI selectables. A
// touch that begins on the UI presses the selectable that owns the topmost hit (the hit element
// or its nearest ancestor with one); the topmost hit blocks everything under it, so a press on a
// picture above a button reaches nothing. Releasing over the same selectable, while it is still
// interactable, clicks it; releasing elsewhere or a cancelled touch only releases it.
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace zv {

class Object;
class UiSelectable;

class UiEventSystem {
public:
    // Once a frame, after the frame calls.
    void Process();
    UiSelectable* Pressed() const { return pressed_.Get(); }
    // The selectable that a touch at this screen point would reach (topmost hit, bubbled up).
    static UiSelectable* SelectableAt(Vec2 screen);
    static UiSelectable* SelectableFor(Object* hitObject);

private:
    Ref<UiSelectable> pressed_;
    int finger_ = -1;
    void Drop();
};

} // namespace zv
