/*
 * Works out the alpha, interactability and raycast blocking an object gets from the groups on it
 * and its ancestors. The three queries share one upward walk and store nothing, so they follow the
 * current fields, while selectables must be told to refresh.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/Object.h"
#include "engine/ui/UiSelectable.h"

namespace zv {

namespace {
// Walks o and its ancestors, calling fn(group) for each enabled group until one ignores its parents.
template <class Fn>
void ForGroups(const Object* o, Fn&& fn) {
    for (const Object* p = o; p; p = p->Parent()) {
        bool stop = false;
        for (auto& c : p->Components())
            if (auto* g = dynamic_cast<CanvasGroup*>(c.get()); g && g->Enabled() && !g->IsDestroyRequested()) {
                fn(*g);
                // Stops only after this object's components are done, so its other groups still
                // count.
                stop = stop || g->ignoreParentGroups;
            }
        if (stop) return;
    }
}
} // namespace

float CanvasGroup::EffectiveAlpha(const Object* o) {
    // Alphas multiply: 0.5 inside 0.5 gives 0.25, and no group gives 1.
    float a = 1;
    ForGroups(o, [&](CanvasGroup& g) { a *= g.alpha; });
    return a;
}

bool CanvasGroup::EffectiveInteractable(const Object* o) {
    bool v = true;
    ForGroups(o, [&](CanvasGroup& g) { v = v && g.interactable; });
    return v;
}

bool CanvasGroup::EffectiveBlocksRaycasts(const Object* o) {
    bool v = true;
    ForGroups(o, [&](CanvasGroup& g) { v = v && g.blocksRaycasts; });
    return v;
}

// Writing the field directly skips the refresh.
void CanvasGroup::SetInteractable(bool value) {
    if (interactable == value) return;
    interactable = value;
    RefreshSelectablesBelow();
}

void CanvasGroup::RefreshSelectablesBelow() {
    if (!GetObject()) return;
    for (UiSelectable* s : Obj().GetComponentsInChildren<UiSelectable>(true)) s->RefreshLook();
}

void CanvasGroup::OnEnabled() { RefreshSelectablesBelow(); }
void CanvasGroup::OnDisabled() { RefreshSelectablesBelow(); }

} // namespace zv
