#pragma once
// Rect layout of a UI element inside its parent's rectangle, in canvas pixels (y up):
//   anchorMin/anchorMax  normalised corners of the parent's rect the element hangs from
//   sizeDelta            the size beyond the anchors' span (the whole size when they meet)
//   pivot                normalised point of the element that its transform sits on
//   anchoredPosition     the pivot's offset from the anchor point (the anchors' span point at pivot)
// The transform is the element's position: the layout writes the local position from
// anchoredPosition, and a move made by code, a tween or an animator is taken back into
// anchoredPosition at the next layout. So both always agree after a layout, and a parent that
// changes size keeps its children's anchoredPosition.
// A parent without a UiRect (or Canvas) counts as an empty rect at its origin.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/ui/CanvasRect.h"

namespace zv {

class Canvas;

class UiRect : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100, 100};
    Vec2 anchoredPosition{0, 0};

    // The element's rect in its own frame (see CanvasRect).
    CanvasRect GetRect() const;
    Vec2 Size() const { return GetRect().size; }
    // The rect this element lays out in: its parent's, in the parent's frame.
    CanvasRect ParentRect() const;
    // The element's rect for a given parent rect (walks that skip the parent chain).
    CanvasRect RectIn(const CanvasRect& parentRect) const;

    void SetAnchoredPosition(Vec2 p);
    Vec2 AnchoredPosition() const; // current, also right after a transform move
    void SetSizeDelta(Vec2 s);
    // Sets sizeDelta so the rect has this size with the current anchors.
    void SetSize(Vec2 size);
    void SetAnchors(Vec2 min, Vec2 max);
    void SetPivot(Vec2 p);

    // Brings the transform and anchoredPosition into agreement for parentRect. Returns the rect.
    CanvasRect Layout(const CanvasRect& parentRect);
    CanvasRect Layout() { return Layout(ParentRect()); }

    // World positions of the corners: bottom-left, top-left, top-right, bottom-right.
    void WorldCorners(Vec3 out[4]) const;
    // The nearest canvas above (or on) this element; null outside any canvas.
    Canvas* GetCanvas() const;

    // The rect of any object in its own frame: its UiRect's, its Canvas's, or empty at its origin.
    static CanvasRect RectOf(const Object* o);
    // The same when the parent's rect is known already (walks down a tree).
    static CanvasRect RectOf(const Object* o, const CanvasRect& parentRect);

    void OnEnabled() override;

    template <class B>
    static void Reflect(B& t) {
        t.Field("anchorMin", &UiRect::anchorMin)
            .Field("anchorMax", &UiRect::anchorMax)
            .Field("pivot", &UiRect::pivot)
            .Field("sizeDelta", &UiRect::sizeDelta)
            .Field("anchoredPosition", &UiRect::anchoredPosition);
    }

private:
    Vec2 lastWritten_{};
    bool laidOut_ = false;

    Vec2 AnchorPoint(const CanvasRect& parentRect) const;
    Vec2 SizeIn(const CanvasRect& parentRect) const;
};

} // namespace zv
