// Scripts played the way the app plays them (the script is fed, then the frame runs): presses go
// through the normal pointer path, the back key and pause/resume reach components, the device
// clock follows the virtual time and jumps, and scripts count unscaled time.
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSourceComponent.h"
#include "engine/os/DeviceClock.h"
#include "engine/os/VirtualDeviceClock.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RegisterPhysicsTypes.h"
#include "engine/render/scene/Camera.h"
#include "engine/script/PressTargets.h"
#include "engine/script/TouchScript.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/store/LogCapture.h"
#include "tests/engine/ui/UiTestKit.h"

using namespace zv;
using namespace zvtest;

namespace {

// A dialog that freezes game time while it shows, as the game's pop-ups do.
class FreezingDialog : public Component {
public:
    // Runs when the object becomes active, so a test can build the dialog hidden and start the
    // freeze later with SetActive(true).
    void OnEnabled() override { Time::SetTimeScale(0); }
    void Close() {
        // Sets a flat 1 and not the scale from before the dialog, so closing one dialog would also
        // unfreeze time for another still open.
        Time::SetTimeScale(1);
        GetObject()->SetActive(false);
    }
};

// Counts the back key, the app's pause and resume calls and its own frames.
class PhoneWatcher : public Component {
public:
    int backs = 0, frames = 0;
    // The arguments in the order they came, true for a pause and false for a resume, so a test can
    // check both the number and the order of calls.
    std::vector<bool> pauses;
    void OnFrame() override {
        ++frames;
        if (Input::BackKeyDown()) ++backs;
    }
    void OnAppPause(bool paused) override { pauses.push_back(paused); }
};

// A prop that answers taps on its collider.
class Tappable : public Component {
public:
    // Counted apart, so that a press whose release never arrives shows up.
    int pressed = 0, released = 0;
    void OnPointerPressed() override { ++pressed; }
    void OnPointerReleased() override { ++released; }
};

// Shared base of the tests below: Load parses a script, PlayUntil feeds it to the world frame by
// frame, and log keeps the messages that tell what became of a press.
struct ScriptedPlay : UiTest {
    TouchScript script;
    test::LogCapture log;

    // Input is static state that outlives a test, so it is cleared both before and after each one.
    ScriptedPlay() { Input::Reset(); }
    ~ScriptedPlay() override {
        Input::Reset();
        // Takes away the clock a test may have installed, so the next test does not read its dates
        // from this one.
        DeviceClock::Set(nullptr);
    }

    void Load(const std::string& text) {
        std::string err;
        // A failed ASSERT in a helper leaves only the helper: the test itself goes on with a
        // script that did not parse.
        ASSERT_TRUE(script.Parse(text, &err)) << err;
    }
    // The app's loop: feed what is due, then run the frame; until `seconds` of unscaled time.
    void PlayUntil(double seconds) {
        // The argument is a point in time, not a duration: PlayUntil(0.8) and then PlayUntil(1.5)
        // runs 0.7 seconds more. Unscaled time is needed, since at time scale 0 game time would
        // never reach the end and the loop would not stop. The small margin absorbs rounding in
        // the summed frame times, which could otherwise add a frame.
        while (Time::UnscaledSinceStart() + 1e-9 < seconds) {
            script.FeedAt(Time::UnscaledSinceStart());
            world->Frame();
        }
    }
    Button* MakeButton(Object* parent, const std::string& name, Vec2 size, Vec2 pos, int* clicks) {
        Object* o = MakeImage(parent, name, size, pos);
        auto* b = o->AddComponent<Button>();
        // The listener keeps the pointer, so the caller's counter must live as long as the button
        // can be clicked.
        b->onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }
};

TEST_F(ScriptedPlay, ADialogAtTimeScaleZeroIsClosedByAScriptedPress) {
    Object* canvas = MakeCanvas("Canvas");
    Object* dialog = MakeImage(canvas, "Dialog", {800, 600});
    // Hidden before the freezing component is added, so that game time does not stop until the
    // dialog is shown below.
    dialog->SetActive(false);
    auto* freeze = dialog->AddComponent<FreezingDialog>();
    int closes = 0;
    // The button gets two listeners: the one from MakeButton counts the click and this one closes
    // the dialog.
    MakeButton(dialog, "Close", {300, 120}, {0, -200}, &closes)->onClick.AddListener([freeze] { freeze->Close(); });
    world->Frame();
    dialog->SetActive(true);
    ASSERT_EQ(Time::TimeScale(), 0);

    Load("2.0 press Canvas/Dialog/Close\n");
    PlayUntil(3.0);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(dialog->ActiveSelf());
    EXPECT_EQ(Time::TimeScale(), 1);
    // Game time stood still until the press (at 2 s of unscaled time) and ran after it.
    EXPECT_NEAR(Time::SinceStart(), 1.0, 0.05);
    // Canvas offsets count upwards from the centre, screen points downwards from the top: on the
    // 1080x1920 screen the centre is 540 960, and 200 below it is 1160.
    EXPECT_EQ(log.Count(LogLevel::Info, {"press Canvas/Dialog/Close at 540 1160"}), 1);
}

TEST_F(ScriptedPlay, APressOnACoveredButtonDoesNothing) {
    Object* canvas = MakeCanvas("Canvas");
    int clicks = 0;
    MakeButton(canvas, "Play", {300, 120}, {0, 0}, &clicks);
    Object* top = MakeCanvas("Top", 1);
    Object* cover = MakeImage(top, "Cover", {1080, 1920});
    world->Frame();

    Load("0.5 press Canvas/Play\n"
         "1.0 press Canvas/Play\n");
    PlayUntil(0.8);
    EXPECT_EQ(clicks, 0) << "the cover takes the tap, as it would a finger's";
    cover->SetActive(false);
    PlayUntil(1.5);
    EXPECT_EQ(clicks, 1);
    // The covered press was used up when it was due and is not kept for later, so one click and a
    // finished script go together.
    EXPECT_TRUE(script.Finished());
}

TEST_F(ScriptedPlay, APressOnAMissingOrInactivePathWarnsAndTheScriptGoesOn) {
    Object* canvas = MakeCanvas("Canvas");
    int clicks = 0, hidden = 0;
    MakeButton(canvas, "Play", {300, 120}, {0, 0}, &clicks);
    // This button exists but is inactive, which has to give a different reason in the log than a
    // path that leads nowhere.
    MakeButton(canvas, "Hidden", {300, 120}, {0, 300}, &hidden)->GetObject()->SetActive(false);
    world->Frame();

    // All three are due at the same moment, so the last one clicks only if the two skipped ones
    // neither stop the script nor hold it back.
    Load("0.5 press Canvas/Nothing/Here\n"
         "0.5 press Canvas/Hidden\n"
         "0.5 press Canvas/Play\n");
    PlayUntil(1.0);
    EXPECT_EQ(log.Count(LogLevel::Warning, {"script line 1", "press Canvas/Nothing/Here skipped", "no such object"}), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, {"script line 2", "press Canvas/Hidden skipped", "not active"}), 1);
    EXPECT_EQ(hidden, 0);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScriptedPlay, TwoPressesAtOneTimeAreTwoTaps) {
    Object* canvas = MakeCanvas("Canvas");
    int a = 0, b = 0;
    MakeButton(canvas, "A", {200, 120}, {-300, 0}, &a);
    MakeButton(canvas, "B", {200, 120}, {300, 0}, &b);
    world->Frame();
    // A is pressed twice at one time with B between. The counts come out as 2 and 1 only if each
    // press gets a full tap of its own.
    Load("0.5 press Canvas/A\n0.5 press Canvas/B\n0.5 press Canvas/A\n");
    PlayUntil(1.0);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 1);
}

TEST_F(ScriptedPlay, TheBackKeyReachesComponentsForOneFrame) {
    auto* watcher = world->CreateObject("Phone")->AddComponent<PhoneWatcher>();
    Load("0.5 back\n1.0 back\n");
    PlayUntil(2.0);
    // OnFrame counts every frame that sees the key down, so a key held for a second frame would
    // push this above 2.
    EXPECT_EQ(watcher->backs, 2);
}

TEST_F(ScriptedPlay, PauseAndResumeReachComponentsAndTheWorldRestsBetween) {
    AudioDevice::Install(AudioDevice::Create(true));
    AudioSubsystem audio;
    // The world is given the address of a local object, so the subsystem is removed at the end of
    // the test, before that object goes out of scope.
    world->AddSubsystem(&audio);
    Object* phone = world->CreateObject("Phone");
    auto* watcher = phone->AddComponent<PhoneWatcher>();
    auto* music = phone->AddComponent<AudioSourceComponent>();
    music->SetClip(AudioClip::FromSamples("hum", std::vector<float>(1000 * 60, 0.1f), 1, 1000));
    // Looping keeps the clip from running out, so that IsPlaying after the resume does not depend
    // on its length.
    music->SetLoop(true);
    music->Play();

    Load("1 pause\n61 resume\n");
    PlayUntil(1.5);
    EXPECT_EQ(watcher->pauses, std::vector<bool>{true});
    EXPECT_TRUE(world->AppPaused());
    EXPECT_TRUE(AudioDevice::Active().IsPausedAll()) << "audio pauses with the app";
    // Taken half a second into the pause and compared exactly at 60 seconds: not one frame may
    // reach the component in between, though unscaled time runs on.
    int frames = watcher->frames;
    double gameTime = Time::SinceStart();
    PlayUntil(60);
    EXPECT_EQ(watcher->frames, frames) << "nothing of the game runs in the background";
    EXPECT_EQ(Time::SinceStart(), gameTime);
    PlayUntil(62);
    EXPECT_EQ(watcher->pauses, (std::vector<bool>{true, false}));
    EXPECT_FALSE(AudioDevice::Active().IsPausedAll());
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_GT(watcher->frames, frames + 50);
    // 62 seconds of unscaled time less the 60 between pause and resume leave 2 of game time.
    EXPECT_NEAR(Time::SinceStart(), 2.0, 0.05) << "a second before the pause, a second after";
    world->RemoveSubsystem(&audio);
}

// The free-spin rule of the reward screens, in small: a spin is free 24 hours after the last
// one, whose date-time the player record keeps.
class SpinGate : public Component {
public:
    int spins = 0;
    void OnFrame() override {
        if (!Input::BackKeyDown()) return; // the test's "spin" button
        std::string last = Prefs::Get().GetString("LastSpin", "");
        auto t = DateTime::Parse(last);
        // The comparison is strict, so a spin exactly 24 hours after the last one is free. A
        // stored text that does not parse as a date counts as no earlier spin.
        if (t && DeviceClock::Now() - *t < TimeSpan(1, 0, 0, 0)) return;
        ++spins;
        Prefs::Get().SetString("LastSpin", DeviceClock::Now().Format());
    }
};

TEST_F(ScriptedPlay, ARuleOnTheDeviceClockSeesClockJumpsAndADayOfVirtualTime) {
    // Keeps the player record in memory, so the test starts with no stored spin; the record is
    // taken away again on the last line.
    Prefs::Set(PrefsStore::OpenInMemory());
    // The device time is this start date plus the unscaled time, so the back key at 1 second spins
    // at 18:00:01.
    DeviceClock::Set(std::make_shared<VirtualDeviceClock>(DateTime(2026, 12, 24, 18, 0, 0),
                                                          [] { return Time::UnscaledSinceStart(); }));
    auto* gate = world->CreateObject("Wheel")->AddComponent<SpinGate>();
    Load("1 back\n"                         // free: never spun
         "2 back\n"                         // a second later: not free
         "3 clock 2026-12-25 18:00:00\n"    // the player moves the phone's clock a day on
         "4 back\n"                         // free again
         "5 pause\n"
         "86403 resume\n"                   // a day later, after a night in the background
         "86404 back\n"
         "86405 back\n");
    PlayUntil(1.5);
    EXPECT_EQ(gate->spins, 1);
    EXPECT_EQ(Prefs::Get().GetString("LastSpin", ""), "2026-12-24 18:00:01");
    PlayUntil(3.5);
    EXPECT_EQ(gate->spins, 1);
    EXPECT_EQ(DeviceClock::Now().Format(), "2026-12-25 18:00:00");
    PlayUntil(4.5);
    EXPECT_EQ(gate->spins, 2);
    EXPECT_EQ(Prefs::Get().GetString("LastSpin", ""), "2026-12-25 18:00:01");
    // The clock stood at 18:00:00 on the 25th at 3 seconds. At 86404 it is 86401 seconds further,
    // 18:00:01 on the 26th, exactly a day after the second spin and so free. The key a second
    // later is refused, which leaves 3.
    PlayUntil(86406);
    EXPECT_EQ(gate->spins, 3);
    EXPECT_EQ(Prefs::Get().GetString("LastSpin", ""), "2026-12-26 18:00:01");
    Prefs::Set(nullptr);
}

TEST_F(ScriptedPlay, APressOnACollidersObjectReachesItsPointerCalls) {
    RegisterPhysicsTypes();
    Registry::Get().Add<Tappable>("Tappable");
    PhysicsWorld& physics = EnsurePhysics(*world);
    // The camera is looked up at each call and not captured, which is why this can be set before
    // the camera exists.
    physics.SetScreenToWorld([](Vec2 s) { return Camera::Main()->ScreenToWorldPoint({s.x, s.y, 0}).xy(); });
    Object* camObj = world->CreateObject("Main Camera");
    camObj->SetPosition({0, 0, -10});
    auto* cam = camObj->AddComponent<Camera>();
    cam->isMain = true;
    cam->size = 9.6f; // 100 pixels a unit
    Object* crate = world->CreateObject("Crate");
    crate->SetPosition({2, 3, 0});
    crate->AddComponent<BoxCollider2D>()->size = {1, 1};
    auto* tap = crate->AddComponent<Tappable>();
    world->CreateObject("Wall")->AddComponent<BoxCollider2D>()->size = {1, 1}; // answers nothing
    world->Frame();

    Load("0.5 press Crate\n");
    PlayUntil(1.0);
    EXPECT_EQ(tap->pressed, 1);
    EXPECT_EQ(tap->released, 1);
    // At 100 pixels a unit the crate at (2, 3) is 200 right of the centre and 300 above it: 540 +
    // 200 = 740 and 960 - 300 = 660. The wall has a collider but no pointer calls, so it is not
    // listed.
    EXPECT_EQ(PressTargets::Describe(PressTargets::List()), "collider 740 660 Crate\n");
}

TEST_F(ScriptedPlay, TheListNamesEveryButtonAndToggleWithItsCentre) {
    Object* canvas = MakeCanvas("Canvas");
    int n = 0;
    MakeButton(canvas, "Play", {300, 120}, {0, 0}, &n);
    MakeButton(canvas, "Off", {300, 120}, {0, 300}, &n)->SetInteractable(false);
    MakeButton(canvas, "Gone", {300, 120}, {0, 600}, &n)->GetObject()->SetActive(false);
    // The row's centre is 400 below the canvas centre, at 540 1360, and the offsets of its
    // children count from there: the two toggles land at 340 and 740.
    Object* row = MakeRect(canvas, "Row", {1000, 200}, {0, -400});
    MakeImage(row, "Sound", {100, 100}, {-200, 0})->AddComponent<Toggle>();
    MakeImage(row, "Sound", {100, 100}, {200, 0})->AddComponent<Toggle>(); // a twin name
    MakeButton(row, "Under", {100, 100}, {0, 0}, &n);
    MakeImage(row, "Sticker", {100, 100}, {0, 0}); // lies over Under
    world->Frame();
    // A button that cannot be used or is covered stays in the list with a mark, while the inactive
    // "Gone" is left out. The second toggle is listed as #1, because its name alone would not tell
    // it from its twin.
    EXPECT_EQ(PressTargets::Describe(PressTargets::List()),
              "button 540 960 Canvas/Play\n"
              "button 540 660 Canvas/Off [not interactable]\n"
              "toggle 340 1360 Canvas/Row/Sound\n"
              "toggle 740 1360 Canvas/Row/#1\n"
              "button 540 1360 Canvas/Row/Under [covered]\n");
    // The path given for the twin finds it.
    EXPECT_EQ(PressTargets::Locate("Canvas/Row/#1", nullptr), (Vec2{740, 1360}));
}

TEST_F(ScriptedPlay, TheLevelTimeBaseStartsOverAtEachLevelAndTheRunBaseNever) {
    auto* watcher = world->CreateObject("Phone")->AddComponent<PhoneWatcher>();
    Load("0.5 back\n");
    PlayUntil(1.0);
    EXPECT_EQ(watcher->backs, 1);
    // Script times now count from this moment and the script starts over: its key at 0.5 is due
    // again at about 1.5, so not yet at 1.4 but by 1.6.
    script.LevelStarted(Time::UnscaledSinceStart()); // a level set up at 1 s
    PlayUntil(1.4);
    EXPECT_EQ(watcher->backs, 1);
    PlayUntil(1.6);
    EXPECT_EQ(watcher->backs, 2) << "0.5 s after the level's start";

    // With the run base a new level rewinds nothing. If it did, the key would come again near 2.1,
    // well before the 3 seconds played here.
    script.SetTimeBase(ScriptTimeBase::Run);
    script.LevelStarted(Time::UnscaledSinceStart());
    PlayUntil(3.0);
    EXPECT_EQ(watcher->backs, 2);
    EXPECT_TRUE(script.Finished());
}

} // namespace
