/*
 * Collects hits in drawing order by walking each canvas's object tree, then reverses them to put
 * the topmost first. The walk hands the parent rect and the group blocking flag down, so one
 * branch's groups do not affect its siblings. Hits are tested in each element's own frame, which
 * also handles rotated and scaled elements.
 */
#include "engine/ui/UiRaycaster.h"

#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiRect.h"

#include <algorithm>
#include <cmath>

namespace zv {

namespace {

struct Walk {
    Vec2 world;
    Canvas* canvas;
    std::vector<UiHit>& hits;

    void Visit(Object* o, const CanvasRect& parentRect, bool blocks) {
        if (!o->ActiveInHierarchy()) return;
        // An enabled group that ignores its parents starts again from true: under a non-blocking
        // parent, its own blocksRaycasts decides.
        for (auto& c : o->Components())
            if (auto* g = dynamic_cast<CanvasGroup*>(c.get()); g && g->Enabled())
                blocks = (g->ignoreParentGroups ? true : blocks) && g->blocksRaycasts;
        CanvasRect rect = UiRect::RectOf(o, parentRect);
        if (blocks) {
            for (auto& c : o->Components()) {
                auto* g = dynamic_cast<UiGraphic*>(c.get());
                if (!g || !g->raycastTarget || !g->IsActiveAndEnabled()) continue;
                const Affine2& m = o->WorldMatrix();
                if (std::fabs(m.Det()) < 1e-12f) break; // collapsed: nothing to hit
                Vec2 local = m.SafeInverse().Apply(world);
                if (rect.Contains(local)) hits.push_back({o, g, canvas, local});
            }
        }
        // Runs even when blocks is false, since a group further down may ignore its parents.
        for (int i = 0; i < o->ChildCount(); ++i) Visit(o->Child(i), rect, blocks);
    }
};

} // namespace

std::vector<UiHit> UiRaycaster::RaycastAll(Vec2 screen) {
    std::vector<UiHit> out;
    auto canvases = Canvas::DrawOrder();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Canvas* canvas = *it;
        // One list per canvas, so that reversing parent, A, B to B, A, parent leaves the canvas
        // order alone.
        std::vector<UiHit> hits;
        Walk walk{canvas->ScreenToWorld(screen).xy(), canvas, hits};
        walk.Visit(canvas->GetObject(), {}, true);
        // Walked in drawing order; the last drawn is on top.
        out.insert(out.end(), hits.rbegin(), hits.rend());
    }
    return out;
}

bool UiRaycaster::IsPointerOverUI(Vec2 screen) { return !RaycastAll(screen).empty(); }

} // namespace zv
