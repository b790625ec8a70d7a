/*
 * Follows one touch from Began to Ended or Cancelled, keeping the pressed selectable and its
 * finger id between frames. Process first drops a press that cannot go on, then carries on with
 * the held press or starts a new one. Each hit test takes the topmost ray-cast hit and climbs from
 * it to a selectable.
 */
#include "engine/ui/UiEventSystem.h"

#include "engine/core/Input.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRaycaster.h"
#include "engine/ui/UiSelectable.h"

namespace zv {

// Inactive or disabled selectables are passed over, so an enabled ancestor can take the touch.
UiSelectable* UiEventSystem::SelectableFor(Object* hitObject) {
    for (Object* o = hitObject; o; o = o->Parent()) {
        for (auto& c : o->Components())
            if (auto* s = dynamic_cast<UiSelectable*>(c.get()); s && s->IsActiveAndEnabled()) return s;
        if (o->GetComponent<Canvas>() && o->GetComponent<Canvas>()->IsRoot()) break;
    }
    return nullptr;
}

UiSelectable* UiEventSystem::SelectableAt(Vec2 screen) {
    auto hits = UiRaycaster::RaycastAll(screen);
    return hits.empty() ? nullptr : SelectableFor(hits.front().object);
}

void UiEventSystem::Drop() {
    if (UiSelectable* s = pressed_.Get()) s->Release();
    pressed_.Reset();
    finger_ = -1;
}

void UiEventSystem::Process() {
    UiSelectable* held = pressed_.Get();
    if (held && !held->IsActiveAndEnabled()) {
        Drop();
        held = nullptr;
    }
    if (Input::TouchCount() == 0) {
        if (held) Drop();
        return;
    }
    Touch t = Input::GetTouch(0);
    if (held) {
        // Another finger now comes first: release without a click, and ignore that touch this
        // frame.
        if (t.fingerId != finger_) return Drop();
        if (t.phase == TouchPhase::Ended) {
            // Tested before Drop, because Release may restore the scale and so change what lies
            // under the point.
            bool same = SelectableAt(t.position) == held;
            Drop();
            if (same && held->IsInteractable()) held->Click();
        } else if (t.phase == TouchPhase::Cancelled) {
            Drop();
        }
        return;
    }
    if (t.phase != TouchPhase::Began) return;
    UiSelectable* s = SelectableAt(t.position);
    if (!s || !s->IsInteractable()) return;
    pressed_ = Ref<UiSelectable>(s);
    finger_ = t.fingerId;
    s->Press();
}

} // namespace zv
