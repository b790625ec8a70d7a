// A headless frame of a scene shaped like the game's: 2,000 sprites in nested groups (none drawn
// headless), a few particle systems moving, and a canvas of 300 laid-out elements. What it costs
// is the frame's own bookkeeping: finding what moves on (particles) and laying out the canvas.
// The drawn variant draws every frame through a camera, as the window does, on a small canvas,
// with sprites that have no picture and no particles: what it adds is the render system finding
// and ordering the 2,000 renderers, not the rasterising.
#include "engine/core/World.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/scene/Camera.h"
#include "engine/render/scene/ParticleSystem.h"
#include "engine/render/scene/RenderSystem.h"
#include "engine/render/scene/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTypes.h"

#include <benchmark/benchmark.h>

using namespace zv;

namespace {

struct Scene {
    std::unique_ptr<RenderDevice> device;
    UiSystem ui;
    std::unique_ptr<World> world;
    std::unique_ptr<RenderSystem> render;
    std::vector<ParticleSystem*> particles;

    explicit Scene(int particleSystems, bool drawn = false)
        : device(drawn ? RenderDevice::CreateHeadless(54, 96) : RenderDevice::CreateHeadless(1080, 1920)) {
        RegisterUiTypes();
        world = std::make_unique<World>();
        render = std::make_unique<RenderSystem>(*world, *device);
        if (drawn) {
            world->CreateObject("Camera")->AddComponent<Camera>();
            render->SetDrawEveryFrame(true);
        }
        world->AddSubsystem(&ui);
        // 20 groups of 10 props of 10 parts: 2,000 sprites, 2,220 objects.
        for (int g = 0; g < 20; ++g) {
            Object* group = world->CreateObject("Group" + std::to_string(g));
            for (int p = 0; p < 10; ++p) {
                Object* prop = group->AddChild("Prop" + std::to_string(p));
                for (int k = 0; k < 10; ++k) prop->AddChild("Part")->AddComponent<SpriteRenderer>();
            }
        }
        for (int i = 0; i < particleSystems; ++i) {
            auto* ps = world->CreateObject("Sparks" + std::to_string(i))->AddComponent<ParticleSystem>();
            ps->looping = true;
            ps->rate = 30;
            ps->seed = i + 1;
            ps->Play();
            particles.push_back(ps);
        }
        Object* canvas = world->CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        for (int p = 0; p < 10; ++p) {
            Object* panel = canvas->AddChild("Panel");
            auto* pr = panel->AddComponent<UiRect>();
            pr->anchorMin = {0, 0.1f * p};
            pr->anchorMax = {1, 0.1f * (p + 1)};
            panel->AddComponent<Image>();
            for (int b = 0; b < 29; ++b) {
                Object* item = panel->AddChild("Item");
                item->AddComponent<UiRect>()->anchoredPosition = {-450.0f + 30 * b, 0};
                item->AddComponent<Image>();
            }
        }
        world->RunFrames(2);
    }
    ~Scene() {
        world->RemoveSubsystem(&ui);
        render.reset();
        world.reset();
    }
};

void BM_SceneFrame_2000Sprites_4Particles_300UiRects(benchmark::State& state) {
    Scene scene(4);
    for (auto _ : state) scene.world->Frame();
    state.counters["particlesAlive"] = double(scene.particles[0]->ParticleCount());
}
BENCHMARK(BM_SceneFrame_2000Sprites_4Particles_300UiRects)->Unit(benchmark::kMicrosecond);

void BM_SceneFrameDrawn_2000Sprites_300UiRects(benchmark::State& state) {
    Scene scene(0, true);
    for (auto _ : state) scene.world->Frame();
}
BENCHMARK(BM_SceneFrameDrawn_2000Sprites_300UiRects)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
