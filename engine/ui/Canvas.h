#pragma once
// The root of a UI tree. It drives its own transform so that its children, laid out in canvas
// pixels, have world positions:
//   ScreenSpaceOverlay  1 world unit = 1 screen pixel, y up, (0, 0) at the screen's bottom-left.
//   ScreenSpaceCamera   the canvas fills the view of the main camera (SetCameraView), so UI world
//                       positions are play-world positions and world-space moves read the same.
// Canvas pixels map to screen pixels by ScaleFactor(), from the reference resolution and the
// width/height match, as phones of other shapes need. A canvas should be a root object (or sit
// under unmoved, unscaled parents); a Canvas below another one is just a container of it.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/ui/CanvasRect.h"

#include <vector>

namespace zv {

enum class CanvasRenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

template <>
struct EnumNames<CanvasRenderMode> {
    static std::vector<const char*> Names() { return {"ScreenSpaceOverlay", "ScreenSpaceCamera"}; }
};

class Canvas : public Component {
public:
    Vec2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0; // 0: scale with width, 1: with height, between: blended
    int sortOrder = 0;            // higher draws on top and is hit first
    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;

    // The logical screen (1080x1920 unless the platform says otherwise).
    static void SetScreenSize(Vec2 pixels);
    static Vec2 ScreenSize();
    // The main camera's view: centre and orthographic half-height in world units.
    static void SetCameraView(Vec2 center, float orthographicSize);

    float ScaleFactor() const;  // screen pixels per canvas pixel
    Vec2 Size() const;          // in canvas pixels
    CanvasRect Rect() const;    // centred on the canvas object
    // Places the canvas object for the current screen and mode (the UI system does this each frame).
    void UpdatePlacement();

    Vec3 ScreenToWorld(Vec2 screen) const;
    Vec2 WorldToScreen(Vec3 world) const;
    // Screen pixels (y down) to the canvas object's local canvas pixels (y up) and back.
    Vec2 ScreenToCanvas(Vec2 screen) const;
    Vec2 CanvasToScreen(Vec2 canvas) const;

    // True when no Canvas sits above this one.
    bool IsRoot() const;
    // Root canvases that are active and enabled, in drawing order (lowest sortOrder first; equal
    // orders in the order they were enabled).
    static std::vector<Canvas*> DrawOrder();

    void OnEnabled() override;
    void OnDisabled() override;
    ~Canvas() override;

    template <class B>
    static void Reflect(B& t) {
        t.Field("referenceResolution", &Canvas::referenceResolution)
            .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
            .Field("sortOrder", &Canvas::sortOrder)
            .Field("renderMode", &Canvas::renderMode);
    }

private:
    void Unlist();
};

} // namespace zv
