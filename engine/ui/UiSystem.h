#pragma once
// The UI's place in the frame. Add one to the world (world.AddSubsystem(&ui)):
//   after the frame calls  canvases placed, rects laid out, then pointer presses and clicks
//   animate                animators, then tweens (each on game or unscaled time)
//   render                 layout again (animators and tweens moved things), then every canvas
//                          is painted through UiPainter::Active(), lowest sort order first
// It also answers Input::IsPointerOverUI with the UI ray cast while it exists.
#include "engine/core/World.h"
#include "engine/ui/UiEventSystem.h"

namespace zv {

class UiPainter;

class UiSystem : public Subsystem {
public:
    UiSystem();
    ~UiSystem() override;

    void AfterFrameCalls() override;
    void Animate() override;
    void Render() override;
    // A running tween or a moving animator needs every frame; layout and events follow changes.
    double NextWake(double now, double fullFrame) const override;

    UiEventSystem& Events() { return events_; }
    // The app paints the canvases inside the renderer's frame (its overlay) instead; layout still
    // runs here every frame so ray casts see this frame's rects.
    void SetPaintInRender(bool paint) { paintInRender_ = paint; }

    // Places every canvas and lays out every active rect below it.
    static void LayoutAll();
    // Draws every active canvas: graphics in hierarchy order, parents under children.
    static void PaintAll(UiPainter& painter);

private:
    UiEventSystem events_;
    bool paintInRender_ = true;
};

} // namespace zv
