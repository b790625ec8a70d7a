#pragma once
// Settings for a whole UI subtree: alpha multiplies into everything below, and interactable and
// blocksRaycasts switch off buttons / pointer hits below. Nested groups multiply (alpha) and AND
// (flags) up to a group that ignores its parents.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace zv {

class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // Also refreshes the look of the buttons below.
    void SetInteractable(bool value);
    void SetAlpha(float value) { alpha = value; }
    void SetBlocksRaycasts(bool value) { blocksRaycasts = value; }

    // What the enabled groups on o and above it say for o.
    static float EffectiveAlpha(const Object* o);
    static bool EffectiveInteractable(const Object* o);
    static bool EffectiveBlocksRaycasts(const Object* o);

    void OnEnabled() override;
    void OnDisabled() override;

    template <class B>
    static void Reflect(B& t) {
        t.Field("alpha", &CanvasGroup::alpha)
            .Field("interactable", &CanvasGroup::interactable)
            .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
            .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups)
            .Method("SetInteractable", &CanvasGroup::SetInteractable)
            .Method("SetAlpha", &CanvasGroup::SetAlpha)
            .Method("SetBlocksRaycasts", &CanvasGroup::SetBlocksRaycasts);
    }

private:
    void RefreshSelectablesBelow();
};

} // namespace zv
