/*
 * Checks the device without sound output, used directly, and the choice of the device for the
 * whole process. The silent device keeps a history of what would have been heard, which lets a
 * test compare sounds, volumes and times without audio hardware. Voice ids are tested for staying
 * invalid once their voice is stopped, and installation for accepting only the first device.
 */
#include "engine/audio/AudioSource.h"

#include "AudioTestKit.h"

namespace zv::test {
namespace {

TEST(SilentAudio, HistoryRecordsWhatWouldBeHeard) {
    SilentAudio device;
    AudioSource music(device), sfx(device);
    auto theme = ToneOf("theme", 3.0), level = ToneOf("level", 2.0), click = ToneOf("click", 0.1);
    // Moves the device's clock to 1.0 with nothing playing, so the recorded start time cannot be
    // confused with the position inside a clip.
    device.Update(1.0);

    music.SetClip(theme);
    music.SetVolume(0.5f);
    music.SetLoop(true);
    music.SetTime(1.25);
    music.Play();
    device.Update(0.5);
    sfx.SetVolume(0.8f);
    sfx.SetMute(true);
    sfx.PlayOneShot(click, 0.5f);
    // The theme started at 1.25 and ran 0.5 s, so the new clip takes over at 1.75, which fits
    // within its 2 s. The swap makes an entry of its own, marked as swapped.
    music.SetClip(level); // swapped under the playing voice at its position
    sfx.PlayOneShot(AudioClip::Silent("missing")); // nothing to hear, nothing recorded

    using P = SilentAudio::Played;
    // Fields in order: clip, volume, time on the device's clock, offset into the clip, loop,
    // one-shot, muted, swapped. The muted click keeps its volume of 0.8 x 0.5 = 0.4 beside the
    // flag.
    const P expected[] = {
        {"theme", 0.5f, 1.0, 1.25, true, false, false, false},
        {"click", 0.4f, 1.5, 0.0, false, true, true, false},
        {"level", 0.5f, 1.5, 1.75, true, false, false, true},
    };
    const auto& history = device.History();
    // Must hold before the loop, which indexes both lists with the same i.
    ASSERT_EQ(history.size(), std::size(expected));
    for (std::size_t i = 0; i < history.size(); ++i) {
        SCOPED_TRACE(i);
        const P& h = history[i];
        const P& e = expected[i];
        EXPECT_EQ(h.clip, e.clip);
        EXPECT_FLOAT_EQ(h.volume, e.volume);
        EXPECT_DOUBLE_EQ(h.time, e.time);
        EXPECT_DOUBLE_EQ(h.offset, e.offset);
        EXPECT_EQ(h.loop, e.loop);
        EXPECT_EQ(h.oneShot, e.oneShot);
        EXPECT_EQ(h.muted, e.muted);
        EXPECT_EQ(h.swapped, e.swapped);
    }
    device.ClearHistory();
    EXPECT_TRUE(device.History().empty());
}

TEST(SilentAudio, StaleVoiceIdsFindNothing) {
    SilentAudio device;
    AudioVoice v;
    v.clip = ToneOf("a", 0.1);
    AudioVoiceId first = device.Start(v);
    device.Stop(first);
    // An id therefore has to carry more than the slot, or the old one would now find, and stop,
    // the new voice.
    AudioVoiceId second = device.Start(v); // reuses the slot
    EXPECT_NE(first, second);
    EXPECT_EQ(device.Find(first), nullptr);
    device.Stop(first); // must not stop the new voice
    EXPECT_NE(device.Find(second), nullptr);
    EXPECT_EQ(device.Find(kNoVoice), nullptr);
}

// The choice holds for the whole process, so this test needs to start with no device installed,
// and it shuts down at the end.
TEST(AudioDevice, IsChosenOnce) {
    LogWatch log;
    auto chosen = std::make_unique<SilentAudio>();
    // Install takes ownership, so the plain pointer is kept to recognise the device afterwards.
    AudioDevice* expected = chosen.get();
    ASSERT_TRUE(AudioDevice::Install(std::move(chosen)));
    EXPECT_FALSE(AudioDevice::Install(std::make_unique<SilentAudio>()));
    EXPECT_EQ(log.Count(LogLevel::Warning, "already chosen"), 1);
    EXPECT_EQ(&AudioDevice::Active(), expected);
    {
        AudioSource source; // on the active device
        source.PlayOneShot(ToneOf("x", 1.0));
        EXPECT_EQ(expected->VoiceCount(), 1u);
    }
    AudioDevice::ShutDown();
    EXPECT_STREQ(AudioDevice::Active().BackendName(), "silent"); // a stand-in, with a warning
    EXPECT_EQ(log.Count(LogLevel::Warning, "before a device was chosen"), 1);
    AudioDevice::ShutDown();
}

} // namespace
} // namespace zv::test
