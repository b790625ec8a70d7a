#pragma once
// Draws the world once a frame: every enabled camera by depth (those with an off-screen image
// first), each with the renderers of the layers it culls, sorted by sorting layer, order, z
// (farther first) and hierarchy order; then the UI overlay; then a capture if one was asked for.
// It keeps no lists of renderers: each frame it draws it walks the loaded scenes, so a renderer
// shows exactly while it is active and enabled. Particles and skeletons move on in the world's
// animation pass (World::RunAnimateCalls), run from Animate.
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

    void Animate() override;
    void Render() override;
    // Drawing follows what others change; only a capture asked for needs a frame of its own.
    double NextWake(double now, double) const override { return capturePath_.empty() ? Component::kNoWake : now; }

private:
    struct Item {
        Renderer* renderer;
        int layer;
        int order;
        float z;
        int index; // hierarchy order
        int pass;  // which of the renderer's passes
    };

    World& world_;
    RenderDevice& device_;
    std::function<void(RenderDevice&)> overlay_;
    bool drawEveryFrame_ = false;
    std::string capturePath_;
    bool lastCaptureOk_ = false;
    // Per-frame scratch, kept for its capacity.
    std::vector<Camera*> cameras_;
    std::vector<Item> items_;

    void Collect(bool withCameras);
    void Visit(Object* o, bool withCameras);
    void DrawCamera(Camera& camera, bool firstOnScreen);
};

} // namespace zv
