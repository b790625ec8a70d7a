/*
 * Shows a won level's result and turns the chosen way out into the next step. SetUp opens the exit
 * guard, clears the exit flags, fits the layout to the mode, then runs the IQ count and the star
 * pops side by side. Next and Retry only leave a flag and close, and LoadLevel acts on it later;
 * the challenge button starts its level itself. The mode lookups read the controller's current
 * level, so they have to run before another level is set up.
 */
#include "game/screens/ResultPanel.h"

#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "game/audio/SoundManager.h"
#include "game/flow/Controller.h"
#include "game/flow/GameController.h"
#include "game/flow/MyDebug.h"
#include "game/localization/Localization.h"
#include "game/progress/CoinManager.h"
#include "game/progress/PrefInfo.h"
#include "game/screens/BackButtonController.h"
#include "game/screens/IqCountUp.h"
#include "game/screens/MessagePanel.h"
#include "game/screens/NewChallengePanel.h"
#include "game/screens/ScreenHelpers.h"
#include "game/screens/ScreenRoutes.h"
#include "game/services/FireBaseManager.h"
#include "game/services/MasterControl.h"
#include "game/services/RewardedVideo.h"

namespace {
void PlayClip(const zv::ClipRef& clip, float volume) {
    if (auto* sound = SoundManager::Instance(); sound && clip) sound->PlaySFX(clip, volume);
}
} // namespace

// IsAtUnlockLevel gives a row, negative for none. Row 0 becomes mode value 1, which keeps Mode0
// free to mean that no mode opens here. `first` is ignored, so a replayed level still gets the
// button.
GameMode ResultPanel::ModeOpenedByLevel() {
    GameController* gc = GameController::Instance();
    Controller* c = Controller::Instance();
    if (!gc || !c || gc->currentMode != GameMode::Mode0) return GameMode::Mode0;
    bool first = false;
    int row = c->IsAtUnlockLevel(gc->currentLevel, first);
    return row < 0 ? GameMode::Mode0 : static_cast<GameMode>(row + 1);
}

// Stricter than ModeOpenedByLevel: the win must be the level's first and the lookup must also
// report `first`, so a replay does not announce the mode again.
GameMode ResultPanel::NewModeAfterWin() {
    GameController* gc = GameController::Instance();
    Controller* c = Controller::Instance();
    if (!gc || !c || gc->currentMode != GameMode::Mode0 || !gc->isFirstWin) return GameMode::Mode0;
    bool first = false;
    int row = c->IsAtUnlockLevel(gc->currentLevel, first);
    return row >= 0 && first ? static_cast<GameMode>(row + 1) : GameMode::Mode0;
}

void ResultPanel::SetUp(int /*level*/, int /*earnedCoin*/) {
    if (anim) anim->SetEnabled(true);
    zv::Time::SetTimeScale(1);
    GameController* gc = GameController::Instance();
    if (gc) {
        gc->canTap = false;
        totalStar = gc->currentStar;
    }
    canClick = true;
    // The panel object is used again for later wins; a flag left standing would make its next
    // close load a level nobody chose.
    next = retry = toHome = false;
    LayOut();
    // Opens without the opening sound: the clap and the win clip are playing.
    Active();
    StartSequence(DoIQ());
    StartSequence(PrepareMedal(totalStar));
}

void ResultPanel::LayOut() {
    GameController* gc = GameController::Instance();
    const bool mode0 = !gc || gc->currentMode == GameMode::Mode0;
    // Win sentences exist for the main line only; elsewhere the panel closes up over their room.
    if (!mode0 && winText) winText->SetText("");
    if (auto* rect = lowerPart ? lowerPart->GetComponent<zv::UiRect>() : nullptr) {
        // The resting position is read once, and the shift is added to that copy. With a base y of
        // -100 and a room of 80, the part goes to -20 however often the panel opens; reading the
        // moved position again would give 60 the second time.
        if (!lowerKnown_) {
            lowerBase_ = rect->anchoredPosition;
            lowerKnown_ = true;
        }
        rect->SetAnchoredPosition({lowerBase_.x, lowerBase_.y + (mode0 ? 0.0f : winTextRoom)});
    }
    const bool newMode = ModeOpenedByLevel() != GameMode::Mode0;
    if (normalModeButton) normalModeButton->SetActive(!mode0);
    if (newModeButton) newModeButton->SetActive(newMode);
    // The two rooms never add up. Outside Mode0 only the sentence's room is passed; in Mode0 only
    // the button row's, and that only when no new mode is on offer, since newMode can be true in
    // Mode0 alone.
    ScreenRoutes::FitFrame(frame.Get(), frameHeight_, (mode0 ? 0.0f : winTextRoom) + (!mode0 || newMode ? 0.0f : modeRowRoom));
    int coins = gc ? gc->currentEarnedCoin : 0;
    if (coinText) coinText->SetText("+" + std::to_string(coins));
    if (coinLine) coinLine->SetActive(coins > 0);
}

// The entry is looked up by the controller's current level, so level 12 reads "/EndGame/Level12";
// the controller must still be on the won level when this is called.
void ResultPanel::ChangeWinText(const std::string& /*str*/) {
    GameController* gc = GameController::Instance();
    if (!winText || !gc) return;
    winText->SetFont(Localization::CurrentDefaultFont());
    winText->SetText(Localization::GetEntry(winText.Get(), "/EndGame/Level" + std::to_string(gc->currentLevel)).Content);
}

// Shows one text per frame, so the length of the count depends on how many texts IqCountUp returns
// and on the frame rate. The closing scale of 1 clears whatever size the last pulse frame left.
zv::Seq ResultPanel::DoIQ() {
    if (!iqText) co_return;
    for (const std::string& text : IqCountUp::Texts(PrefInfo::GetIQ())) {
        iqText->SetText(text);
        co_await zv::NextFrame();
    }
    zv::Object* label = iqText->GetObject();
    for (int f = 0; f < IqCountUp::PulseFrames; ++f) {
        float s = IqCountUp::PulseScale(f);
        label->SetLocalScale({s, s, 0});
        co_await zv::NextFrame();
    }
    label->SetLocalScale({1, 1, 1});
}

// Hides the medals, then starts one pop per star without waiting for it to finish. Each star takes
// 0.06 s plus at least 0.34 s, so three stars run for about 0.2 + 3 × 0.4 = 1.4 s.
zv::Seq ResultPanel::PrepareMedal(int stars) {
    for (auto& medal : listStarUI)
        if (medal) medal->SetActive(false);
    PlayClip(whooshSFX, 1);
    PlayClip(whooshSFX2, 1);
    co_await zv::Wait(0.2f);
    for (int i = 0; i < stars; ++i) {
        // There may be fewer star clips than stars; the extra stars then pop with the whoosh
        // alone.
        if (size_t(i) < starSFXs.size()) PlayClip(starSFXs[size_t(i)], 0.8f);
        PlayClip(whooshSFX3, 1);
        co_await zv::Wait(0.06f);
        StartSequence(MedalPop(i));
        float timer = 0.34f;
        while (timer > 0) {
            co_await zv::NextFrame();
            timer -= zv::Time::DeltaTime();
        }
    }
}

zv::Seq ResultPanel::MedalPop(int i) {
    if (size_t(i) >= listStarUI.size() || !listStarUI[size_t(i)]) co_return;
    zv::Ref<zv::Object> medal = listStarUI[size_t(i)];
    medal->SetActive(true);
    if (size_t(i) < fireworkStars.size() && fireworkStars[size_t(i)]) {
        fireworkStars[size_t(i)]->Obj().SetActive(true);
        fireworkStars[size_t(i)]->Play();
    }
    zv::Image* image = medal->GetComponent<zv::Image>();
    if (image) image->SetAlpha(0);
    medal->SetLocalScale({2, 2, 1});
    // Each frame covers a fifth of the way to 1: 2, 1.8, 1.64 and so on, passing 1.2 after eight
    // frames. The approach would never quite arrive, so the last step is a jump to the final size
    // and alpha.
    while (medal && medal->LocalScale().x > 1.2f) {
        zv::Vec3 s = medal->LocalScale();
        medal->SetLocalScale({s.x + (1 - s.x) * 0.2f, s.y + (1 - s.y) * 0.2f, s.z + (0 - s.z) * 0.2f});
        if (image) image->SetAlpha(image->Alpha() + (1 - image->Alpha()) * 0.2f);
        co_await zv::NextFrame();
    }
    // The medal can go away while the sequence is suspended. image is a plain pointer into it, so
    // it must not be touched before this check.
    if (!medal) co_return;
    medal->SetLocalScale({1, 1, 1});
    if (image) image->SetAlpha(1);
}

void ResultPanel::Next() {
    if (!TakeExit()) return;
    // Set before Close, because Deactive looks at the flags to decide whether there is anything to
    // load.
    next = true;
    Close();
    Click();
}

void ResultPanel::Retry() {
    if (!TakeExit()) return;
    retry = true;
    Close();
    if (auto* gc = GameController::Instance()) FireBaseManager::LogEvent("LEVEL_REPLAY_WINGAME_" + FireBaseManager::GetLevel(gc->currentLevel));
    Click();
}

void ResultPanel::OnBack() {
    // Off the stack already; a back press after another way out was taken does nothing.
    ToHome();
}

void ResultPanel::PlayChallengeMode() {
    if (!TakeExit()) return;
    Close();
    GameMode mode = ModeOpenedByLevel();
    if (mode == GameMode::Mode0) return;
    // Only as far as Mode0 progress has opened the mode.
    int level = ScreenRoutes::ChallengeLevel(mode);
    GameController* gc = GameController::Instance();
    if (!gc) return;
    if (level < 1) {
        MyDebug::LogWarning("ResultPanel: " + ModeName(mode) + " is not open yet; going home");
        // Close has already been called, but the flag still counts: LoadLevel reads it when the
        // close clip has ended.
        toHome = true;
        return;
    }
    gc->SetUp(level, mode, false, false);
}

void ResultPanel::WatchAds() {
    RewardedVideo::Ask(this, &ResultPanel::OnReward, "ResultPanel", "ADS_REWARD_BONUSHINT");
}

void ResultPanel::OnReward() {
    // The hint is the player's whatever happened meanwhile; the word about it only while the
    // screen is still up.
    ScreenHelpers::GiveHint(IsOpen() && canClick);
}

void ResultPanel::Close() {
    if (anim) anim->SetEnabled(true);
    if (auto* back = BackButtonController::Instance()) back->canBack = true;
    Panel::Close();
}

void ResultPanel::GoNext(GameController& gc) {
    // The first win of a level that opens a mode announces it before the next level.
    GameMode mode = NewModeAfterWin();
    NewChallengePanel* panel = NewChallengePanel::Instance();
    // Without a new-challenge panel in the scene the next level starts straight away, so a missing
    // panel cannot strand the player here.
    if (mode != GameMode::Mode0 && panel) panel->SetUp(mode);
    else gc.NextLevel();
}

void ResultPanel::SkipEndGame() {
    if (auto* gc = GameController::Instance()) gc->PayEarnedCoin();
}
