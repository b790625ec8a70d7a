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

void UiSystem::Render() {
    LayoutAll();
    if (!paintInRender_) return;
    if (UiPainter* p = UiPainter::Active()) PaintAll(*p);
}

namespace {

void LayoutBelow(Object* o, const CanvasRect& rect) {
    for (int i = 0; i < o->ChildCount(); ++i) {
        Object* c = o->Child(i);
        if (!c->ActiveInHierarchy()) continue;
        UiRect* r = c->GetComponent<UiRect>();
        LayoutBelow(c, r && r->Enabled() ? r->Layout(rect) : UiRect::RectOf(c, rect));
    }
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
    for (Canvas* c : Canvas::DrawOrder()) {
        c->UpdatePlacement();
        LayoutBelow(c->GetObject(), c->Rect());
    }
}

void UiSystem::PaintAll(UiPainter& painter) {
    for (Canvas* c : Canvas::DrawOrder()) {
        PaintWalk walk{painter, *c, c->GetObject()->WorldMatrix().SafeInverse()};
        walk.Visit(c->GetObject(), {}, 1.0f);
    }
}

} // namespace zv
