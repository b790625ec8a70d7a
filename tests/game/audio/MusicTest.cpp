/*
 * Drives the SoundManager's music track on the silent device and checks cross-fades, instant
 * swaps, ducking, pausing and the MusicOn switch. Each test asks the manager for a change, then
 * reads the music source's clip, volume and position, often along with the starts the device
 * recorded. Fades advance as frames run, so their tests step the world and allow about a frame of
 * error; effects that happen within the call are read before another frame runs.
 */
#include "tests/engine/store/LogCapture.h"
#include "tests/game/audio/SoundTestKit.h"

using namespace zv;
using zvtest::kFrame;
using zvtest::SoundWorld;

namespace {

TEST_F(SoundWorld, HomeToLevelFadesTheHomeThemeOutAndTheLevelThemeInOverHalfASecondEach) {
    manager->PlayMusic(SFX::menutheme, 1);
    world->RunFor(1.0);
    // World time drives the sampling below, while the device stamps starts with its own clock, so
    // both are noted just before the call.
    double call = world->time.time, callClock = device->Clock();
    manager->PlayMusic(SFX::theme, 0.5f);
    EXPECT_TRUE(manager->isChanging);

    // Sampled along the way: the home theme falls by 2 a second, the level theme rises by 1;
    // within about a frame's step, since each fade begins on the frame it is asked in.
    struct Point {
        // Seconds after the call. Going out, 1 - 2 * 0.40 = 0.2; coming in, (0.75 - 0.5) * 1 =
        // 0.25. One frame moves the volume by about 0.033 going out and 0.017 coming in, which the
        // two tolerances cover.
        double at;
        const char* clip;
        float volume, within;
    } points[] = {{0.25, "menutheme", 0.5f, 0.05f}, {0.40, "menutheme", 0.2f, 0.05f},
                  {0.60, "theme", 0.1f, 0.03f},     {0.75, "theme", 0.25f, 0.03f},
                  {0.90, "theme", 0.4f, 0.03f}};
    for (auto& p : points) {
        // RunFor takes a duration, so each step is worked out from the current time and frame
        // rounding does not add up from sample to sample.
        world->RunFor(call + p.at - world->time.time);
        SCOPED_TRACE(p.at);
        EXPECT_EQ(MusicClip(), p.clip);
        EXPECT_NEAR(Music().volume, p.volume, p.within);
        EXPECT_TRUE(manager->isChanging);
    }
    auto starts = Starts("theme");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_NEAR(starts[0].time - callClock, 0.5, 2 * kFrame);
    EXPECT_FLOAT_EQ(starts[0].volume, 0.0f) << "the level theme comes in from silence";

    world->RunFor(call + 1.0 + 2 * kFrame - world->time.time);
    EXPECT_FALSE(manager->isChanging);
    // Compared without tolerance: the fade has to finish by landing on its target, not by stopping
    // close to it.
    EXPECT_EQ(Music().volume, 0.5f) << "ends on the asked volume exactly";
    EXPECT_TRUE(Music().IsPlaying());
}

TEST_F(SoundWorld, ASecondCrossFadeLogsAndWaitsForTheFirst) {
    manager->PlayMusic(SFX::menutheme, 1);
    world->RunFor(0.1);
    // Capturing starts after the home theme does, so the list holds only what the two changes log.
    test::LogCapture log;
    manager->ChangeMusic(SFX::theme, 0.5f);
    manager->ChangeMusic(SFX::show, 1);
    std::vector<std::string> fades;
    for (auto& [level, text] : log.lines)
        if (text.rfind("ISISIS:", 0) == 0) fades.push_back(text);
    EXPECT_EQ(fades, (std::vector<std::string>{"ISISIS:False", "ISISIS:True"}));

    // 1.2 s is past the first fade's one second but still inside the second one's fade-out, so its
    // clip has not started.
    world->RunFor(1.2);
    EXPECT_EQ(MusicClip(), "theme") << "the second fade has only begun to take the first one out";
    EXPECT_TRUE(manager->isChanging);
    EXPECT_TRUE(Starts("show").empty());
    // At 2.2 s both one-second fades are over.
    world->RunFor(1.0);
    EXPECT_EQ(MusicClip(), "show");
    EXPECT_FALSE(manager->isChanging);
    EXPECT_EQ(Music().volume, 1.0f);
}

TEST_F(SoundWorld, PlayMusicOnThePlayingThemeOnlySetsItsVolume) {
    manager->PlayMusic(SFX::theme, 0.5f);
    world->RunFor(2.0);
    // StopMusic lowers a playing track to 0.1 and leaves it running.
    manager->StopMusic();
    EXPECT_FLOAT_EQ(Music().volume, 0.1f);
    EXPECT_TRUE(Music().IsPlaying()) << "ducked, not stopped";
    // No frame runs between this reading and the check, so the position must match exactly; a
    // restart would put it back at 0 and add a second start.
    double at = Music().Time();

    manager->PlayMusic(SFX::theme, 0.5f);
    EXPECT_FLOAT_EQ(Music().volume, 0.5f);
    EXPECT_FALSE(manager->isChanging);
    EXPECT_DOUBLE_EQ(Music().Time(), at) << "not restarted";
    EXPECT_EQ(Starts("theme").size(), 1u);
}

TEST_F(SoundWorld, WithMusicOffTheThemeLoadsPausedAndTheSwitchResumesIt) {
    SetSwitch("MusicOn", 0);
    // The clip is loaded even with music off, which gives ContinueMusic something to resume later.
    manager->PlayMusic(SFX::menutheme, 1);
    EXPECT_EQ(MusicClip(), "menutheme");
    EXPECT_FALSE(manager->IsMusicPlaying());
    EXPECT_TRUE(Music().Source().IsPaused());

    manager->ChangeMusic(SFX::theme, 0.5f, true);
    EXPECT_EQ(MusicClip(), "menutheme") << "changes are skipped while music is off";
    world->RunFor(0.5);
    // Half a second of frames has not moved the position, so the track really is held at its
    // start.
    EXPECT_DOUBLE_EQ(Music().Time(), 0.0);

    // The settings switch: write the key, then continue.
    SetSwitch("MusicOn", 1);
    manager->ContinueMusic();
    EXPECT_TRUE(manager->IsMusicPlaying());
    EXPECT_FLOAT_EQ(Music().volume, 1.0f) << "resuming keeps the volume";
    world->RunFor(0.5);
    EXPECT_NEAR(Music().Time(), 0.5, kFrame);
    // Resuming a paused track is not recorded as another start.
    EXPECT_EQ(Starts("menutheme").size(), 1u);
}

TEST_F(SoundWorld, PauseContinueAndChangeVolumn) {
    manager->PlayMusic(SFX::menutheme, 1);
    world->RunFor(1.0);
    manager->PauseMusic();
    EXPECT_FALSE(manager->IsMusicPlaying());
    double at = Music().Time();
    world->RunFor(0.5);
    manager->ContinueMusic();
    EXPECT_TRUE(manager->IsMusicPlaying());
    EXPECT_DOUBLE_EQ(Music().Time(), at);
    // This second call finds the track already playing, so it changes the volume from 1 to 0.5 and
    // not the position.
    manager->ContinueMusic();
    EXPECT_FLOAT_EQ(Music().volume, 0.5f) << "continuing a playing track sets 0.5";

    // ChangeVolumn returns the volume it replaces, so a caller can put it back later: 0.5 here,
    // then 0.1.
    EXPECT_FLOAT_EQ(manager->ChangeVolumn(0.1f), 0.5f);
    EXPECT_FLOAT_EQ(Music().volume, 0.1f);
    EXPECT_FLOAT_EQ(manager->ChangeVolumn(0.5f), 0.1f);

    manager->PauseMusic();
    manager->StopMusic();
    EXPECT_FLOAT_EQ(Music().volume, 0.5f) << "a paused track is not ducked";
}

TEST_F(SoundWorld, ChangeMusicWithoutFadeSwapsAtOnce) {
    struct Case {
        // Whether the new clip takes over the old one's position or begins at 0.
        bool useTime;
        double expectedTime;
    } cases[] = {{true, 3.0}, {false, 0.0}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.useTime);
        // Going back to the home theme without a fade gives both cases the same starting point.
        manager->ChangeMusic(SFX::menutheme, 1, true);
        Music().SetTime(3.0);
        manager->ChangeMusic(SFX::theme, 0.7f, true, c.useTime);
        EXPECT_FALSE(manager->isChanging);
        EXPECT_EQ(MusicClip(), "theme");
        EXPECT_TRUE(Music().IsPlaying());
        EXPECT_FLOAT_EQ(Music().volume, 0.7f);
        EXPECT_NEAR(Music().Time(), c.expectedTime, 1e-9);
    }
}

TEST_F(SoundWorld, AMissingClipCannotStartOrChangeTheMusic) {
    // An empty bank makes every clip lookup come back with nothing.
    manager->soundPrefab = std::make_shared<SoundPrefab>();
    test::LogCapture log;
    manager->PlayMusic(SFX::theme, 0.5f);
    EXPECT_FALSE(manager->IsMusicPlaying());
    EXPECT_EQ(log.Count(LogLevel::Warning, {"no clip named theme"}), 1);

    manager->soundPrefab = SoundPrefab::Load("audio/SoundBank");
    manager->PlayMusic(SFX::menutheme, 1);
    // Swapped in only once the home theme plays, so the failed change has a running track that it
    // must leave alone.
    manager->soundPrefab = std::make_shared<SoundPrefab>();
    manager->ChangeMusic(SFX::theme, 0.5f);
    // The flag must stay down after a failed change, since a cross-fade asked for while it is up
    // waits.
    EXPECT_FALSE(manager->isChanging);
    EXPECT_EQ(MusicClip(), "menutheme");
    EXPECT_TRUE(manager->IsMusicPlaying());
}

} // namespace
