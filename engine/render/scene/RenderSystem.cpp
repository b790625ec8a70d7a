/*
 * Finds the renderers and cameras in the loaded scenes, keeps the renderers' passes as a sorted
 * list of items, and draws that list once for each camera that can draw. Refresh does only as much
 * as the changes call for: a new walk, new items, a new sort, or none of these. DrawFrame
 * refreshes first, then draws the cameras with an off-screen image, then those on the screen, then
 * the overlay. The lists hold plain pointers from the last walk, so Refresh must run before they
 * are used.
 */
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

void RenderSystem::Walk(Object* o) {
    if (!o->ActiveInHierarchy()) return; // an inactive object hides its whole subtree
    for (auto& c : o->Components()) {
        Component::DrawRole role = c->GetDrawRole();
        if (role == Component::DrawRole::None || !c->Enabled() || c->IsDestroyRequested()) continue;
        // The role alone decides the cast, so a component may take one of these roles only if it
        // really is of that class. The pass count stays 0 until MakeItems fills it in.
        if (role == Component::DrawRole::Renderer) renderers_.push_back({static_cast<Renderer*>(c.get()), 0});
        else sceneCameras_.push_back(static_cast<Camera*>(c.get()));
    }
    for (int i = 0; i < o->ChildCount(); ++i) Walk(o->Child(i));
}

void RenderSystem::MakeItems() {
    items_.clear();
    for (Found& f : renderers_) {
        Renderer* r = f.renderer;
        f.passes = std::max(1, r->PassCount());
        const Object& o = r->Obj();
        float z = o.Position().z;
        for (int pass = 0; pass < f.passes; ++pass) {
            SortPlace at = pass == 0 ? SortPlace{r->sortingLayer, r->sortingOrder} : r->PassPlace(pass);
            // The index records the order of the walk, which the sort falls back on for ties.
            items_.push_back({r, int(at.layer), at.order, z, int(items_.size()), pass, o.TransformVersion()});
        }
    }
}

bool RenderSystem::UpdateKeys() {
    bool changed = false;
    for (Item& it : items_) {
        Renderer* r = it.renderer;
        SortPlace at = it.pass == 0 ? SortPlace{r->sortingLayer, r->sortingOrder} : r->PassPlace(it.pass);
        if (int(at.layer) != it.layer || at.order != it.order) {
            it.layer = int(at.layer);
            it.order = at.order;
            changed = true;
        }
        const Object& o = r->Obj();
        // The position is read again only when the transform version has moved, and only a
        // different z asks for a sort. An object that slides in x and y alone costs none.
        if (o.TransformVersion() != it.zVersion) {
            it.zVersion = o.TransformVersion();
            float z = o.Position().z;
            if (!(z == it.z)) changed = true;
            it.z = z;
        }
    }
    return changed;
}

void RenderSystem::SortItems() {
    ++sorts_;
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        if (a.z != b.z) return a.z > b.z; // farther from the camera first
        // std::sort does not keep equal items in order by itself; the index does, so items that
        // tie are drawn in hierarchy order, the same way each time.
        return a.index < b.index;
    });
}

void RenderSystem::Refresh() {
    std::vector<Scene*> loaded = world_.Scenes().Loaded();
    // A difference in any of the three means that pointers from the last walk may be out of date,
    // so both lists are built anew.
    if (walkedHierarchy_ != Object::HierarchyVersion() || walkedDrawn_ != Component::DrawnVersion() ||
        walkedScenes_ != loaded) {
        ++walks_;
        walkedHierarchy_ = Object::HierarchyVersion();
        walkedDrawn_ = Component::DrawnVersion();
        walkedScenes_ = std::move(loaded);
        renderers_.clear();
        sceneCameras_.clear();
        for (Scene* s : walkedScenes_)
            if (s)
                for (auto& root : s->Roots()) Walk(root.get());
        MakeItems();
        SortItems();
        return;
    }
    // The same renderers: one that now draws in more or fewer places gets its items made again.
    for (const Found& f : renderers_)
        if (std::max(1, f.renderer->PassCount()) != f.passes) {
            MakeItems();
            SortItems();
            return;
        }
    // The lists still hold here, so it is enough to bring the keys up to date and sort if one of
    // them changed.
    if (UpdateKeys()) SortItems();
}

// Particles and skeletons move on in the world's animation pass (a list it keeps in hierarchy
// order), not in a walk of the scenes.
void RenderSystem::Animate() { world_.RunAnimateCalls(); }

void RenderSystem::Render() {
    bool capture = !capturePath_.empty();
    // With drawing on every frame turned off, a frame is drawn only when a capture is waiting.
    if (!drawEveryFrame_ && !capture) return;
    DrawFrame();
    if (capture) {
        lastCaptureOk_ = device_.SavePng(capturePath_);
        // Cleared even when saving failed, so one request gives one attempt.
        capturePath_.clear();
    }
}

void RenderSystem::DrawFrame() {
    Camera::SetScreenSize(device_.LogicalSize());
    Refresh();
    // Sorting a copy leaves sceneCameras_ in walk order, and the stable sort then keeps that order
    // for cameras of equal depth.
    cameras_ = sceneCameras_;
    std::stable_sort(cameras_.begin(), cameras_.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });

    Camera* firstScreen = nullptr;
    for (Camera* c : cameras_)
        if (!c->RendersToTarget()) {
            firstScreen = c;
            break;
        }
    // The first screen camera's background becomes the colour the frame begins with, which is why
    // DrawCamera draws no background rectangle for that camera.
    device_.BeginFrame(firstScreen && firstScreen->clear ? firstScreen->backgroundColor : Color::Black());
    // The off-screen images come first, so that what the screen cameras draw can show this frame's
    // pictures.
    for (Camera* c : cameras_)
        if (c->RendersToTarget()) DrawCamera(*c, false);
    device_.SetTarget(nullptr);
    for (Camera* c : cameras_)
        if (!c->RendersToTarget()) DrawCamera(*c, c == firstScreen);
    if (overlay_) {
        // An overlay that throws a standard exception is logged, and the frame is still ended
        // below.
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
        // Without a targetSize, want stays zero: an image given from outside is then neither
        // replaced nor emptied here.
        Vec2 want = camera.targetSize.x >= 1 && camera.targetSize.y >= 1 ? camera.PixelSize() : Vec2{};
        const TexturePtr& have = camera.TargetTexture();
        bool stale = !have || !have->Handle() ||
                     (want.x > 0 && (have->PixelWidth() != int(want.x) || have->PixelHeight() != int(want.y)));
        if (stale && want.x > 0) camera.SetTargetTexture(device_.CreateTarget(int(want.x), int(want.y)));
        // With no image, or one the device does not take, the camera is skipped; its picture would
        // otherwise land on the screen.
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
        // One context serves all the items, so the pass must be set before each Draw for a
        // renderer with several passes to know which one is due.
        ctx.pass = it.pass;
        world_.Guard(r, "Draw", [&] { r->Draw(ctx); });
    }
    if (camera.RendersToTarget()) device_.SetTarget(nullptr);
}

} // namespace zv
