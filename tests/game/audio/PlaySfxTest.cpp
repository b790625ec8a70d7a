/*
 * Checks a prop's own sound component, which plays through the scene's SoundManager: repeats
 * limited by the clip's length, calls by method name, and a loop. The fixture adds the prop after
 * SetUp has made the manager; the tests then run frames and read the device's recorded starts or
 * the manager's loop source.
 */
#include "game/audio/PlaySfx.h"
#include "tests/game/audio/SoundTestKit.h"

using namespace zv;
using zvtest::kFrame;
using zvtest::SoundWorld;

namespace {

struct PropSound : SoundWorld {
    PlaySfx* prop = nullptr;
    // A prop with its own sound, made the way a level template makes it.
    PlaySfx* AddProp(bool loop) {
        Object* o = world->CreateObject("prop");
        // Created by its registered name, so the audio types must be registered first; the cast is
        // unchecked and relies on that name giving a PlaySfx.
        prop = static_cast<PlaySfx*>(o->AddComponent("PlaySfx"));
        prop->sfx = AudioAssets::Load("audio/homeClick.ogg");
        prop->vol = 0.6f;
        prop->loop = loop;
        return prop;
    }
};

TEST_F(PropSound, PlaySfxWithTimeRepeatsOnlyAfterTheClipEnded) {
    AddProp(false);
    double length = prop->sfx->Length(); // 0.665 s
    world->RunFor(0.1);
    // Presses at these times after the first one; a press plays only once the last play ended.
    struct Press {
        // Counted from the first press, not the last play. With a 0.665 s clip the press at 0.632
        // is too early and the one at 0.698 plays; that play ends at 1.363, so 1.065 is refused
        // and 1.43 plays.
        double after;
        bool plays;
    } presses[] = {{0.0, true}, {0.3, false}, {length - 2 * kFrame, false}, {length + 2 * kFrame, true},
                   {length + 0.4, false}, {2 * length + 0.1, true}};
    double first = world->time.time;
    size_t expected = 0;
    for (auto& p : presses) {
        world->RunFor(first + p.after - world->time.time);
        SCOPED_TRACE(p.after);
        prop->PlaySfxWithTime();
        expected += p.plays;
        EXPECT_EQ(Starts("homeClick").size(), expected);
        if (p.plays) {
            // A press that plays sets timer to the world time at which its clip ends.
            EXPECT_NEAR(prop->timer, world->time.time + length, 1e-3);
        }
    }
    EXPECT_FLOAT_EQ(Starts("homeClick").back().volume, 0.6f);
}

TEST_F(PropSound, ContentDrivesThePropByMethodName) {
    AddProp(false);
    auto& registry = Registry::Get();
    ASSERT_TRUE(registry.Call(prop, "PlaySFX", 0.5f));
    // Stopping two frames short and then running three brackets the 0.5 s delay.
    world->RunFor(0.5 - 2 * kFrame);
    EXPECT_TRUE(Starts("homeClick").empty());
    world->RunFor(3 * kFrame);
    ASSERT_EQ(Starts("homeClick").size(), 1u);
    // 0.6 from the prop plus 0.15 makes 0.75.
    EXPECT_FLOAT_EQ(Starts("homeClick")[0].volume, 0.75f) << "delayed plays are 0.15 louder";

    ASSERT_TRUE(registry.Call(prop, "StopSfx"));
    EXPECT_EQ(manager->sfxPlayer->Source().PlayingOneShots(), 0);
    ASSERT_TRUE(registry.Call(prop, "PlaySfxWithTime"));
    EXPECT_EQ(Starts("homeClick").size(), 2u);
}

TEST_F(PropSound, ALoopingPropStartsTheLoopBeforeItsFirstFrameAndStopLoopResetsIt) {
    AddProp(true);
    EXPECT_FALSE(Loop().IsPlaying());
    // Adding the component starts nothing; the loop begins during this frame, after the fields
    // have been set.
    world->Frame();
    EXPECT_TRUE(Loop().IsPlaying());
    EXPECT_EQ(Loop().clip, prop->sfx);
    EXPECT_FLOAT_EQ(Loop().volume, 0.6f);
    ASSERT_TRUE(Registry::Get().Call(prop, "StopLoop"));
    EXPECT_FALSE(Loop().Obj().ActiveSelf());
    EXPECT_FALSE(Loop().clip);
}

} // namespace
