#include "engine/render/scene/RenderSystem.h"

#include "engine/core/Scene.h"
#include "engine/render/scene/Camera.h"
#include "engine/render/scene/Renderer.h"

#include <algorithm>

namespace zv {

RenderSystem::RenderSystem(World& world, RenderDevice& device) : world_(world), device_(device) {
    Camera::SetScreenSize(device_.LogicalSize());
    world_.AddSubsystem(this);
}

RenderSystem::~RenderSystem() { world_.RemoveSubsystem(this); }

void RenderSystem::Visit(Object* o, bool withCameras) {
    if (!o->ActiveInHierarchy()) return; // an inactive object hides its whole subtree
    for (auto& c : o->Components()) {
        if (!c->Enabled() || c->IsDestroyRequested()) continue;
        if (auto* r = dynamic_cast<Renderer*>(c.get())) {
            int passes = std::max(1, r->PassCount());
            for (int pass = 0; pass < passes; ++pass) {
                SortPlace at = pass == 0 ? SortPlace{r->sortingLayer, r->sortingOrder} : r->PassPlace(pass);
                items_.push_back({r, int(at.layer), at.order, o->Position().z, int(items_.size()), pass});
            }
        } else if (withCameras) {
            if (auto* cam = dynamic_cast<Camera*>(c.get())) cameras_.push_back(cam);
        }
    }
    for (int i = 0; i < o->ChildCount(); ++i) Visit(o->Child(i), withCameras);
}

void RenderSystem::Collect(bool withCameras) {
    items_.clear();
    cameras_.clear();
    for (Scene* s : world_.Scenes().Loaded())
        if (s)
            for (auto& root : s->Roots()) Visit(root.get(), withCameras);
}

// Particles and skeletons move on in the world's animation pass (a list it keeps in hierarchy
// order), not in a walk of the scenes.
void RenderSystem::Animate() { world_.RunAnimateCalls(); }

void RenderSystem::Render() {
    bool capture = !capturePath_.empty();
    if (!drawEveryFrame_ && !capture) return;
    DrawFrame();
    if (capture) {
        lastCaptureOk_ = device_.SavePng(capturePath_);
        capturePath_.clear();
    }
}

void RenderSystem::DrawFrame() {
    Camera::SetScreenSize(device_.LogicalSize());
    Collect(true);
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        if (a.z != b.z) return a.z > b.z; // farther from the camera first
        return a.index < b.index;
    });
    std::stable_sort(cameras_.begin(), cameras_.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });

    Camera* firstScreen = nullptr;
    for (Camera* c : cameras_)
        if (!c->RendersToTarget()) {
            firstScreen = c;
            break;
        }
    device_.BeginFrame(firstScreen && firstScreen->clear ? firstScreen->backgroundColor : Color::Black());
    for (Camera* c : cameras_)
        if (c->RendersToTarget()) DrawCamera(*c, false);
    device_.SetTarget(nullptr);
    for (Camera* c : cameras_)
        if (!c->RendersToTarget()) DrawCamera(*c, c == firstScreen);
    if (overlay_) {
        try {
            overlay_(device_);
        } catch (const std::exception& e) {
            Log::Error(std::string("render: the overlay failed: ") + e.what());
        }
    }
    device_.EndFrame();
}

void RenderSystem::DrawCamera(Camera& camera, bool firstOnScreen) {
    if (!camera.CanDraw()) return;
    if (camera.RendersToTarget()) {
        Vec2 want = camera.targetSize.x >= 1 && camera.targetSize.y >= 1 ? camera.PixelSize() : Vec2{};
        const TexturePtr& have = camera.TargetTexture();
        bool stale = !have || !have->Handle() ||
                     (want.x > 0 && (have->PixelWidth() != int(want.x) || have->PixelHeight() != int(want.y)));
        if (stale && want.x > 0) camera.SetTargetTexture(device_.CreateTarget(int(want.x), int(want.y)));
        if (!camera.TargetTexture() || !device_.SetTarget(camera.TargetTexture())) return;
        // A see-through background is drawn over an emptied image, as over a new one (the same
        // image each frame, so an unchanged close-up is an unchanged frame).
        if (camera.clear && camera.backgroundColor.a < 1 && want.x > 0) device_.ClearTarget();
        if (camera.clear && camera.backgroundColor.a > 0) {
            Vec2 px = camera.PixelSize();
            device_.DrawRect({0, 0, px.x, px.y}, camera.backgroundColor);
        }
    } else if (camera.clear && !firstOnScreen) {
        Vec2 px = camera.PixelSize();
        device_.DrawRect({0, 0, px.x, px.y}, camera.backgroundColor);
    }

    RenderContext ctx{device_, camera, camera.WorldToPixels(), camera.PixelsPerUnit()};
    for (const Item& it : items_) {
        Renderer* r = it.renderer;
        if (!camera.Culls(r->Obj().layer)) continue;
        ctx.pass = it.pass;
        world_.Guard(r, "Draw", [&] { r->Draw(ctx); });
    }
    if (camera.RendersToTarget()) device_.SetTarget(nullptr);
}

} // namespace zv
