#pragma once
// A headless world with the render system, the scene's render types and a camera, for the
// render component tests. The screen is small (200 x 400) and the camera shows 100 pixels per
// world unit, so a 100-pixel test sprite at 100 ppu covers 100 x 100 screen pixels.
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/scene/Camera.h"
#include "engine/render/scene/LineRenderer.h"
#include "engine/render/scene/ParticleSystem.h"
#include "engine/render/scene/RenderSystem.h"
#include "engine/render/scene/RenderTypes.h"
#include "engine/render/scene/SpriteRenderer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zv::test {

inline const Color kSky = Color::FromBytes(20, 40, 60);
inline const Pixel kSkyPixel{20, 40, 60, 255};

inline Pixel ToPixel(Color c) {
    SDL_Color s = ToSdlColor(c);
    return {s.r, s.g, s.b, s.a};
}

class SceneTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 200, kHeight = 400;

    SceneTest() {
        RegisterRenderTypes();
        RegisterAnimTypes();
        Assets::SetRoot(std::string(ZAVUZ_SOURCE_DIR) + "/tests/engine/render/scene/data");
        device = RenderDevice::CreateHeadless(kWidth, kHeight);
        world = std::make_unique<World>(std::make_unique<VirtualFrameClock>());
        render = std::make_unique<RenderSystem>(*world, *device);
        camera = AddCamera("Camera", {0, 0, -10}, 2);
        camera->isMain = true;
    }
    ~SceneTest() override {
        render.reset();
        world.reset();
        device.reset();
    }

    Camera* AddCamera(const std::string& name, Vec3 position, float size) {
        Object* o = world->CreateObject(name);
        o->SetPosition(position);
        auto* c = o->AddComponent<Camera>();
        c->size = size;
        c->backgroundColor = kSky;
        return c;
    }

    SpriteRenderer* AddSprite(const std::string& name, Vec3 position, Color color,
                              const std::string& file = "white.svg", Object* parent = nullptr) {
        Object* o = world->CreateObject(name, parent);
        o->SetPosition(position);
        auto* s = o->AddComponent<SpriteRenderer>();
        s->sprite = Sprite(file);
        s->color = color;
        return s;
    }

    // World point to the pixel it lands on for the test camera.
    Pixel At(Vec2 world) {
        Vec3 p = camera->WorldToScreenPoint({world.x, world.y, 0});
        return device->ReadPixel(int(std::floor(p.x)), int(std::floor(p.y)));
    }

    std::unique_ptr<RenderDevice> device;
    std::unique_ptr<World> world;
    std::unique_ptr<RenderSystem> render;
    Camera* camera = nullptr;
};

// Collects warnings and errors while it lives.
class LogWatch {
public:
    LogWatch() : id_(Log::AddHook([this](LogLevel l, std::string_view m) {
        if (l != LogLevel::Info) lines.emplace_back(m);
    })) {}
    ~LogWatch() { Log::RemoveHook(id_); }
    bool Saw(const std::string& part) const {
        for (auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> lines;

private:
    int id_;
};

} // namespace zv::test
