/*
 * Checks how a sound source behaves on top of an audio device: playing, pausing, seeking, swapping
 * clips, volume, mute and ownership of its sounds. The fixture builds a device for the backend
 * under test, and a test moves time only by calling Update on it, so nothing depends on the wall
 * clock. Results are read from two sides, the source's own view and the list of voices on the
 * device, which have to agree. Clips are mostly made at 1000 Hz, and their lengths are chosen so
 * that the expected frame counts can be worked out by hand. Two plain tests at the end use the
 * silent device for lifetime and moves.
 */
#include "engine/audio/AudioSource.h"

#include "AudioTestKit.h"

#include <algorithm>

namespace zv::test {
namespace {

// A double cannot hold 1/60 exactly, so positions reached by adding frames are compared with a
// tolerance of 1e-9 and not for equality.
constexpr double kFrame = 1.0 / 60;

// Every case runs on both backends: the silent one must keep the state and timing of the real one.
class AudioSourceTest : public ::testing::TestWithParam<Backend> {
protected:
    // A skip in SetUp also keeps the test body from running, so the bodies can use the device
    // without a null check.
    void SetUp() override {
        device = MakeDevice(GetParam());
        if (!device) GTEST_SKIP() << "SDL could not open its dummy audio driver here";
    }
    // Makes n separate updates and not one of n * dt: voices end or wrap inside an update, and
    // rounding adds up as it does over the frames of a game.
    void Frames(int n, double dt = kFrame) {
        for (int i = 0; i < n; ++i) device->Update(dt);
    }
    // Covers the one-shots of all sources on the device. Sorting keeps the tests free of the order
    // in which the device stores its voices. This is the stored volume, which muting leaves as it
    // is; HeardVolume() is the one that drops to 0.
    std::vector<float> OneShotVolumes() const {
        std::vector<float> v;
        for (const AudioVoice& voice : device->Voices())
            if (voice.oneShot) v.push_back(voice.volume);
        std::sort(v.begin(), v.end());
        return v;
    }
    // In the device's own order, unsorted, so an exact comparison is only meaningful with a single
    // one-shot.
    std::vector<double> OneShotTimes() const {
        std::vector<double> t;
        for (const AudioVoice& voice : device->Voices())
            if (voice.oneShot) t.push_back(voice.time);
        return t;
    }
    // Dereferences the result of Find unchecked, so the source must have a live main voice: call
    // it only after Play and before the clip ends or is stopped.
    const AudioVoice& MainOf(const AudioSource& s) const { return *device->Find(s.MainVoice()); }

    // Belongs to the fixture, so it outlives the sources, which are locals of the test bodies.
    std::unique_ptr<AudioDevice> device;
};

INSTANTIATE_TEST_SUITE_P(Backends, AudioSourceTest, ::testing::Values(Backend::Silent, Backend::SdlMixer),
                         BackendName);

TEST_P(AudioSourceTest, NonLoopingClipEndsExactlyAfterItsLength) {
    struct Case {
        std::int64_t frames;
        int rate;
        double dt;
        int steps; // the frame on which it stops
    };
    const Case cases[] = {
        {500, 1000, kFrame, 30},          // 0.5 s: sums of 1/60 land a hair short of it
        {500, 1000, double(1.0f / 60), 30}, // the same fed as float frame times
        {117, 1000, kFrame, 8},           // 0.117 s: not a whole number of frames
        {7, 420, kFrame, 1},              // exactly one frame
        {44100, 44100, kFrame, 60},       // 1 s at a real rate
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frames << " frames at " << c.rate << " Hz");
        // A new source for each case; the previous one is gone by then, so the voice count below
        // starts from zero.
        AudioSource source(*device);
        source.SetClip(Tone("c", c.frames, c.rate));
        source.Play();
        for (int i = 1; i < c.steps; ++i) {
            device->Update(c.dt);
            ASSERT_TRUE(source.IsPlaying()) << "stopped early, on frame " << i;
            EXPECT_NEAR(source.Time(), i * c.dt, 1e-9);
        }
        // The last step ends the clip. The position goes back to 0 instead of staying at the
        // length, and the voice leaves the device.
        device->Update(c.dt);
        EXPECT_FALSE(source.IsPlaying());
        EXPECT_EQ(source.Time(), 0.0);
        EXPECT_EQ(device->VoiceCount(), 0u);
    }
}

TEST_P(AudioSourceTest, LoopingClipWrapsAndEndsOnceLoopIsTurnedOff) {
    AudioSource source(*device);
    source.SetClip(ToneOf("loop", 0.5));
    source.SetLoop(true);
    source.Play();
    // 45 frames are 0.75 s: one full pass of 0.5 s and 0.25 s into the second.
    Frames(45);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_NEAR(source.Time(), 0.25, 1e-9);
    Frames(15);
    // 60 frames make exactly two passes. The sum of the steps may fall a hair short of that, and
    // the wrap has to absorb it: otherwise the position would read almost 0.5 here and not 0.
    EXPECT_NEAR(source.Time(), 0.0, 1e-9);
    Frames(100);
    EXPECT_TRUE(source.IsPlaying());

    source.SetLoop(false); // plays out the current pass
    // 160 frames in all are 2.667 s, which is 0.167 s into a pass, so 0.333 s or 20 frames are
    // left. Taking off 1e-6 stops ceil from turning 20.0000001 into 21. The source must play
    // through 19 of them and end on the 20th.
    double left = 0.5 - source.Time();
    Frames(int(std::ceil(left / kFrame - 1e-6)) - 1);
    EXPECT_TRUE(source.IsPlaying());
    Frames(1);
    EXPECT_FALSE(source.IsPlaying());
}

// Four voices at first: the main clip and two one-shots of a, and one one-shot of b. Stopping a
// must leave just the one of b, although all of them share the same clip.
TEST_P(AudioSourceTest, StopCutsTheMainClipAndEveryOneShotOfThatSourceOnly) {
    auto clip = ToneOf("sfx", 2.0);
    AudioSource a(*device), b(*device);
    a.SetClip(clip);
    a.Play();
    a.PlayOneShot(clip);
    a.PlayOneShot(clip, 0.5f);
    b.PlayOneShot(clip);
    Frames(3);
    ASSERT_EQ(a.PlayingOneShots(), 2);
    ASSERT_EQ(device->VoiceCount(), 4u);

    a.Stop();
    EXPECT_FALSE(a.IsPlaying());
    EXPECT_EQ(a.PlayingOneShots(), 0);
    EXPECT_EQ(b.PlayingOneShots(), 1);
    EXPECT_EQ(device->VoiceCount(), 1u);

    // One-shots alone are cut too, and a stopped source can play again.
    a.PlayOneShot(clip);
    a.Stop();
    EXPECT_EQ(a.PlayingOneShots(), 0);
    // The earlier run had advanced three frames; Stop dropped that position, so this one starts at
    // 0.
    a.Play();
    EXPECT_TRUE(a.IsPlaying());
    EXPECT_EQ(a.Time(), 0.0);
}

TEST_P(AudioSourceTest, PausedReadsAsNotPlayingAndResumesAtTheSamePosition) {
    auto clip = ToneOf("music", 2.0);
    AudioSource source(*device);
    source.SetClip(clip);
    source.Play();
    source.PlayOneShot(clip);
    Frames(12);
    source.Pause();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(source.IsPaused());
    // 1.5 s pass while paused. With the 0.2 s before, that is still short of the clip's 2 s, so it
    // is the position check that shows time stood still.
    Frames(90);
    EXPECT_NEAR(source.Time(), 0.2, 1e-9);
    EXPECT_EQ(source.PlayingOneShots(), 1); // held, not ended
    // Paused voices stay on the device, flagged, and the flag reaches the one-shots as well as the
    // main clip.
    for (const AudioVoice& v : device->Voices()) EXPECT_TRUE(v.paused);

    source.UnPause();
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_FALSE(source.IsPaused());
    Frames(1);
    EXPECT_NEAR(source.Time(), 0.2 + kFrame, 1e-9);
    // The one-shot went on from where it was paused too: it ends with the main clip.
    Frames(120 - 13 - 1);
    // The clip lasts 120 frames. 12 ran before the pause, 1 after it and 106 more just now, which
    // makes 119: both sounds must still be there, and the next frame ends both.
    EXPECT_EQ(source.PlayingOneShots(), 1);
    Frames(1);
    EXPECT_EQ(source.PlayingOneShots(), 0);
    EXPECT_FALSE(source.IsPlaying());
}

// Three ways of not being paused: never played, played to the end, and stopped while paused.
// UnPause must not act as a Play in any of them.
TEST_P(AudioSourceTest, UnPauseDoesNothingOnASourceThatIsNotPaused) {
    AudioSource never(*device);
    never.SetClip(ToneOf("a", 0.1));
    never.UnPause();
    EXPECT_FALSE(never.IsPlaying());

    AudioSource ended(*device);
    ended.SetClip(ToneOf("b", 0.1));
    ended.Play();
    // 6 frames are the whole 0.1 s.
    Frames(6);
    ASSERT_FALSE(ended.IsPlaying());
    ended.UnPause();
    EXPECT_FALSE(ended.IsPlaying());

    AudioSource stopped(*device);
    stopped.SetClip(ToneOf("c", 1.0));
    stopped.Play();
    stopped.Pause();
    // Stop has to clear the pause along with the voice; a pause left behind would let the UnPause
    // below bring the sound back.
    stopped.Stop();
    stopped.UnPause();
    EXPECT_FALSE(stopped.IsPlaying());
    EXPECT_EQ(device->VoiceCount(), 0u);
}

// The new clip takes over at the old position, cut to its own length: 0.5 s stays 0.5 in a 3 s
// clip and becomes 0.25 in a 0.25 s one. Playing, paused or stopped carries over too, except that
// an empty clip ends playback and sets the position to 0.
TEST_P(AudioSourceTest, SwappingTheClipKeepsThePosition) {
    enum class Before { Playing, Paused, Stopped };
    struct Case {
        const char* name;
        Before before;
        double newLength; // 0: an empty clip
        double time;      // Time() right after the swap
        bool playing, paused;
    };
    // Each starts 0.5 s into a 2 s clip (for Stopped: with SetTime(0.5)).
    const Case cases[] = {
        {"longer while playing", Before::Playing, 3.0, 0.5, true, false},
        {"shorter while playing", Before::Playing, 0.25, 0.25, true, false},
        {"while paused", Before::Paused, 3.0, 0.5, false, true},
        {"while stopped", Before::Stopped, 3.0, 0.5, false, false},
        {"shorter while stopped", Before::Stopped, 0.2, 0.2, false, false},
        {"empty while playing", Before::Playing, 0.0, 0.0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudioSource source(*device);
        source.SetClip(ToneOf("old", 2.0));
        // A stopped source has no running voice to bring to 0.5 s, so the position is set
        // directly. The others get there by playing 30 frames.
        if (c.before == Before::Stopped) {
            source.SetTime(0.5);
        } else {
            source.Play();
            Frames(30);
            if (c.before == Before::Paused) source.Pause();
        }
        auto next = c.newLength > 0 ? ToneOf("new", c.newLength) : AudioClip::Silent("gone");
        source.SetClip(next);
        EXPECT_EQ(source.Clip(), next);
        EXPECT_NEAR(source.Time(), c.time, 1e-9);
        EXPECT_EQ(source.IsPlaying(), c.playing);
        EXPECT_EQ(source.IsPaused(), c.paused);
        if (c.playing) {
            // The voice itself must hold the new clip; the source merely reporting it would not
            // change what is heard.
            EXPECT_EQ(MainOf(source).clip, next);
            Frames(1);
            // A position clamped to the end of a non-looping clip ends on the next frame.
            EXPECT_EQ(source.IsPlaying(), c.time + kFrame < c.newLength);
        }
        if (c.before == Before::Stopped) {
            // In the shorter case this starts right at the end, at 0.2 of 0.2 s. The position
            // still reads 0.2 because a clip ends only in an update.
            source.Play(); // a stopped source starts from the kept position
            EXPECT_NEAR(source.Time(), c.time, 1e-9);
        }
    }
}

// The product is clamped to 0..1: 1.0 x 1.15 gives 1, and 0.6 x -2 gives 0. A one-shot at volume 0
// is still a voice, since the list must hold one entry.
TEST_P(AudioSourceTest, OneShotVolumeIsSourceVolumeTimesScaleAndFollowsVolumeChanges) {
    struct Case {
        float sourceVolume, scale, expected;
    };
    const Case cases[] = {
        {1.0f, 1.0f, 1.0f},
        {0.5f, 0.5f, 0.25f},
        {0.8f, 0.75f, 0.6f},
        {1.0f, 1.15f, 1.0f}, // engine volumes stay in 0..1
        {0.6f, 0.0f, 0.0f},
        {0.6f, -2.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sourceVolume << " x " << c.scale);
        AudioSource source(*device);
        source.SetVolume(c.sourceVolume);
        source.PlayOneShot(ToneOf("hit", 1.0), c.scale);
        EXPECT_EQ(OneShotVolumes(), std::vector<float>{c.expected});
        source.Stop();
    }

    auto clip = ToneOf("theme", 2.0);
    AudioSource source(*device);
    source.SetClip(clip);
    source.SetVolume(0.8f);
    source.Play();
    source.PlayOneShot(clip, 0.5f);
    source.PlayOneShot(clip, 1.0f);
    EXPECT_FLOAT_EQ(MainOf(source).volume, 0.8f);
    // The one-shots were at 0.4 and 0.8. Each keeps its own scale when the source changes, so they
    // become 0.5 x 0.5 = 0.25 and 0.5 x 1 = 0.5.
    source.SetVolume(0.5f);
    EXPECT_FLOAT_EQ(source.Volume(), 0.5f);
    EXPECT_FLOAT_EQ(MainOf(source).volume, 0.5f);
    EXPECT_EQ(OneShotVolumes(), (std::vector<float>{0.25f, 0.5f}));
    source.SetVolume(3.0f);
    EXPECT_FLOAT_EQ(MainOf(source).volume, 1.0f);
}

// Each one-shot lasts 30 frames from its own start, and the second starts 10 frames after the
// first. So the first ends at frame 30, and the second still plays at frame 39 and ends at frame
// 40.
TEST_P(AudioSourceTest, OneShotsOverlapAndEndOnTheirOwn) {
    auto clip = ToneOf("coin", 0.5);
    AudioSource source(*device);
    source.PlayOneShot(clip);
    Frames(10);
    source.PlayOneShot(clip);
    EXPECT_EQ(source.PlayingOneShots(), 2);
    EXPECT_FALSE(source.IsPlaying()); // one-shots are not the main clip
    Frames(20);
    EXPECT_EQ(source.PlayingOneShots(), 1);
    Frames(9);
    EXPECT_EQ(source.PlayingOneShots(), 1);
    Frames(1);
    EXPECT_EQ(source.PlayingOneShots(), 0);
    EXPECT_EQ(device->VoiceCount(), 0u);
}

TEST_P(AudioSourceTest, PlayRestartsAndSetTimeWhileStoppedCuesTheNextPlay) {
    AudioSource source(*device);
    source.SetClip(ToneOf("track", 0.5));
    EXPECT_EQ(source.TimeSamples(), 0); // never started
    source.Play();
    Frames(20);
    // Play on a source that is already playing starts the clip over; it does not leave the running
    // one alone.
    source.Play();
    EXPECT_EQ(source.Time(), 0.0);

    source.Stop();
    // With nothing playing, the position is kept as a cue and no sound starts. At 1000 Hz, 0.3 s
    // is sample 300.
    source.SetTime(0.3);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_NEAR(source.Time(), 0.3, 1e-12);
    EXPECT_EQ(source.TimeSamples(), 300);
    source.Play();
    Frames(1);
    EXPECT_NEAR(source.Time(), 0.3 + kFrame, 1e-9);

    source.SetTime(0.1); // while playing: a seek
    EXPECT_NEAR(source.Time(), 0.1, 1e-12);
    EXPECT_EQ(source.TimeSamples(), 100);
    source.SetTime(7.0); // past the end: clamped, so it ends on the next frame
    EXPECT_NEAR(source.Time(), 0.5, 1e-12);
    Frames(1);
    EXPECT_FALSE(source.IsPlaying());

    source.Play(); // the cue was used once; a fresh Play starts at 0
    EXPECT_EQ(source.Time(), 0.0);
}

// Muting changes what is heard but neither the stored volume nor the clock, and it also covers a
// one-shot started while muted. The clip is 1 s long and 0.5 s passes, so both voices are still
// there to be heard at 0.7 after unmuting.
TEST_P(AudioSourceTest, MuteSilencesWithoutStoppingTime) {
    auto clip = ToneOf("amb", 1.0);
    AudioSource source(*device);
    source.SetClip(clip);
    source.SetVolume(0.7f);
    source.Play();
    source.SetMute(true);
    source.PlayOneShot(clip);
    Frames(30);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_NEAR(source.Time(), 0.5, 1e-9);
    for (const AudioVoice& v : device->Voices()) EXPECT_EQ(v.HeardVolume(), 0.0f);
    source.SetMute(false);
    EXPECT_FLOAT_EQ(MainOf(source).HeardVolume(), 0.7f);
    EXPECT_EQ(OneShotVolumes(), std::vector<float>{0.7f});
}

// The device's pause is kept apart from a source's own. It stops time for all voices, yet a source
// that was playing still says it plays, and resuming must not wake one that was paused by itself.
TEST_P(AudioSourceTest, GlobalPauseFreezesEverythingAndKeepsOwnPauses) {
    auto clip = ToneOf("bg", 2.0);
    AudioSource music(*device), loop(*device);
    music.SetClip(clip);
    loop.SetClip(clip);
    music.Play();
    loop.Play();
    Frames(6);
    loop.Pause();

    device->PauseAll();
    EXPECT_TRUE(device->IsPausedAll());
    EXPECT_TRUE(music.IsPlaying()); // the app is away; the game's view of its music is unchanged
    music.PlayOneShot(clip);        // started while away: waits too
    // 6 frames ran before the pause, so the position must still be 0.1 after 60 more. The new
    // one-shot must not have moved at all, hence the exact 0.0.
    Frames(60);
    EXPECT_NEAR(music.Time(), 0.1, 1e-9);
    EXPECT_EQ(OneShotTimes(), std::vector<double>{0.0});

    device->ResumeAll();
    Frames(6);
    EXPECT_NEAR(music.Time(), 0.2, 1e-9);
    EXPECT_NEAR(device->Find(music.MainVoice())->time, 0.2, 1e-9);
    // Its own pause came first and outlasts the resume, so it stays at 0.1 while the other source
    // goes on to 0.2.
    EXPECT_TRUE(loop.IsPaused());
    EXPECT_NEAR(loop.Time(), 0.1, 1e-9);
    EXPECT_EQ(music.PlayingOneShots(), 1);
}

TEST(AudioSource, OutlivingItsDeviceIsHarmless) {
    auto device = std::make_unique<SilentAudio>();
    AudioSource source(*device);
    source.SetClip(ToneOf("x", 1.0));
    source.Play();
    // From here on the source has to know that its device is gone: calls that start or stop sounds
    // do nothing, while settings such as the volume are still stored in the source.
    device.reset();
    EXPECT_FALSE(source.IsPlaying());
    source.Play();
    source.PlayOneShot(ToneOf("y", 1.0));
    source.SetVolume(0.3f);
    source.Stop();
    EXPECT_EQ(source.PlayingOneShots(), 0);
    EXPECT_FLOAT_EQ(source.Volume(), 0.3f);
}

TEST(AudioSource, MovingHandsOverItsSounds) {
    SilentAudio device;
    auto clip = ToneOf("x", 1.0);
    AudioSource a(device);
    a.SetClip(clip);
    a.Play();
    a.PlayOneShot(clip);
    // The voices keep running through the move and only change owner; the main clip and the
    // one-shot go together.
    AudioSource b(std::move(a));
    EXPECT_TRUE(b.IsPlaying());
    EXPECT_EQ(b.PlayingOneShots(), 1);
    {
        AudioSource c(device);
        c.PlayOneShot(clip);
        // Three voices before this: two of b and one of c. The assignment must stop c's own first,
        // or it would play on with no source to stop it.
        c = std::move(b); // c's own one-shot stops; b's sounds are c's now
        EXPECT_EQ(device.VoiceCount(), 2u);
        EXPECT_TRUE(c.IsPlaying());
    }
    // The moved-from a and b are still alive here, so a count of 0 shows that the voices went with
    // c and were released by its destructor.
    EXPECT_EQ(device.VoiceCount(), 0u); // a source takes its sounds with it
}

} // namespace
} // namespace zv::test
