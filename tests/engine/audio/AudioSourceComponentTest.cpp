/*
 * Checks when an audio source plays, stops and advances, using a silent device and a world stepped
 * by hand. The fixture installs the device and registers the types before it builds the world;
 * each test then adds a source, gives it a generated clip and reads its state back.
 */
#include "engine/audio/AudioSourceComponent.h"
#include "engine/audio/SilentAudio.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

using namespace zv;

namespace {

ClipRef Tone(double seconds) {
    // One channel at 8000 samples a second, so 2.0 gives 16000 samples.
    return AudioClip::FromSamples("tone", std::vector<float>(size_t(seconds * 8000), 0.1f), 1, 8000);
}

struct AudioWorld : ::testing::Test {
    std::unique_ptr<World> world;
    AudioSubsystem audio;
    void SetUp() override {
        AudioDevice::ShutDown();
        AudioDevice::Install(std::make_unique<SilentAudio>());
        RegisterAudioTypes();
        world = std::make_unique<World>();
        world->AddSubsystem(&audio);
    }
    void TearDown() override {
        // The world goes first, while the subsystem it points to and the device still exist.
        world.reset();
        AudioDevice::ShutDown();
    }
};

TEST_F(AudioWorld, ASourceOnAnInactiveObjectCannotPlayAndDeactivationStopsIt) {
    Object* o = world->CreateObject("speaker");
    auto* s = o->AddComponent<AudioSourceComponent>();
    s->SetClip(Tone(2.0));
    o->SetActive(false);
    s->Play();
    EXPECT_FALSE(s->IsPlaying());
    o->SetActive(true);
    s->Play();
    EXPECT_TRUE(s->IsPlaying());
    s->PlayOneShot(Tone(1.0), 0.5f);
    o->SetActive(false);
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(s->Source().PlayingOneShots(), 0) << "one-shots stop with their object";
}

TEST_F(AudioWorld, SoundRunsOnUnscaledTimeAndPausesWithTheApp) {
    auto* s = world->CreateObject("speaker")->AddComponent<AudioSourceComponent>();
    s->SetClip(Tone(1.0));
    s->Play();
    Time::SetTimeScale(0);
    world->RunFor(0.5);
    EXPECT_NEAR(s->Time(), 0.5, 0.02) << "audio goes on at time scale 0";
    world->SetAppPaused(true);
    world->RunFor(0.3);
    EXPECT_NEAR(s->Time(), 0.5, 0.02);
    world->SetAppPaused(false);
    // 0.5 s played before the pause plus 0.6 s passes the clip's 1 s.
    world->RunFor(0.6);
    EXPECT_FALSE(s->IsPlaying()) << "the one-second clip has ended";
}

} // namespace
