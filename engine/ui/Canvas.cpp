/*
 * Converts between screen pixels, canvas pixels and world units, and keeps the list of enabled
 * canvases. The screen size and camera view are shared by all canvases. UpdatePlacement writes
 * them into the root's transform, so after either changes the world conversions are right only
 * once it has run again.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Object.h"

#include <algorithm>
#include <cmath>

namespace zv {

namespace {
Vec2 g_screen{1080, 1920};
Vec2 g_cameraCenter{0, 0};
float g_cameraSize = 5;
// Enabled canvases in the order they were enabled.
std::vector<Canvas*>& Listed() {
    static std::vector<Canvas*> v;
    return v;
}
} // namespace

// Zero or negative sizes are ignored, since ScaleFactor takes logarithms of both sides.
void Canvas::SetScreenSize(Vec2 pixels) {
    if (pixels.x > 0 && pixels.y > 0) g_screen = pixels;
}
Vec2 Canvas::ScreenSize() { return g_screen; }

void Canvas::SetCameraView(Vec2 center, float orthographicSize) {
    g_cameraCenter = center;
    if (orthographicSize > 0) g_cameraSize = orthographicSize;
}

float Canvas::ScaleFactor() const {
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
    // Blend in log space, so a screen twice as wide and half as tall at 0.5 gives 1.
    float lw = std::log2(g_screen.x / referenceResolution.x);
    float lh = std::log2(g_screen.y / referenceResolution.y);
    return std::exp2(Lerp(lw, lh, Clamp01(matchWidthOrHeight)));
}

Vec2 Canvas::Size() const { return g_screen / ScaleFactor(); }

CanvasRect Canvas::Rect() const {
    Vec2 s = Size();
    return {s * -0.5f, s};
}

void Canvas::UpdatePlacement() {
    if (!IsRoot()) return;
    Object& o = Obj();
    float s = ScaleFactor();
    Vec3 pos;
    if (renderMode == CanvasRenderMode::ScreenSpaceCamera) {
        // Adds world units per screen pixel: half-height 5 on a 1920-pixel screen gives 10 / 1920.
        s *= 2 * g_cameraSize / g_screen.y;
        pos = {g_cameraCenter.x, g_cameraCenter.y, o.Position().z};
    } else {
        pos = {g_screen.x * 0.5f, g_screen.y * 0.5f, o.Position().z};
    }
    // Only write what changed: transform writes mark the whole tree dirty.
    if (!(o.Position() == pos)) o.SetPosition(pos);
    Vec3 scale{s, s, 1};
    if (!(o.LocalScale() == scale)) o.SetLocalScale(scale);
    if (o.LocalRotation() != 0) o.SetLocalRotation(0);
}

// At scale 1 on a 1080x1920 screen, the top-left pixel (0, 0) becomes (-540, 960).
Vec2 Canvas::ScreenToCanvas(Vec2 screen) const {
    float s = ScaleFactor();
    return {(screen.x - g_screen.x * 0.5f) / s, (g_screen.y * 0.5f - screen.y) / s};
}

Vec2 Canvas::CanvasToScreen(Vec2 canvas) const {
    float s = ScaleFactor();
    return {g_screen.x * 0.5f + canvas.x * s, g_screen.y * 0.5f - canvas.y * s};
}

Vec3 Canvas::ScreenToWorld(Vec2 screen) const { return Obj().TransformPoint(Vec3{ScreenToCanvas(screen), 0}); }

Vec2 Canvas::WorldToScreen(Vec3 world) const { return CanvasToScreen(Obj().InverseTransformPoint(world).xy()); }

bool Canvas::IsRoot() const {
    for (Object* p = Obj().Parent(); p; p = p->Parent())
        if (p->GetComponent<Canvas>()) return false;
    return true;
}

// Nested canvases are listed too, so they are filtered out here.
std::vector<Canvas*> Canvas::DrawOrder() {
    std::vector<Canvas*> out;
    for (Canvas* c : Listed())
        if (c->IsActiveAndEnabled() && c->IsRoot()) out.push_back(c);
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });
    return out;
}

void Canvas::OnEnabled() {
    // Removing first prevents a double entry and moves a re-enabled canvas to the end.
    Unlist();
    Listed().push_back(this);
    UpdatePlacement();
}

void Canvas::OnDisabled() { Unlist(); }
Canvas::~Canvas() { Unlist(); }
void Canvas::Unlist() { std::erase(Listed(), this); }

} // namespace zv
