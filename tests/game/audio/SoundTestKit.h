#pragma once
// A world with the silent audio device, an in-memory player record and the real SoundManager
// prefab, for the sound tests. Frames run on the virtual clock (1/60 s each).
#include "../GameTestSetup.h"
#include "engine/audio/AudioSourceComponent.h"
#include "engine/audio/SilentAudio.h"
#include "engine/core/Assets.h"
#include "engine/core/World.h"
#include "engine/store/Prefs.h"
#include "game/audio/AudioTypes.h"
#include "game/audio/SoundManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace zvtest {

inline constexpr double kFrame = 1.0 / 60.0;

inline void UseSourceAssets() { zv::Assets::SetRoot(std::string(ZAVUZ_SOURCE_DIR) + "/assets"); }

struct SoundWorld : ::testing::Test {
    zv::SilentAudio* device = nullptr;
    zv::AudioSubsystem audio;
    std::unique_ptr<zv::World> world;
    SoundManager* manager = nullptr;

    void SetUp() override {
        device = zvtest::PrepareGameTest();
        RegisterAudioGameTypes();
        world = std::make_unique<zv::World>();
        world->AddSubsystem(&audio);
        manager = AddManager();
        ASSERT_NE(manager, nullptr);
    }

    void TearDown() override {
        world.reset();
        zv::AudioDevice::ShutDown();
        zv::Prefs::Set(nullptr);
    }

    // Another copy of the prefab in the scene.
    SoundManager* AddManager() {
        const zv::Object* prefab = zv::Assets::LoadTemplate("prefabs/SoundManager");
        zv::Object* copy = prefab ? zv::Assets::Instantiate(prefab) : nullptr;
        return copy ? copy->GetComponent<SoundManager>() : nullptr;
    }

    static void SetSwitch(const char* key, int value) { zv::Prefs::Get().SetInt(key, value); }

    zv::AudioSourceComponent& Music() { return *manager->musicPlayer; }
    zv::AudioSourceComponent& Loop() { return *manager->LoopPlayer; }
    std::string MusicClip() { return Music().clip ? Music().clip->Name() : "(none)"; }

    // Every start of the named clip the device saw.
    std::vector<zv::SilentAudio::Played> Starts(const std::string& clip) const {
        std::vector<zv::SilentAudio::Played> out;
        for (auto& p : device->History())
            if (p.clip == clip && !p.swapped) out.push_back(p);
        return out;
    }
};

} // namespace zvtest
