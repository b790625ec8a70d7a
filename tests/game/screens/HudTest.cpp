// The HUD's hint button with and without hints, the no-hints dialog at time scale 0, the pause
// panel's toggles and developer row, the medals' timing.
#include "HudKit.h"

#include "engine/os/LogVibrator.h"
#include "engine/os/Vibrator.h"
#include "game/flow/ZavuzAradLevelMap.h"
#include "game/screens/Vibration.h"

using namespace screentest;

namespace {

TEST_F(HudWorld, AHintIsPaidOncePerLevelAndMode) {
    // The hint count lives both in the stored record and in CoinManager's currentHint, so tests
    // set the two together to keep them in step.
    PrefInfo::SetHint(1);
    CoinManager::Instance()->currentHint = 1;
    Start(9); // its hint is the dotted path in the level
    hud->Hint();
    EXPECT_EQ(PrefInfo::TotalHint(), 0);
    // The paid mark is kept per mode and level. It is what makes the later calls free, since the
    // count is already 0 and would otherwise bring up the no-hints dialog.
    EXPECT_EQ(PrefKeys::HintPaid(GameMode::Mode0, 9).Get(), 1);
    EXPECT_EQ(Count("REWARDED_HINT_009"), 1);
    EXPECT_EQ(Count("REWARDED_HINT_MODE_Mode0_LV_009"), 1);
    // Again, and in a later attempt: free.
    hud->Hint();
    gc->Retry();
    Frames(2);
    hud->Hint();
    EXPECT_EQ(PrefInfo::TotalHint(), 0);
    EXPECT_FALSE(Open(noHints));
    EXPECT_EQ(Count("REWARDED_HINT_009"), 1);
    // The same number in another mode is not unlocked by it.
    EXPECT_EQ(PrefKeys::HintPaid(GameMode::Mode1, 9).Get(), 0);
}

TEST_F(HudWorld, WithNoHintTheNoHintsDialogHoldsTheGameStillUntilClosed) {
    PrefInfo::SetHint(0);
    CoinManager::Instance()->currentHint = 0;
    Start(12);
    hud->Hint();
    Frames(1);
    ASSERT_TRUE(Open(noHints));
    EXPECT_EQ(zv::Time::TimeScale(), 0.0f);
    EXPECT_EQ(PrefKeys::HintPaid(GameMode::Mode0, 12).Get(), 0) << "nothing spent, nothing unlocked";
    // Closed by its button: the clip runs on unscaled time and gives time back.
    noHints->Close();
    Wait(0.5);
    EXPECT_FALSE(Open(noHints));
    EXPECT_EQ(zv::Time::TimeScale(), 1.0f);
    // Time running again is not enough to play on: the level must also accept taps.
    EXPECT_TRUE(gc->canTap);
}

TEST_F(HudWorld, AWatchedVideoUnlocksTheHintAndLeavesTheBackStack) {
    PrefInfo::SetHint(0);
    CoinManager::Instance()->currentHint = 0;
    Start(9);
    hud->Hint();
    Frames(1);
    ASSERT_TRUE(back->Contains(noHints));
    // WatchAds only leaves a callback with the hub. Nothing is unlocked until VideoEnds calls it
    // with true.
    noHints->WatchAds();
    VideoEnds(true);
    EXPECT_FALSE(Open(noHints));
    EXPECT_FALSE(back->Contains(noHints)) << "hidden without its clip, it must not swallow a back press";
    EXPECT_EQ(PrefKeys::HintPaid(GameMode::Mode0, 9).Get(), 1);
    // Level 9 shows its hint as a path in the level, so no further dialog needs the game held and
    // time must run again.
    EXPECT_EQ(zv::Time::TimeScale(), 1.0f);
    EXPECT_EQ(Count("REWARDAD_SKIP_009"), 1);
}

TEST_F(HudWorld, ATextHintOpensItsDialogAtTimeScaleZeroAfterTheVideo) {
    // The no-hints dialog goes first: the hint dialog it opens keeps the game still.
    PrefInfo::SetHint(0);
    CoinManager::Instance()->currentHint = 0;
    Start(4);
    auto* map = dynamic_cast<ZavuzAradLevelMap*>(lm->selectedLevelMap.Get());
    ASSERT_TRUE(map);
    // The hint type is forced to Text, so the test does not depend on how level 4 is authored.
    map->hintType = HintType::Text;
    hud->Hint();
    noHints->WatchAds();
    // The order inside the callback shows in the time scale: closing the no-hints dialog sets it
    // to 1 and opening the hint dialog sets it to 0. The other way round, the level would run on
    // behind the open hint.
    VideoEnds(true);
    Frames(1);
    EXPECT_TRUE(Open(hint));
    EXPECT_EQ(zv::Time::TimeScale(), 0.0f);
}

TEST_F(HudWorld, RetryAfterTheLevelHasFinishedDoesNothing) {
    Start(3);
    lm->selectedLevelMap->isFinished = true;
    const int before = gc->playCount;
    hud->Retry();
    EXPECT_EQ(gc->playCount, before);
    // Only the flag changes between the two presses, so it alone decides whether Retry restarts.
    // The single replay event afterwards shows that the refused press was not reported either.
    lm->selectedLevelMap->isFinished = false;
    hud->Retry();
    EXPECT_EQ(gc->playCount, before + 1);
    EXPECT_EQ(Count("LEVEL_REPLAY_INGAME_003"), 1);
}

TEST_F(HudWorld, PauseTogglesWriteTheRecord) {
    Start(3);
    hud->OpenPause();
    Frames(1);
    ASSERT_TRUE(Open(pause));
    EXPECT_EQ(zv::Time::TimeScale(), 0.0f);
    // Each switch is pressed twice, off and on again, because a handler that only ever wrote 0
    // would pass the first half.
    pause->Sound();
    pause->Music();
    EXPECT_EQ(PrefKeys::SoundOn.Get(), 0);
    EXPECT_EQ(PrefKeys::MusicOn.Get(), 0);
    pause->Sound();
    pause->Music();
    EXPECT_EQ(PrefKeys::SoundOn.Get(), 1);
    EXPECT_EQ(PrefKeys::MusicOn.Get(), 1);
    // Vibration: 0 when it read 1, 1 for any other stored value.
    PrefKeys::Vibration.Set(1);
    // The return value is the new state, and it must agree with the record just written.
    EXPECT_FALSE(pause->VibrationToggle());
    EXPECT_EQ(PrefKeys::Vibration.Get(), 0);
    PrefKeys::Vibration.Set(7);
    EXPECT_TRUE(pause->VibrationToggle());
    EXPECT_EQ(PrefKeys::Vibration.Get(), 1);
    pause->Resume();
    Wait(0.5);
    EXPECT_FALSE(Open(pause));
    EXPECT_EQ(zv::Time::TimeScale(), 1.0f);
}

TEST_F(HudWorld, VibrationReachesTheDeviceOnlyWhenSwitchedOn) {
    // A recording motor stands in for the device, so a pulse can be counted.
    auto motor = std::make_shared<zv::LogVibrator>();
    zv::Vibrator::Set(motor);
    PrefKeys::Vibration.Set(0);
    Vibration::Vibrate(10);
    EXPECT_EQ(motor->Pulses(), 0);
    PrefKeys::Vibration.Set(1);
    Vibration::Vibrate(10);
    EXPECT_EQ(motor->Pulses(), 1);
    // The motor is set through a static call and would outlive this test, so it is taken out
    // again.
    zv::Vibrator::Set(nullptr);
}

TEST_F(HudWorld, TheDeveloperRowTakesOnlyAWholeLevelNumber) {
    struct Case {
        const char* text;
        bool accepted;
    };
    // Spaces around the number are allowed, but the rest must be a whole number of at least 1:
    // "12a" is not cut to 12, and 99999999999 is refused because it does not fit a 32-bit int.
    const Case cases[] = {{"12", true}, {" 7 ", true}, {"0", false}, {"-3", false}, {"abc", false},
                          {"4.5", false}, {"", false}, {"12a", false}, {"99999999999", false}};
    for (const Case& c : cases) EXPECT_EQ(PausePanel::ParseLevel(c.text).has_value(), c.accepted) << c.text;

    Start(3);
    hud->OpenPause();
    Frames(1);
    pause->SetLevelText("abc");
    // A refused value changes neither the level nor the panel, so the developer can correct it in
    // place.
    pause->Apply();
    Frames(1);
    EXPECT_TRUE(Open(pause)) << "a bad value leaves the panel open";
    EXPECT_EQ(gc->currentLevel, 3);
    pause->SetLevelText("5");
    pause->Apply();
    Wait(0.5);
    EXPECT_FALSE(Open(pause));
    EXPECT_EQ(gc->currentLevel, 5);
    EXPECT_EQ(zv::Time::TimeScale(), 1.0f);
}

TEST_F(HudWorld, PauseLevelSelectionInAChallengeEndsTheLevel) {
    Start(3, GameMode::Mode1);
    hud->OpenPause();
    Frames(1);
    pause->SelectLevel();
    Wait(0.5);
    EXPECT_FALSE(gc->isPlaying);
    // Leaving through the level list skips Resume, so this way out has to restore the time scale
    // as well.
    EXPECT_EQ(zv::Time::TimeScale(), 1.0f);
}

TEST_F(HudWorld, TheMedalsPopOneByOneWithTheirSounds) {
    // The medals and star sounds are paired by index, so both lists are filled in the same pass.
    for (int i = 0; i < 3; ++i) {
        zv::Object* medal = world->CreateObject("Medal" + std::to_string(i), win->GetObject());
        medal->AddComponent<zv::Image>();
        win->listStarUI.push_back(zv::Ref<zv::Object>(medal));
        win->starSFXs.push_back(zv::AudioAssets::Load("audio/star" + std::to_string(i + 1) + ".ogg"));
    }
    win->whooshSFX3 = zv::AudioAssets::Load("audio/whoosh3.ogg");
    Start(3);
    Win(); // three stars
    auto shown = [&] {
        int n = 0;
        for (auto& m : win->listStarUI) n += m->ActiveSelf() ? 1 : 0;
        return n;
    };
    // 0.2 s, then one medal every 0.4 s.
    Wait(1.3);
    EXPECT_EQ(shown(), 3);
    EXPECT_EQ(Starts("star1"), 1);
    EXPECT_EQ(Starts("star3"), 1);
    // The whoosh belongs to each medal, not to the sequence, hence three starts.
    EXPECT_EQ(Starts("whoosh3"), 3);
    for (auto& m : win->listStarUI) EXPECT_EQ(m->LocalScale().x, 1.0f);
    // From the start, in small steps.
    win->StopAllSequences();
    // The first sequence is stopped so that it cannot show medals during the stepped run below.
    win->StartSequence(win->PrepareMedal(2));
    Frames(1);
    // Starting again hides the medals shown before; the count must fall from 3 to 0.
    EXPECT_EQ(shown(), 0);
    // The clock stands at about 0.28 s, past the first medal at 0.2. The next waits reach 0.58,
    // just before the second medal at 0.6, and then 0.73, just after it. A third would be due at
    // 1.0, well within the last wait.
    Wait(0.2 + 0.06 + 0.02);
    EXPECT_EQ(shown(), 1);
    Wait(0.3);
    EXPECT_EQ(shown(), 1);
    Wait(0.15);
    EXPECT_EQ(shown(), 2);
    Wait(1.0);
    EXPECT_EQ(shown(), 2) << "only as many as the level's stars";
}

} // namespace
