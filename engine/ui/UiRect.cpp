/*
 * Turns anchors, pivot and size into a rect and keeps the transform in step with anchoredPosition.
 * GetRect climbs the parents afresh on each call, while the overloads taking a parent rect serve
 * walks that already have it. Layout and SetAnchoredPosition record their target in lastWritten_,
 * which is how a later Layout spots an outside move.
 */
#include "engine/ui/UiRect.h"

#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"

namespace zv {

namespace {
Vec2 Mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
} // namespace

// A root canvas wins over a UiRect on the same object, which wins over a nested canvas; an object
// with neither ends the climb with an empty rect.
CanvasRect UiRect::RectOf(const Object* o) {
    if (!o) return {};
    auto* canvas = o->GetComponent<Canvas>();
    if (canvas && canvas->IsRoot()) return canvas->Rect();
    if (auto* r = o->GetComponent<UiRect>()) return r->GetRect();
    if (canvas) return canvas->Rect();
    return {};
}

CanvasRect UiRect::RectOf(const Object* o, const CanvasRect& parentRect) {
    if (!o) return {};
    auto* canvas = o->GetComponent<Canvas>();
    if (canvas && canvas->IsRoot()) return canvas->Rect();
    if (auto* r = o->GetComponent<UiRect>()) return r->RectIn(parentRect);
    if (canvas) return canvas->Rect();
    return {};
}

CanvasRect UiRect::ParentRect() const { return RectOf(Obj().Parent()); }

// Parent width 400, anchors 0 to 1 and sizeDelta -20 give 380.
Vec2 UiRect::SizeIn(const CanvasRect& parentRect) const {
    return Mul(parentRect.size, anchorMax - anchorMin) + sizeDelta;
}

Vec2 UiRect::AnchorPoint(const CanvasRect& parentRect) const {
    Vec2 lo = parentRect.PointAt(anchorMin), hi = parentRect.PointAt(anchorMax);
    return lo + Mul(hi - lo, pivot);
}

CanvasRect UiRect::RectIn(const CanvasRect& parentRect) const {
    Vec2 size = SizeIn(parentRect);
    // The pivot is the origin: width 100 with pivot 0.25 runs from -25 to 75.
    return {Mul(pivot, size) * -1.0f, size};
}

CanvasRect UiRect::GetRect() const { return RectIn(ParentRect()); }

CanvasRect UiRect::Layout(const CanvasRect& parentRect) {
    Object& o = Obj();
    Vec3 local = o.LocalPosition();
    // The position is compared with lastWritten_, not with the new target, so a parent resize is
    // no move: if the anchor goes from 0 to 30 with anchoredPosition 50, the target goes from 50
    // to 80.
    Vec2 anchor = AnchorPoint(parentRect);
    // Someone moved the transform since the last layout: that move is the new position.
    if (laidOut_ && !(local.xy() == lastWritten_)) anchoredPosition = local.xy() - anchor;
    Vec2 want = anchor + anchoredPosition;
    if (!(want == local.xy())) o.SetLocalPosition({want, local.z});
    lastWritten_ = want;
    laidOut_ = true;
    return RectIn(parentRect);
}

Vec2 UiRect::AnchoredPosition() const {
    if (!laidOut_) return anchoredPosition;
    return Obj().LocalPosition().xy() - AnchorPoint(ParentRect());
}

void UiRect::SetAnchoredPosition(Vec2 p) {
    anchoredPosition = p;
    Object& o = Obj();
    Vec3 local = o.LocalPosition();
    Vec2 want = AnchorPoint(ParentRect()) + p;
    if (!(want == local.xy())) o.SetLocalPosition({want, local.z});
    // Recorded so that the next Layout does not take this write for an outside move.
    lastWritten_ = want;
    laidOut_ = true;
}

void UiRect::SetSizeDelta(Vec2 s) { sizeDelta = s; }

void UiRect::SetSize(Vec2 size) { sizeDelta = size - Mul(ParentRect().size, anchorMax - anchorMin); }

void UiRect::SetAnchors(Vec2 min, Vec2 max) {
    Layout(); // keep a pending move
    anchorMin = min;
    anchorMax = max;
    Layout();
}

void UiRect::SetPivot(Vec2 p) {
    // Takes in a pending move under the old pivot, which AnchorPoint depends on.
    Layout();
    pivot = p;
    Layout();
}

void UiRect::WorldCorners(Vec3 out[4]) const {
    CanvasRect r = GetRect();
    Vec2 lo = r.min, hi = r.Max();
    const Object& o = Obj();
    out[0] = o.TransformPoint({lo.x, lo.y, 0});
    out[1] = o.TransformPoint({lo.x, hi.y, 0});
    out[2] = o.TransformPoint({hi.x, hi.y, 0});
    out[3] = o.TransformPoint({hi.x, lo.y, 0});
}

Canvas* UiRect::GetCanvas() const {
    Canvas* found = nullptr;
    for (const Object* p = &Obj(); p; p = p->Parent())
        if (auto* c = p->GetComponent<Canvas>()) found = c;
    return found;
}

void UiRect::OnEnabled() { Layout(); }

} // namespace zv
