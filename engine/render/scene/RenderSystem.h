#pragma once
// Draws the world once a frame: every enabled camera by depth (those with an off-screen image
// first), each with the renderers of the layers it culls, sorted by sorting layer, order, z
// (farther first) and hierarchy order; then the UI overlay; then a capture if one was asked for.
// It keeps the active, enabled renderers and cameras in lists, found by a walk of the loaded
// scenes only when the hierarchy changed (objects or components added, removed, moved, activated
// or deactivated) or a renderer or camera was enabled or disabled, so a renderer shows exactly
// while it is active and enabled. The drawing order is kept sorted: each frame drawn checks every
// entry's sorting layer, order and passes, and the z of those whose object moved, and sorts again
// only when one of them changed. Particles and skeletons move on in the world's animation pass
// (World::RunAnimateCalls), run from Animate.
#include "engine/core/World.h"
#include "engine/render/RenderDevice.h"

#include <functional>
#include <string>
#include <vector>

namespace zv {

class Camera;
class Renderer;

class RenderSystem : public Subsystem {
public:
    // Adds itself to the world's subsystems and removes itself when it goes.
    RenderSystem(World& world, RenderDevice& device);
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    RenderDevice& Device() { return device_; }
    // Drawn after the world, in screen pixels (the UI canvas).
    void SetOverlay(std::function<void(RenderDevice&)> overlay) { overlay_ = std::move(overlay); }
    // Windows draw every frame; headless runs draw only for a capture.
    void SetDrawEveryFrame(bool every) { drawEveryFrame_ = every; }
    bool DrawsEveryFrame() const { return drawEveryFrame_; }
    // The next Render() draws (headless too) and saves the frame as a PNG.
    void RequestCapture(const std::string& path) { capturePath_ = path; }
    bool LastCaptureOk() const { return lastCaptureOk_; }
    // Draws one frame now, whatever the settings say.
    void DrawFrame();
    // How many times the lists were found by a walk of the scenes, and sorted.
    uint64_t Walks() const { return walks_; }
    uint64_t Sorts() const { return sorts_; }

    void Animate() override;
    void Render() override;

private:
    struct Item {
        Renderer* renderer;
        int layer;
        int order;
        float z;
        int index; // hierarchy order
        int pass;  // which of the renderer's passes
        uint64_t zVersion; // the object's transform version z was read at
    };
    struct Found {
        Renderer* renderer;
        int passes; // as the items were made
    };

    World& world_;
    RenderDevice& device_;
    std::function<void(RenderDevice&)> overlay_;
    bool drawEveryFrame_ = false;
    std::string capturePath_;
    bool lastCaptureOk_ = false;
    // What the last walk found, in hierarchy order, and what it was walked at.
    std::vector<Found> renderers_;
    std::vector<Camera*> sceneCameras_;
    std::vector<Scene*> walkedScenes_;
    uint64_t walkedHierarchy_ = 0, walkedDrawn_ = 0;
    uint64_t walks_ = 0, sorts_ = 0;
    // The renderers' passes in drawing order; this frame's cameras by depth.
    std::vector<Item> items_;
    std::vector<Camera*> cameras_;

    void Refresh();
    void Walk(Object* o);
    void MakeItems();
    bool UpdateKeys(); // true when a sort key changed
    void SortItems();
    void DrawCamera(Camera& camera, bool firstOnScreen);
};

} // namespace zv
