#pragma once
// The UI ray cast: every raycast-target graphic under a screen point, topmost first. Canvases
// go by draw order (highest sortOrder first), then, inside a canvas, what is drawn later comes
// first: later siblings over earlier ones, children over their parents. Only active, enabled
// graphics on active canvases count, and none below a canvas group that blocks no raycasts.
// Elements collapsed to zero scale are never hit.
#include "engine/core/Math.h"

#include <vector>

namespace zv {

class Object;
class UiGraphic;
class Canvas;

struct UiHit {
    Object* object = nullptr;
    UiGraphic* graphic = nullptr;
    Canvas* canvas = nullptr;
    Vec2 localPoint{}; // in the element's rect frame (canvas pixels, pivot at 0)
};

class UiRaycaster {
public:
    // screen: logical screen pixels, y down.
    static std::vector<UiHit> RaycastAll(Vec2 screen);
    static bool IsPointerOverUI(Vec2 screen);
};

} // namespace zv
