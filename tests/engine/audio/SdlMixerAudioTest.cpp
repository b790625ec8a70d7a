#include "engine/audio/AudioSource.h"

#include "AudioTestKit.h"

#include <cstring>

namespace zv::test {
namespace {

// These look at the mixer channels themselves, on SDL's dummy driver.
class SdlMixerAudioTest : public ::testing::Test {
protected:
    void Open(SdlMixerAudio::Settings settings = {}) {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        mixer = std::make_unique<SdlMixerAudio>(settings);
        if (!mixer->IsOpen()) GTEST_SKIP() << "SDL could not open its dummy audio driver here";
        int frequency = 0, speakers = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&frequency, &format, &speakers);
        frameBytes = SDL_AUDIO_BITSIZE(format) / 8 * speakers;
        rate = frequency;
    }
    int Channel(const AudioSource& s) const { return mixer->ChannelOf(s.MainVoice()); }

    std::unique_ptr<SdlMixerAudio> mixer;
    int frameBytes = 0;
    int rate = 0;
};

TEST_F(SdlMixerAudioTest, ClipsOfEveryKindPlayOnAChannelThatFollowsTheSource) {
    Open();
    if (IsSkipped()) return;
    auto dir = TestDir();
    std::vector<std::shared_ptr<const AudioClip>> clips = {ToneOf("samples", 2.0, 8000)};
    WriteBytes(dir / "wav.wav", WavBytes(2, 22050, 16, 44100));
    clips.push_back(AudioClip::Load((dir / "wav.wav").string()));
    clips.push_back(AudioClip::Load(std::string(ZAVUZ_SOURCE_DIR) + "/tests/engine/audio/data/tone_57330.ogg"));
    for (const auto& clip : clips) {
        SCOPED_TRACE(clip->Name());
        AudioSource source(*mixer);
        source.SetClip(clip);
        source.Play();
        int ch = Channel(source);
        ASSERT_GE(ch, 0);
        EXPECT_EQ(Mix_Playing(ch), 1);
        // The whole clip, converted to the device's rate.
        EXPECT_NEAR(double(Mix_GetChunk(ch)->alen) / frameBytes, clip->Length() * rate, 2.0);

        source.Pause();
        EXPECT_EQ(Mix_Paused(ch), 1);
        source.UnPause();
        EXPECT_EQ(Mix_Paused(ch), 0);
        source.SetVolume(0.5f);
        EXPECT_EQ(Mix_Volume(ch, -1), MIX_MAX_VOLUME / 2);
        source.SetMute(true);
        EXPECT_EQ(Mix_Volume(ch, -1), 0);
        source.Stop();
        EXPECT_EQ(Mix_Playing(ch), 0);
        EXPECT_EQ(Channel(source), -1);
    }
}

TEST_F(SdlMixerAudioTest, SeekingPlaysFromThereAndALoopStillWrapsToTheStart) {
    Open();
    if (IsSkipped()) return;
    auto clip = ToneOf("music", 2.0, 44100);
    AudioSource from0(*mixer), seek(*mixer), loop(*mixer);
    for (AudioSource* s : {&from0, &seek, &loop}) s->SetClip(clip);
    loop.SetLoop(true);
    from0.Play();
    seek.Play();
    loop.Play();
    seek.SetTime(0.5);
    loop.SetTime(0.5);

    const Mix_Chunk* whole = Mix_GetChunk(Channel(from0));
    const Mix_Chunk* tail = Mix_GetChunk(Channel(seek));
    const Mix_Chunk* rotated = Mix_GetChunk(Channel(loop));
    auto offset = std::size_t(rate / 2 * frameBytes);
    ASSERT_EQ(tail->alen, whole->alen - offset);
    EXPECT_EQ(std::memcmp(tail->abuf, whole->abuf + offset, tail->alen), 0);
    // The loop plays the tail, then the head, and over again.
    ASSERT_EQ(rotated->alen, whole->alen);
    EXPECT_EQ(std::memcmp(rotated->abuf, whole->abuf + offset, whole->alen - offset), 0);
    EXPECT_EQ(std::memcmp(rotated->abuf + (whole->alen - offset), whole->abuf, offset), 0);
}

TEST_F(SdlMixerAudioTest, ChannelsGrowUntilTheCapThenExtraVoicesAreOnlyTimed) {
    Open({.channels = 4, .maxChannels = 16});
    if (IsSkipped()) return;
    auto clip = ToneOf("pop", 2.0);
    AudioSource source(*mixer);
    LogWatch log;
    for (int i = 0; i < 20; ++i) source.PlayOneShot(clip);
    EXPECT_EQ(mixer->AllocatedChannels(), 16);
    EXPECT_EQ(Mix_AllocateChannels(-1), 16);
    EXPECT_EQ(Mix_Playing(-1), 16);
    EXPECT_EQ(source.PlayingOneShots(), 20); // the same state as on the silent device
    EXPECT_EQ(log.Count(LogLevel::Warning, "channels busy"), 1);

    source.Stop(); // frees channels for the next sounds
    source.PlayOneShot(clip);
    EXPECT_EQ(Mix_Playing(-1), 1);
}

TEST_F(SdlMixerAudioTest, AVoiceStartedWhileTheAppIsAwaySoundsOnResume) {
    Open();
    if (IsSkipped()) return;
    auto clip = ToneOf("late", 2.0);
    AudioSource playing(*mixer), late(*mixer);
    playing.SetClip(clip);
    late.SetClip(clip);
    playing.Play();
    int ch = Channel(playing);
    mixer->PauseAll();
    EXPECT_EQ(Mix_Paused(ch), 1);
    late.Play();
    EXPECT_EQ(Channel(late), -1);
    mixer->ResumeAll();
    EXPECT_EQ(Mix_Paused(ch), 0);
    ASSERT_GE(Channel(late), 0);
    EXPECT_EQ(Mix_Playing(Channel(late)), 1);
}

// Music is long: it plays through the mixer's one music stream, decoded as it plays, rather than
// being converted whole and kept (4 MB for 24 s). A second long clip at the same time plays from
// samples; the stream follows the voice and is let go when it stops.
TEST_F(SdlMixerAudioTest, ALongClipStreamsInsteadOfBeingConvertedWhole) {
    Open();
    if (IsSkipped()) return;
    auto music = AudioClip::Load(std::string(ZAVUZ_SOURCE_DIR) + "/tests/engine/audio/data/tone_110250.ogg");
    ASSERT_GE(music->Length(), SdlMixerAudio::kStreamSeconds);
    AudioSource theme(*mixer), other(*mixer), pop(*mixer);
    theme.SetClip(music);
    theme.SetLoop(true);
    theme.Play();
    ASSERT_TRUE(mixer->IsStreaming(theme.MainVoice()));
    EXPECT_EQ(Channel(theme), -1);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_EQ(mixer->CachedPcmBytes(), 0u);

    theme.SetVolume(0.5f);
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 2);
    theme.Pause();
    EXPECT_EQ(Mix_PausedMusic(), 1);
    theme.UnPause();
    EXPECT_EQ(Mix_PausedMusic(), 0);
    mixer->PauseAll();
    EXPECT_EQ(Mix_PausedMusic(), 1);
    mixer->ResumeAll();
    EXPECT_EQ(Mix_PausedMusic(), 0);
    theme.SetTime(4.0); // a seek starts the stream again from there
    EXPECT_TRUE(mixer->IsStreaming(theme.MainVoice()));
    EXPECT_EQ(Mix_PlayingMusic(), 1);

    // The stream is taken: the same clip elsewhere plays from samples; a short one always does.
    other.SetClip(music);
    other.Play();
    EXPECT_FALSE(mixer->IsStreaming(other.MainVoice()));
    ASSERT_GE(Channel(other), 0);
    EXPECT_NEAR(double(Mix_GetChunk(Channel(other))->alen) / frameBytes, music->Length() * rate, 2.0);
    pop.SetClip(ToneOf("pop", 0.5));
    pop.Play();
    EXPECT_GE(Channel(pop), 0);
    EXPECT_GT(mixer->CachedPcmBytes(), 0u);

    theme.Stop();
    EXPECT_FALSE(mixer->IsStreaming(theme.MainVoice()));
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    // Free again for the next long clip.
    other.Stop();
    other.Play();
    EXPECT_TRUE(mixer->IsStreaming(other.MainVoice()));
    other.Stop();
    EXPECT_EQ(Mix_PlayingMusic(), 0);
}

TEST_F(SdlMixerAudioTest, OnlyOneMixerOpensAndTheFactoryFallsBackToSilence) {
    Open();
    if (IsSkipped()) return;
    LogWatch log;
    SdlMixerAudio second;
    EXPECT_FALSE(second.IsOpen());
    EXPECT_TRUE(second.IsSilent());
    EXPECT_EQ(log.Count(LogLevel::Error, "already open"), 1);
    // A closed mixer still keeps the game's view of its sounds.
    AudioSource source(second);
    source.SetClip(ToneOf("x", 0.05));
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    second.Update(0.05);
    EXPECT_FALSE(source.IsPlaying());

    EXPECT_STREQ(AudioDevice::Create(true)->BackendName(), "silent");
    mixer.reset();
    EXPECT_STREQ(AudioDevice::Create(false)->BackendName(), "sdl_mixer");
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    auto fallback = AudioDevice::Create(false);
    EXPECT_STREQ(fallback->BackendName(), "silent");
    EXPECT_EQ(log.Count(LogLevel::Error, "plays silently"), 1);
}

} // namespace
} // namespace zv::test
