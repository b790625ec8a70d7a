/*
 * Brings the game scene to its home screen and starts levels from there. Creation settles the
 * frame rate, save-failure hook and first IQ score, then a delayed sequence shows the home screen
 * through the menu component. A level request is checked against the level manager's total before
 * a sequence hands it to the game controller. The unlock table turns Mode0 progress into open
 * challenge levels. The capture sequences at the end drive the same game controller, one level at
 * a time.
 */
#include "game/flow/Controller.h"

#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/os/DataFolder.h"
#include "game/flow/GameController.h"
#include "game/flow/LaunchOptions.h"
#include "game/flow/LevelManager.h"
#include "game/flow/MyDebug.h"
#include "game/screens/MessagePanel.h"
#include "game/progress/PrefInfo.h"
#include "engine/core/ScreenCapture.h"
#include "engine/store/Prefs.h"

#include <algorithm>
#include "game/gameplay/EffectManager.h"
#include "game/audio/SoundManager.h"
#include "game/localization/Localization.h"
#include "game/progress/CoinManager.h"
#include "game/screens/FinishEndlessPanel.h"
#include "game/screens/GameUI.h"
#include "game/services/MasterControl.h"

#include <filesystem>

Controller::Controller() {
    // Each threshold passed in Mode0 opens ten more levels of that challenge mode. The fourth row
    // is never read.
    levelChallengeUnlock[0] = {15, 20, 45, 50, 75, 80, 105, 110, 135, 140, 165, 170, 195, 200, 225, 230, 255, 260};
    levelChallengeUnlock[1] = {25, 30, 55, 60, 85, 90, 115, 120, 145, 150, 175, 180, 205, 210, 235, 240, 265, 270};
    levelChallengeUnlock[2] = {35, 40, 65, 70, 95, 100, 125, 130, 155, 160, 185, 190, 215, 220, 245, 250, 275, 280};
    levelChallengeUnlock[3].fill(1000);
}

// Each unlocked level adds one random draw, with smaller draws from level 100 and again from 200.
// For 150 levels that is 99 draws near 0.4 and 51 near 0.2, so about 80 + 39.6 + 10.2 = 129.8.
float Controller::SeedIQ(int unlockedLevels) {
    float iq = 80.0f;
    unlockedLevels = std::clamp(unlockedLevels, 0, kMaxLevelsPerMode + 1); // a tampered record must not spin here
    for (int i = 1; i <= unlockedLevels; ++i) {
        if (i <= 99) iq += zv::Random::Range(0.35f, 0.45f);
        else if (i <= 199) iq += zv::Random::Range(0.15f, 0.25f);
        else iq += zv::Random::Range(0.05f, 0.10f);
    }
    return iq;
}

void Controller::OnCreated() {
    zv::Time::SetTargetFrameRate(60);
    // A second controller still sets the frame rate above but stops here, so the hook, the seeding
    // and the home sequence belong to the first one.
    if (instance_) return;
    instance_ = zv::Ref<Controller>(this);

    // The hook captures nothing and looks the controller up at each failure. The flag is set
    // before the sequence starts, so further failures during its wait add no second message; an
    // inactive controller leaves it unset for a later failure.
    zv::Prefs::Get().SetWriteFailedHook([](const std::string&) {
        Controller* c = Instance();
        if (c && !c->toldSaveFailed_ && c->GetObject()->ActiveInHierarchy()) {
            c->toldSaveFailed_ = true;
            c->StartSequence(c->TellSaveFailed());
        }
    });
    if (zv::Prefs::Get().GetInt("IQTest", 0) == 0) {
        PrefOutcome seeded; // the flag and the IQ together: a kill between them left the IQ at its default
        zv::Prefs::Get().SetInt("IQTest", 1);
        PrefInfo::SetIQ(SeedIQ(PrefInfo::GetTotalUnlockedLevel(GameMode::Mode0)));
    }
    MasterControl* hub = MasterControl::Instance();
    if (hub && hub->adsState == AdsState::UnlockAll) {
        PrefInfo::SetCoin(50000);
        PrefInfo::SetGem(5000);
        PrefInfo::SetHint(500);
    }
    StartSequence(DelaySetUp());
}

zv::Seq Controller::TellSaveFailed() {
    // Not in the middle of the outcome that failed: the screens it opens come first.
    co_await zv::NextFrame();
    while (!MessagePanel::Instance()) co_await zv::NextFrame();
    MyDebug::LogError("the player record cannot be saved; the player is told");
    MessagePanel::Instance()->SetUp(Localization::GetEntry(nullptr, "/Common/SaveFailed", "").Content,
                                    Localization::GetEntry(nullptr, "/Common/SaveFailedTitle", "").Content, false);
}

zv::Seq Controller::DelaySetUp() {
    co_await zv::NextFrame();
    co_await zv::Wait(1.5f);
    SetUpHome();
    // "--mode M --level N": start that level the way a screen would.
    const auto& launch = LaunchOptions::Current();
    // A missing mode means mode 0. This runs after SetUpHome because PlayChallenge hides the home
    // screen just shown.
    if (launch.level && !launch.bot) PlayChallenge(*launch.level, static_cast<GameMode>(launch.mode.value_or(0)), false);
}

// FinishLevel and GameOver return early while isLevelDone is set, so it is cleared here as well as
// in PrepareLevel.
void Controller::SetUpHome() {
    if (auto* gc = GameController::Instance()) gc->isLevelDone = false;
    if (auto* menu = MenuController::Instance()) menu->SetUp();
    else MyDebug::LogError("Controller.SetUpHome: no MenuController in the scene");
}

void Controller::PlayChallenge(int level, GameMode mode, bool delay) {
    MyDebug::Log("LEVEL: " + std::to_string(level) + " " + ModeName(mode));
    Home* home = MenuController::Instance() ? MenuController::Instance()->home.Get() : Home::Instance();
    // With no level manager the total is 0, so every level from 1 up takes this branch and shows
    // the panel instead of starting.
    if (GetTotalLevel(mode) < level) {
        if (home && home->GetObject()->ActiveInHierarchy()) home->Deactive();
        std::string text = Localization::GetEntry(nullptr, "/Common/AvailableNextUpdateText", "").Content;
        if (auto* panel = FinishEndlessPanel::Instance()) panel->SetUp(text);
        if (home) home->isStarted = true;
        return;
    }
    if (home) home->isStarted = true;
    PrepareLevel(level, mode, delay);
    // When a level can't be prepared, GameController::SetUp waits 0.1 seconds before returning
    // home, so that this Hide doesn't cover the screen it brings back.
    if (home) home->Hide();
}

void Controller::PrepareLevel(int level, GameMode mode, bool delay) {
    if (auto* sound = SoundManager::Instance()) sound->PlaySFX(SFX::openGame, 0.6f, 0);
    StartSequence(DoSetUpGame(level, mode, delay));
}

// The delay is spent entirely here; GameController::SetUp ignores its last two arguments.
zv::Seq Controller::DoSetUpGame(int level, GameMode mode, bool delay) {
    if (delay) co_await zv::Wait(0.5f);
    if (auto* gc = GameController::Instance()) gc->SetUp(level, mode, false, true);
    else MyDebug::LogError("Controller: no GameController in the scene");
}

zv::Seq Controller::DoShowLoading(bool, GameMode) { co_return; }

int Controller::GetTotalLevel(GameMode mode) const {
    GameController* gc = GameController::Instance();
    LevelManager* lm = gc && gc->levelManager ? gc->levelManager.Get() : LevelManager::Instance();
    return lm ? lm->GetTotalLevel(mode) : 0;
}

// Mode0 maps to row -1 and gets 0, since the table only limits challenge modes.
// NextChallengeLevelBlocked treats the result as the last playable level.
int Controller::GetMaxLevel(GameMode currentMode) const {
    int row = int(currentMode) - 1;
    if (row < 0 || row > 2) return 0;
    int u = PrefInfo::GetTotalUnlockedLevel(GameMode::Mode0);
    int count = 0;
    // A threshold counts only once the unlocked total exceeds it. In row 0 a total of 20 passes
    // just 15 and opens 10 levels, while 21 passes 15 and 20 and opens 20, capped by the levels
    // that exist.
    for (int v : levelChallengeUnlock[size_t(row)])
        if (v < u) ++count;
    return std::min(10 * count, GetTotalLevel(currentMode));
}

// Returns the table row, one less than the challenge mode's number, or -1 for no match. Level 45
// gives row 0 with isFirst true, and 50 gives row 0 with it false, being the second of its pair.
int Controller::IsAtUnlockLevel(int currentLevel, bool& isFirst) const {
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 18; ++c)
            if (levelChallengeUnlock[size_t(r)][size_t(c)] == currentLevel) {
                isFirst = c % 2 == 0;
                return r;
            }
    isFirst = false;
    return -1;
}

bool Controller::IsPointerOverUIObject() const { return zv::Input::IsPointerOverUI(zv::Input::MousePosition()); }

void Controller::OnLanguageChanged() {
    for (size_t i = 0; i < MODE_NAMES.size(); ++i)
        MODE_NAMES[i] = Localization::GetEntry(nullptr, "Common/Mode" + std::to_string(i), "").Content;
}

// ---- developer captures: one picture per level, under the data folder ----

zv::Seq Controller::CaptureLevel(int levelNumber, const std::string& file) {
    if (auto* gc = GameController::Instance()) gc->SetUp(levelNumber, GameMode::Mode0, false, true);
    co_await zv::Wait(0.1f);
    if (auto* ui = GameUI::Instance()) ui->GetObject()->SetActive(false);
    if (auto* coins = CoinManager::Instance()) coins->Hide(-1);
    co_await zv::WaitUnscaled(1.0f);
    // Creates missing parent folders and accepts existing ones, so every capture can call it.
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    zv::ScreenCapture::Request(file);
    // The callers await each capture in turn, so this pause holds back the next level's set-up
    // after the picture is requested.
    co_await zv::Wait(0.3f);
}

zv::Seq Controller::DoCapture() {
    if (auto* fx = EffectManager::Instance()) fx->GetObject()->SetActive(false);
    if (auto* coins = CoinManager::Instance()) coins->Hide(-1);
    // Because i + 1 is the level, pictures run from level 91 through the last one.
    for (int i = 90; i < GetTotalLevel(GameMode::Mode0); ++i)
        co_await CaptureLevel(i + 1, zv::DataFolder::Path("Mode0/Level" + std::to_string(i + 1) + ".png"));
}

zv::Seq Controller::DoCapture2() {
    if (auto* fx = EffectManager::Instance()) fx->GetObject()->SetActive(false);
    if (auto* coins = CoinManager::Instance()) coins->Hide(-1);
    // The list holds level numbers; each picture is named after its level.
    for (int level : {4, 55, 159, 307})
        co_await CaptureLevel(level, zv::DataFolder::Path("Mode0/Level" + std::to_string(level) + ".png"));
}

// ---- MenuController ----

void MenuController::OnCreated() {
    // Unlike Controller, the menu created last becomes the instance.
    instance_ = zv::Ref<MenuController>(this);
    if (home) home->PostInit();
}

void MenuController::SetUp() {
    if (!home) {
        MyDebug::LogError("MenuController: no home screen set");
        return;
    }
    home->SetUp();
    home->Show();
}
