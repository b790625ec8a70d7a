/*
 * Checks the SoundManager's effects and its loop: one-shots go through sfxPlayer, and the loop has
 * a source of its own whose object is hidden while no loop is set. Tests call the manager, run
 * frames so that delays can pass, and judge by the device's history and the state of the sources.
 * The SoundOn key decides whether a call is heard, so tests set it before calling.
 */
#include "tests/game/audio/SoundTestKit.h"

#include <optional>

using namespace zv;
using zvtest::kFrame;
using zvtest::SoundWorld;

namespace {

TEST_F(SoundWorld, StartUpTakesTheThreeSourcesFromTheChildrenAndHidesTheLoop) {
    Object& o = manager->Obj();
    EXPECT_EQ(SoundManager::Instance(), manager);
    // The sources are taken by child position: 0 for effects, 1 for music, 2 for the loop.
    // Reordering the prefab's children would swap their roles.
    EXPECT_EQ(manager->sfxPlayer.Get(), o.Child(0)->GetComponent<AudioSourceComponent>());
    EXPECT_EQ(manager->musicPlayer.Get(), o.Child(1)->GetComponent<AudioSourceComponent>());
    EXPECT_EQ(manager->LoopPlayer.Get(), o.Child(2)->GetComponent<AudioSourceComponent>());
    EXPECT_FALSE(o.Child(2)->ActiveSelf());
    EXPECT_TRUE(o.Child(0)->ActiveSelf());

    SoundManager* second = AddManager();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(SoundManager::Instance(), manager) << "the first manager stays the one";
    // The extra manager never takes its sources, so the play calls below must cope with empty
    // references.
    EXPECT_FALSE(second->sfxPlayer);
    second->PlaySFX(SFX::clickSFX, 1, 0);
    second->PlayMusic(SFX::theme, 0.5f);
    second->playLoopSFX(manager->soundPrefab->GetClip(SFX::spin), 1);
    EXPECT_TRUE(device->History().empty()) << "an idle manager plays nothing";
}

TEST_F(SoundWorld, EffectsAndTheLoopPlayOnlyWhileSoundOnIsOne) {
    struct Case {
        std::optional<int> soundOn; // none: the key was never written
        // An unwritten key counts as on, but a written one must be exactly 1: the value 2 silences
        // sound just as 0 does.
        bool plays;
    } cases[] = {{std::nullopt, true}, {1, true}, {0, false}, {2, false}};
    ClipRef spin = manager->soundPrefab->GetClip(SFX::spin);
    for (auto& c : cases) {
        SCOPED_TRACE(c.soundOn ? std::to_string(*c.soundOn) : "unset");
        // Clears the key left by the case before, so that "unset" really means unset.
        Prefs::Get().DeleteAll();
        if (c.soundOn) SetSwitch("SoundOn", *c.soundOn);
        device->ClearHistory();
        manager->PlaySFX(SFX::clickSFX, 1, 0);
        manager->PlaySFX(SFX::popUpOpen, 0.5f, 0.2f);
        manager->PlaySFX(manager->soundPrefab->GetWinClip(), 0.75f, 0);
        manager->playLoopSFX(spin, 0.4f);
        // Long enough for the effect delayed by 0.2 s to be heard.
        world->RunFor(0.3);
        // Four starts: the click, the delayed pop-up, the win clip and the loop.
        EXPECT_EQ(device->History().size(), c.plays ? 4u : 0u);
        EXPECT_TRUE(Loop().Obj().ActiveSelf()) << "the loop's object and clip are set either way";
        EXPECT_EQ(Loop().clip, spin);
        EXPECT_EQ(Loop().IsPlaying(), c.plays);
        // Hides the loop and drops its clip, so the next case has to set both again.
        manager->ResetLoop();
    }
}

TEST_F(SoundWorld, ADelayedEffectSoundsLaterAndLouder) {
    struct Case {
        SFX name;
        // A delayed effect gains 0.15: 0.75 becomes 0.9 and 0.6 becomes 0.75, while 1.0 would
        // reach 1.15 and stays at 1. Without a delay the volume is unchanged.
        float vol, delay, heard;
    } cases[] = {
        {SFX::clickSFX, 1.0f, 0.0f, 1.0f},
        {SFX::popUpOpen, 0.5f, 0.0f, 0.5f},
        {SFX::firework, 0.75f, 1.0f, 0.9f},
        {SFX::clap, 0.6f, 1.0f, 0.75f},
        {SFX::show, 1.0f, 0.5f, 1.0f}, // capped at full volume
    };
    for (auto& c : cases) {
        SCOPED_TRACE(EnumName(c.name));
        device->ClearHistory();
        double start = device->Clock();
        manager->PlaySFX(c.name, c.vol, c.delay);
        if (c.delay > 0) {
            world->RunFor(c.delay - 2 * kFrame);
            EXPECT_TRUE(device->History().empty()) << "nothing before the delay";
        }
        // The wait above ended two frames early, so four more reach two frames past the delay.
        world->RunFor(4 * kFrame);
        auto starts = Starts(EnumName(c.name));
        ASSERT_EQ(starts.size(), 1u);
        EXPECT_TRUE(starts[0].oneShot);
        EXPECT_FLOAT_EQ(starts[0].volume, c.heard);
        // A delay can only end on a frame, so the start may be off by about one.
        EXPECT_NEAR(starts[0].time - start, c.delay, 1.5 * kFrame);
        world->RunFor(2.5); // let it end
    }
}

TEST_F(SoundWorld, EffectsOverlapAndStopSfxCutsThemAll) {
    manager->PlaySFX(SFX::firework, 1, 0);
    manager->PlaySFX(SFX::clap, 1, 0);
    world->RunFor(0.2);
    // Both one-shots share a single source without cutting each other off, which is why one stop
    // ends them together.
    EXPECT_EQ(manager->sfxPlayer->Source().PlayingOneShots(), 2);
    manager->StopSFX();
    EXPECT_EQ(manager->sfxPlayer->Source().PlayingOneShots(), 0);
}

TEST_F(SoundWorld, TheLoopPausesContinuesAndResets) {
    ClipRef spin = manager->soundPrefab->GetClip(SFX::spin);
    manager->playLoopSFX(spin, 0.4f);
    EXPECT_TRUE(Loop().IsPlaying());
    EXPECT_TRUE(Loop().loop);
    EXPECT_FLOAT_EQ(Loop().volume, 0.4f);

    // Moves the loop off its start, so that resuming can be told from restarting.
    world->RunFor(0.03);
    manager->PauseLoop();
    double at = Loop().Time();
    EXPECT_FALSE(Loop().IsPlaying());
    EXPECT_FLOAT_EQ(manager->loopVol, 0.4f);
    world->RunFor(0.5);
    manager->ContinueLoop();
    EXPECT_TRUE(Loop().IsPlaying());
    EXPECT_DOUBLE_EQ(Loop().Time(), at) << "resumed where it paused";

    // Set on the source directly, past the manager, so loopVol still holds 0.4 for ContinueLoop to
    // restore.
    Loop().SetVolume(0.1f);
    manager->ContinueLoop();
    EXPECT_FLOAT_EQ(Loop().volume, 0.4f) << "a playing loop gets its saved volume back";

    manager->ResetLoop();
    EXPECT_FALSE(Loop().Obj().ActiveSelf());
    EXPECT_FALSE(Loop().clip);
    manager->ContinueLoop();
    EXPECT_FALSE(Loop().IsPlaying()) << "nothing to continue after a reset";

    // Set while sound was off: it starts from the top once sound is back.
    SetSwitch("SoundOn", 0);
    // With sound off the clip is set but not started, so there is no paused position to return to,
    // and ContinueLoop stays silent until the switch is back on.
    manager->playLoopSFX(spin, 0.4f);
    manager->ContinueLoop();
    EXPECT_FALSE(Loop().IsPlaying());
    SetSwitch("SoundOn", 1);
    // Drops the loop's earlier start from the history, so the single start counted below is the
    // one ContinueLoop makes.
    device->ClearHistory();
    manager->ContinueLoop();
    EXPECT_TRUE(Loop().IsPlaying());
    ASSERT_EQ(Starts("spin").size(), 1u);
    EXPECT_DOUBLE_EQ(Starts("spin")[0].offset, 0.0);
}

} // namespace
