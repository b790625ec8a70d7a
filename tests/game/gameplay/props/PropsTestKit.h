#pragma once
// A bare game world for the prop components: every type registered, a fresh World on the virtual
// clock with 0.02 s frames (one physics step each), 2D physics, the silent audio device with the
// sound manager, and a main camera at z = -10 showing 9.6 units above and below the origin.
#include "../../GameTestSetup.h"
#include "engine/audio/AudioSourceComponent.h"
#include "engine/audio/SilentAudio.h"
#include "engine/core/Assets.h"
#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/scene/Camera.h"
#include "engine/store/Prefs.h"
#include "game/GameTypes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace zvprops {

inline constexpr float kStep = 0.02f;

// Screen point (logical 1080x1920, y down) of a world point seen by the kit's camera.
inline zv::Vec2 Screen(zv::Vec2 w) { return {540 + 100 * w.x, 960 - 100 * w.y}; }

struct PropsWorld : ::testing::Test {
    zv::SilentAudio* device = nullptr;
    zv::AudioSubsystem audio;
    std::unique_ptr<zv::World> world;
    zv::Camera* camera = nullptr;

    void SetUp() override {
        device = zvtest::PrepareGameTest();
        RegisterAllTypes();
        world = std::make_unique<zv::World>(std::make_unique<zv::VirtualFrameClock>(kStep));
        world->AddSubsystem(&audio);
        zv::EnsurePhysics(*world);
        zv::Object* cam = world->CreateObject("Main Camera");
        cam->SetPosition({0, 0, -10});
        camera = cam->AddComponent<zv::Camera>();
        camera->size = 9.6f;
        camera->isMain = true;
    }

    void TearDown() override {
        world.reset();
        zv::Input::Reset();
        zv::AudioDevice::ShutDown();
        zv::Prefs::Set(nullptr);
    }

    zv::Object* Make(const std::string& name, zv::Vec3 at = {}, zv::Object* parent = nullptr) {
        zv::Object* o = world->CreateObject(name, parent);
        o->SetPosition(at);
        return o;
    }
    void Frames(int n) { world->RunFrames(n); }
    int64_t Frame() const { return world->time.frameCount; }
};

} // namespace zvprops
