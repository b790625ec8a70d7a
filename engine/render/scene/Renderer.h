#pragma once
// The base of everything a camera draws: sprites, lines, particles, skeletons. The render system
// keeps the active, enabled renderers in a list and draws them sorted by sorting layer, order, then
// z (farther first), then hierarchy order; a change of any of these shows in the next frame drawn. Renderers that move on their own
// (particles, skeletons) override OnAnimate, which the world calls once a frame in the animation
// pass, whether or not the frame is drawn.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/scene/SortingLayer.h"

namespace zv {

class Camera;

// What a renderer needs to draw for one camera.
struct RenderContext {
    RenderDevice& device;
    const Camera& camera;
    Affine2 view;              // world (x, y) to the camera's image pixels, y down
    float pixelsPerUnit = 100; // image pixels per world unit, vertically
    int pass = 0;              // which of the renderer's passes is being drawn (see PassCount)
};

// Where a pass of a renderer goes in the sort.
struct SortPlace {
    SortingLayer layer = SortingLayer::Default;
    int order = 0;
};

class Renderer : public Component {
public:
    Renderer() { SetDrawRole(DrawRole::Renderer); }

    SortingLayer sortingLayer = SortingLayer::Default;
    int sortingOrder = 0;

    virtual void Draw(RenderContext& ctx) = 0;
    // Most renderers draw once, at (sortingLayer, sortingOrder). One that draws in several places of
    // the sort (a character whose head goes over something drawn over its body) answers more passes,
    // each with its own place; Draw then draws the part that ctx.pass names.
    virtual int PassCount() const { return 1; }
    virtual SortPlace PassPlace(int pass) const {
        (void)pass;
        return {sortingLayer, sortingOrder};
    }

    void SetSortingOrder(int order) { sortingOrder = order; }

    template <class B>
    static void Reflect(B& t) {
        t.Field("sortingLayer", &Renderer::sortingLayer)
            .Field("sortingOrder", &Renderer::sortingOrder)
            .Method("SetSortingOrder", &Renderer::SetSortingOrder);
    }
};

} // namespace zv
