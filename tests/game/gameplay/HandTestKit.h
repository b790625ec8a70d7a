#pragma once
// A game world with the fixture level (data/Mode0/Level 1.json) in play the way the catalogue puts a
// level in the scene, a main camera and the sound manager on the silent device. Frames are 0.02 s on the virtual clock, so each
// frame runs exactly one physics step. Touches are fed as world points turned into screen points.
#include "../GameTestSetup.h"
#include "engine/audio/AudioSourceComponent.h"
#include "engine/audio/SilentAudio.h"
#include "engine/core/Assets.h"
#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/scene/Camera.h"
#include "engine/store/Prefs.h"
#include "game/GameTypes.h"
#include "game/audio/SoundManager.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LevelMap.h"
#include "game/gameplay/AnimControll.h"
#include "game/gameplay/HandControll.h"
#include "game/gameplay/HandGrap.h"
#include "game/gameplay/HandScript.h"
#include "game/gameplay/SpriteOutline.h"
#include "game/gameplay/WinLoseController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zvtest {

inline constexpr float kStep = 0.02f;
// Layers of the fixture level: solids on 0 (the arm's ray sees them), the hand on 8, the arm on 9.
inline constexpr int kHandLayer = 8, kLineLayer = 9;

inline std::string FixtureFile() { return std::string(ZAVUZ_SOURCE_DIR) + "/tests/game/gameplay/data/Mode0/Level 1.json"; }

// Screen point (logical 1080x1920, y down) of a world point seen by the fixture's main camera.
inline zv::Vec2 Screen(zv::Vec2 w) { return {540 + 100 * w.x, 960 - 100 * w.y}; }

struct HandLevel : ::testing::Test {
    // The level played: the fixture unless a test plays another template file.
    virtual std::string LevelFile() const { return FixtureFile(); }

    zv::SilentAudio* device = nullptr;
    zv::AudioSubsystem audio;
    std::unique_ptr<zv::World> world;
    zv::PhysicsWorld* physics = nullptr;
    zv::Camera* camera = nullptr;
    GameController* gc = nullptr;
    LevelMap* map = nullptr;
    HandControll* hc = nullptr;
    zv::Vec2 finger{};
    int startClicks = 0, endClicks = 0, wins = 0, losses = 0;
    double winAt = -1, loseAt = -1, endClickAt = -1;

    void SetUp() override {
        device = zvtest::PrepareGameTest();
        zv::Input::SetPointerOverUIQuery(nullptr);
        RegisterAllTypes();
        world = std::make_unique<zv::World>(std::make_unique<zv::VirtualFrameClock>(kStep));
        world->AddSubsystem(&audio);
        physics = &zv::EnsurePhysics(*world);

        zv::Object* cam = world->CreateObject("Main Camera");
        cam->SetPosition({0, 0, -10});
        camera = cam->AddComponent<zv::Camera>();
        camera->size = 9.6f;
        camera->isMain = true;

        const zv::Object* sound = zv::Assets::LoadTemplate("prefabs/SoundManager");
        ASSERT_NE(sound, nullptr);
        zv::Assets::Instantiate(sound);

        zv::Object* lm = world->CreateObject("LevelManager");
        auto* manager = lm->AddComponent<LevelManager>();
        zv::Object* gco = world->CreateObject("GameController");
        gc = gco->AddComponent<GameController>();
        gc->levelManager = zv::Ref<LevelManager>(manager);
        gc->currentLevel = 1; // the newest unlocked level: its tutorial shows

        // As the catalogue does: a complete copy whose master content never runs, then Init/SetUp/Show.
        zv::Json json;
        std::string error;
        ASSERT_TRUE(zv::Assets::ReadJson(LevelFile(), json, &error)) << error;
        auto tree = zv::TreeReader::ReadTemplate(json, LevelFile(), &error);
        ASSERT_TRUE(tree) << error;
        tree->Child(0)->SetActive(false);
        zv::Object* level = lm->AdoptChild(std::move(tree));
        map = level->GetComponent<LevelMap>();
        ASSERT_NE(map, nullptr);
        manager->selectedLevelMap = zv::Ref<LevelMap>(map);
        map->Init();
        map->SetUp(1);
        map->Show();

        hc = Find<HandControll>("Arm");
        ASSERT_NE(hc, nullptr);
        hc->startClick.AddListener([this] { ++startClicks; });
        hc->endClick.AddListener([this] {
            ++endClicks;
            endClickAt = world->time.time;
        });
        hc->onWin.AddListener([this] {
            ++wins;
            winAt = world->time.time;
        });
        hc->onLose.AddListener([this] {
            ++losses;
            loseAt = world->time.time;
        });
        // Hold the character's pose still so bone positions read the same in and after a frame.
        Find<AnimControll>("Character")->ani->AnimationState().SetTimeScale(0);
    }

    void TearDown() override {
        world.reset();
        zv::Input::Reset();
        zv::AudioDevice::ShutDown();
        zv::Prefs::Set(nullptr);
    }

    // ---- the live copy's objects ----
    zv::Object* Live(const std::string& name) const {
        zv::Object* dyn = map->dynamicContent.Get();
        return dyn ? dyn->FindPath(name) : nullptr;
    }
    template <class T>
    T* Find(const std::string& name) const {
        zv::Object* o = Live(name);
        return o ? o->GetComponent<T>() : nullptr;
    }
    zv::Object* HandObj() const { return hc->handPos->GetObject(); }
    zv::Vec2 HandAt() const { return HandObj()->Position().xy(); }
    zv::LineRenderer& Line() const { return *hc->line; }
    int Count() const { return Line().PositionCount(); }
    zv::Vec3 LineAt(int i) const { return Line().GetPosition(i); }
    zv::Vec3 LineEnd() const { return LineAt(Count() - 1); }
    int ObjCount(const zv::Object* o) const {
        int n = 0;
        for (auto& r : hc->Obj) n += r.Get() == o;
        return n;
    }
    // A solid box on the arm's layer of solids.
    zv::Object* AddSolid(const std::string& name, zv::Vec2 at, zv::Vec2 size) {
        zv::Object* o = world->CreateObject(name, map->dynamicContent.Get());
        o->SetPosition({at, 0});
        o->AddComponent<zv::BoxCollider2D>()->size = size;
        return o;
    }
    // Moves the fixture's crate out of the way (a straight reach).
    void ClearCrate() { Live("Crate")->SetPosition({20, 20, 0}); }

    // ---- frames and touches ----
    void Frames(int n) { world->RunFrames(n); }
    void Down(zv::Vec2 w, int finger = 0) {
        if (finger == 0) this->finger = w;
        zv::Input::PushPointer(finger, zv::PointerEvent::Down, Screen(w));
        world->Frame();
    }
    void MoveFinger(zv::Vec2 w, int finger = 0) {
        if (finger == 0) this->finger = w;
        zv::Input::PushPointer(finger, zv::PointerEvent::Move, Screen(w));
        world->Frame();
    }
    void Up(int finger = 0) {
        zv::Input::PushPointer(finger, zv::PointerEvent::Up, Screen(this->finger));
        world->Frame();
    }
    // Down where the hand is, so the hand follows the finger without an offset.
    void Grab() { Down(HandAt()); }
    // The finger slides to w over `frames` frames, then keeps moving by a pixel each frame (a
    // still finger would not move the hand) until the hand is within 0.01 of it or `hold` runs out.
    void SlideTo(zv::Vec2 w, int frames = 20, int hold = 120) {
        zv::Vec2 from = finger;
        for (int i = 1; i <= frames; ++i) MoveFinger(from + (w - from) * (float(i) / float(frames)));
        for (int i = 0; i < hold && (HandAt() - w).Length() > 0.01f; ++i)
            MoveFinger(w + zv::Vec2{(i % 2) ? 0.005f : -0.005f, 0});
    }
    void Path(std::initializer_list<zv::Vec2> points, int frames = 20, int hold = 120) {
        for (zv::Vec2 p : points) SlideTo(p, frames, hold);
    }
};

} // namespace zvtest
