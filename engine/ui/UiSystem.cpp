#include "engine/ui/UiSystem.h"

#include "engine/core/Input.h"
#include "engine/core/Object.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Tween.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiPainter.h"
#include "engine/ui/UiRaycaster.h"
#include "engine/ui/UiRect.h"

namespace zv {

UiSystem::UiSystem() {
    Input::SetPointerOverUIQuery([](Vec2 screen) { return UiRaycaster::IsPointerOverUI(screen); });
}

UiSystem::~UiSystem() { Input::SetPointerOverUIQuery(nullptr); }

void UiSystem::AfterFrameCalls() {
    LayoutAll();
    events_.Process();
}

void UiSystem::Animate() {
    Animator::UpdateAll(Time::DeltaTime(), Time::UnscaledDeltaTime());
    Tween::UpdateAll(Time::DeltaTime(), Time::UnscaledDeltaTime());
}

double UiSystem::NextWake(double now, double) const {
    return Tween::ActiveCount() > 0 || Animator::AnyMoving() ? now : Component::kNoWake;
}

void UiSystem::Render() {
    LayoutAll();
    if (!paintInRender_) return;
    if (UiPainter* p = UiPainter::Active()) PaintAll(*p);
}

namespace {

// What a layout pass meets below the canvases, in the order it meets it: the active objects
// depth first, each with its rect and canvas components. Found by a walk only when the hierarchy
// changed (objects or components added, removed, moved, activated or deactivated, or another set
// of canvases); each pass then runs down this list, reading what may change between passes (rect
// and canvas fields, enabled flags) as a walk would.
struct LayoutEntry {
    UiRect* rect;     // its first rect, enabled or not
    Canvas* canvas;   // its first canvas
    int parent;       // the entry above it, -1 for the canvas object
};
struct LayoutPlan {
    Canvas* canvas;
    std::vector<LayoutEntry> entries;
};

struct LayoutCache {
    uint64_t version = 0;
    std::vector<Canvas*> order;
    std::vector<LayoutPlan> plans;
    std::vector<CanvasRect> rects; // scratch, one per entry

    static void Collect(Object* o, int parent, std::vector<LayoutEntry>& out) {
        for (int i = 0; i < o->ChildCount(); ++i) {
            Object* c = o->Child(i);
            if (!c->ActiveInHierarchy()) continue;
            out.push_back({c->GetComponent<UiRect>(), c->GetComponent<Canvas>(), parent});
            Collect(c, int(out.size()) - 1, out);
        }
    }

    void Refresh(const std::vector<Canvas*>& drawOrder) {
        if (version == Object::HierarchyVersion() && order == drawOrder) return;
        version = Object::HierarchyVersion();
        order = drawOrder;
        plans.clear();
        for (Canvas* c : order) {
            plans.push_back({c, {}});
            Collect(c->GetObject(), -1, plans.back().entries);
        }
    }

    // The rect a child is laid out in when it has no enabled rect of its own (UiRect::RectOf).
    static CanvasRect PassThrough(const LayoutEntry& e, const CanvasRect& parentRect) {
        if (e.canvas && e.canvas->IsRoot()) return e.canvas->Rect();
        if (e.rect) return e.rect->RectIn(parentRect);
        if (e.canvas) return e.canvas->Rect();
        return {};
    }

    void Run(const LayoutPlan& plan, const CanvasRect& canvasRect) {
        rects.resize(plan.entries.size());
        for (size_t i = 0; i < plan.entries.size(); ++i) {
            const LayoutEntry& e = plan.entries[i];
            const CanvasRect& parentRect = e.parent < 0 ? canvasRect : rects[size_t(e.parent)];
            rects[i] = e.rect && e.rect->Enabled() ? e.rect->Layout(parentRect) : PassThrough(e, parentRect);
        }
    }
};

LayoutCache& Layouts() {
    static LayoutCache cache;
    return cache;
}

struct PaintWalk {
    UiPainter& painter;
    Canvas& canvas;
    Affine2 toCanvas; // world -> the canvas object's local canvas pixels

    Vec2 Screen(const Affine2& m, Vec2 p) const { return canvas.CanvasToScreen(m.Apply(p)); }

    void Visit(Object* o, const CanvasRect& parentRect, float alpha) {
        if (!o->ActiveInHierarchy()) return;
        for (auto& c : o->Components())
            if (auto* g = dynamic_cast<CanvasGroup*>(c.get()); g && g->Enabled())
                alpha = (g->ignoreParentGroups ? 1.0f : alpha) * g->alpha;
        if (alpha <= 0) return; // nothing below can show
        CanvasRect rect = UiRect::RectOf(o, parentRect);
        bool quadReady = false;
        UiQuad quad;
        for (auto& c : o->Components()) {
            auto* g = dynamic_cast<UiGraphic*>(c.get());
            if (!g || !g->IsActiveAndEnabled()) continue;
            if (!quadReady) {
                Affine2 m = toCanvas * o->WorldMatrix();
                Vec2 lo = rect.min, hi = rect.Max();
                quad = {Screen(m, {lo.x, hi.y}), Screen(m, {hi.x, hi.y}), Screen(m, {lo.x, lo.y}), rect.size};
                quadReady = true;
            }
            if (quad.IsDegenerate()) break;
            if (g->DrawColor(alpha).a <= 0) continue;
            g->Paint(painter, quad, alpha);
        }
        for (int i = 0; i < o->ChildCount(); ++i) Visit(o->Child(i), rect, alpha);
    }
};

} // namespace

void UiSystem::LayoutAll() {
    LayoutCache& cache = Layouts();
    cache.Refresh(Canvas::DrawOrder());
    for (const LayoutPlan& plan : cache.plans) {
        plan.canvas->UpdatePlacement();
        cache.Run(plan, plan.canvas->Rect());
    }
}

void UiSystem::PaintAll(UiPainter& painter) {
    for (Canvas* c : Canvas::DrawOrder()) {
        PaintWalk walk{painter, *c, c->GetObject()->WorldMatrix().SafeInverse()};
        walk.Visit(c->GetObject(), {}, 1.0f);
    }
}

} // namespace zv
