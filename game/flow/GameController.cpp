#include "game/flow/GameController.h"

#include "game/progress/PrefInfo.h"

#include "engine/script/TouchScript.h"
#include "engine/core/Random.h"
#include "game/audio/SoundManager.h"
#include "game/flow/Controller.h"
#include "game/flow/MixArray.h"
#include "game/flow/MyDebug.h"
#include "game/gameplay/CameraShake.h"
#include "game/gameplay/EffectManager.h"
#include "game/gameplay/EndCam.h"
#include "game/localization/Localization.h"
#include "game/progress/CoinManager.h"
#include "game/progress/HeartManager.h"
#include "game/progress/PrefKeys.h"
#include "game/screens/FinishChallengePanel.h"
#include "game/screens/FinishEndlessPanel.h"
#include "game/screens/GameUI.h"
#include "game/screens/Home.h"
#include "game/screens/MessagePanel.h"
#include "game/screens/RatePanel.h"
#include "game/screens/SelectLevelPanel.h"
#include "game/services/FireBaseManager.h"
#include "game/services/MasterAdsController.h"
#include "game/services/MasterControl.h"

#include <algorithm>
#include <numeric>

namespace {

// The firework sets belong to the effects manager and are reached by name, so a scene whose
// effects do not offer them still plays its levels.
void Fireworks(const char* method) {
    EffectManager* fx = EffectManager::Instance();
    if (fx && fx->Type() && fx->Type()->FindMethod(method)) zv::Registry::Get().Call(fx, method);
}

std::string Lv(int level) { return FireBaseManager::GetLevel(level); }

// The outcome's close-up shows from the outcome until its result screen opens; the screen then
// shows it in its own frame, until the level is cleared.
void HideCloseUp() {
    if (EndCam* end = EndCam::instance()) end->Hide();
}
void HandCloseUpOver() {
    if (EndCam* end = EndCam::instance()) end->HandOver();
}

} // namespace

void GameController::OnCreated() {
    if (!instance_) instance_ = zv::Ref<GameController>(this);
    if (!levelManager) levelManager = zv::Ref<LevelManager>(LevelManager::Instance());
}

LevelMap* GameController::SelectedMap() const { return levelManager ? levelManager->selectedLevelMap.Get() : nullptr; }

// ---- setting a level up ----

void GameController::SetUp(int level, GameMode mode, bool /*isFromMenu*/, bool /*delay*/) {
    Fireworks("StopFireWork2");
    Fireworks("StopFireWork");
    MyDebug::Log("SET UP GAME " + std::to_string(level) + " " + ModeName(mode));
    if (SelectedMap()) Clear();
    canTap = true;
    if (!PrepareLevel(level, mode)) {
        // Nothing to play: back to the home screen rather than an empty field. A moment later,
        // because the screen that asked for the level may hide itself right after asking.
        zv::Time::SetTimeScale(1);
        if (auto* ui = GameUI::Instance()) ui->Close();
        Clear();
        StartSequence(DoSetUpHome());
        return;
    }
    if (auto* sound = SoundManager::Instance()) sound->PlayMusic(SFX::theme, 0.5f);
    // Every set-up counts toward the next interstitial, retries included.
    if (auto* ads = MasterAdsController::Instance()) ads->countGame += 1;
    FireBaseManager::LogEvent("LEVEL_" + std::to_string(int(mode)) + "_" + Lv(level));
    // Every attempt starts on a fresh physics step, so recorded touches replay it exactly, and
    // scripted touches count from the start of the level (unless the script counts from the run's).
    GetWorld().ResetPhysicsPhase();
    levelStartTime = zv::Time::SinceStart();
    if (auto* s = zv::TouchScript::Active()) s->LevelStarted(zv::Time::UnscaledSinceStart());
}

bool GameController::PrepareLevel(int level, GameMode mode) {
    Clear();
    isLevelDone = false;
    isFirstWin = false;
    outcome = Outcome::None;
    currentLevel = level;
    currentEarnedCoin = 0;
    paidEarnedCoin = 0;
    currentMode = mode;
    if (!levelManager) {
        MyDebug::LogError("GameController: no LevelManager");
        return false;
    }
    if (!levelManager->SetUp(level, mode)) return false;
    if (auto* ui = GameUI::Instance()) ui->SetUp(level, mode);
    isPlaying = true;
    playCount += 1;
    return true;
}

void GameController::Init() {
    if (levelManager) levelManager->Init();
}

void GameController::ActiveUI() {
    if (auto* ui = GameUI::Instance()) ui->Active();
}

void GameController::Clear() {
    if (auto* ui = GameUI::Instance()) ui->Deactive();
    // The last outcome's close-up and any zoom or shake of the play cameras end with the level.
    HideCloseUp();
    if (CameraShake* cameras = CameraShake::Instance()) cameras->Restore();
    isPlaying = false;
    if (LevelMap* map = SelectedMap()) map->Deactive();
}

void GameController::Close() {
    zv::Time::SetTimeScale(1);
    if (auto* ui = GameUI::Instance()) ui->Close();
    Clear();
    if (auto* c = Controller::Instance()) c->SetUpHome();
    else MyDebug::LogError("GameController.Close: no Controller in the scene");
}

void GameController::ToLevelMenu() {
    zv::Time::SetTimeScale(1);
    if (auto* ui = GameUI::Instance()) ui->Close();
    Clear();
    if (auto* panel = SelectLevelPanel::Instance()) panel->SetUp(currentMode);
    else MyDebug::LogError("GameController.ToLevelMenu: no SelectLevelPanel in the scene");
}

void GameController::ToIQPackMenu() {
    zv::Time::SetTimeScale(1);
    if (auto* ui = GameUI::Instance()) ui->Close();
    Clear();
}

// ---- outcomes ----

void GameController::UnlockNext(int level) {
    int c = PrefInfo::GetLevelCompletion(level + 1, currentMode);
    PrefInfo::SetLevelStats(level + 1, currentMode, std::max(c, 0), 1);
}

void GameController::FinishLevel() {
    if (isLevelDone) return;
    const std::string lv = Lv(currentLevel);
    FireBaseManager::LogEvent("LEVEL_WIN_" + lv);
    FireBaseManager::LogEvent("LEVEL_WIN_MODE_" + ModeName(currentMode) + "_LV_" + lv);
    isLevelDone = true;
    outcome = Outcome::Won;

    const int level = currentLevel;
    const GameMode mode = currentMode;
    PrefOutcome win; // stars, statistics, unlock, IQ and coins reach the record together
    int a = PrefInfo::GetLevelCompletion(level, mode);
    int b = PrefInfo::GetLevelStar(level, mode);
    MyDebug::Log("FINISH LEVEL " + std::to_string(level));
    if (a != 0) {
        // A replay pays for the stars it adds, or a token 2 coins.
        if (b < currentStar) {
            PrefInfo::SetTotalStar(currentStar - b, mode);
            currentEarnedCoin = (currentStar - b) * 10;
        } else {
            currentEarnedCoin = 2;
        }
    } else {
        isFirstWin = true;
        PrefInfo::SetTotalUnlockedLevel(PrefInfo::GetTotalUnlockedLevel(mode) + 1, mode);
        PrefInfo::SetTotalStar(currentStar, mode);
        currentEarnedCoin = currentStar * 10;
        // Early levels raise the IQ most.
        float gain = level < 100 ? zv::Random::Range(0.35f, 0.45f)
                     : level < 200 ? zv::Random::Range(0.15f, 0.25f)
                                   : zv::Random::Range(0.05f, 0.10f);
        PrefInfo::SetIQ(PrefInfo::GetIQ() + gain);
    }
    PrefInfo::SetLevelStar(level, mode, currentStar);
    PrefInfo::SetLevelStats(level, mode, std::max(a, 3), 1);
    UnlockNext(level);
    // The win pays what it earned at once, through the wallet.
    PayEarnedCoin();

    StartSequence(DoShowOutcome(true));
    Invoke("ShowAdsInter", timeDelayShowInter);
}

zv::Seq GameController::DoShowOutcome(bool won) {
    co_await zv::Wait(timeWaitShowWin);
    if (won) Fireworks("PlayFireWork");
    SoundManager* sound = SoundManager::Instance();
    if (sound && sound->soundPrefab) {
        if (won) sound->PlaySFX(sound->soundPrefab->GetWinClip(), 0.75f, 1);
        else sound->PlaySFX(sound->soundPrefab->GetLoseClip(), 0.6f, 1);
    }
    HandCloseUpOver();
    if (auto* ui = GameUI::Instance()) {
        if (won) ui->ShowResult(currentLevel, currentEarnedCoin);
        else ui->ShowResultFail(currentLevel, currentEarnedCoin);
    }
    co_await zv::Wait(1.2f);
    if (auto* s = SoundManager::Instance()) s->StopMusic();
}

void GameController::GameOver() {
    if (isLevelDone) return;
    isLevelDone = true;
    outcome = Outcome::Lost;
    FireBaseManager::LogEvent("LEVEL_FAIL_" + Lv(currentLevel));
    // A lost attempt costs one life, in every mode; a retry, a skip, going home or a win never do.
    PrefOutcome loss;
    if (auto* hearts = HeartManager::Instance()) hearts->UseHeart();
    StartSequence(DoShowOutcome(false));
    Invoke("ShowAdsInter", timeDelayShowInter);
}

void GameController::ShowAdsInter() {
    if (auto* hub = MasterControl::Instance()) hub->ShowInterstitialAd();
}

// ---- what comes after a result ----

// A replay after which the scheduler may show an interstitial; RetryFail goes without.
void GameController::Retry() {
    RetryFail();
    ShowAdsInter();
}

void GameController::RetryFail() {
    FireBaseManager::LogEvent("REPLAY_LEVEL_" + Lv(currentLevel));
    isRetry = true;
    QuickContinue();
}

void GameController::QuickContinue() {
    SetUp(currentLevel, currentMode, false, false);
    currentEarnedCoin = 0;
}

void GameController::QuickSkip() {
    const int level = currentLevel;
    PrefOutcome skip;
    int a = PrefInfo::GetLevelCompletion(level, currentMode);
    if (a == 0) PrefInfo::SetTotalUnlockedLevel(PrefInfo::GetTotalUnlockedLevel(currentMode) + 1, currentMode);
    currentEarnedCoin = 2;
    PrefInfo::SetLevelStats(level, currentMode, std::max(a, 3), 1);
    PrefInfo::SetLevelStar(level, currentMode, 0);
    UnlockNext(level);
    // The skip pays at once, through the wallet (a write straight into the record would be
    // overwritten by the wallet's next change).
    PayEarnedCoin();
    NextLevel();
    // Named after the level that follows the skipped one.
    FireBaseManager::LogEvent("LEVEL_SKIP_" + Lv(currentLevel));
}

void GameController::PayEarnedCoin() {
    int due = currentEarnedCoin - paidEarnedCoin;
    if (due <= 0) return;
    CoinManager::Pay(due);
    paidEarnedCoin = currentEarnedCoin;
}

void GameController::NextLevel() {
    MyDebug::Log("NEXT LEVEL");
    currentEarnedCoin = 0;
    if (!levelManager) {
        MyDebug::LogError("GameController.NextLevel: no LevelManager");
        return;
    }
    if (currentMode != GameMode::Mode0 && NextChallengeLevelBlocked()) return;
    if (currentLevel < levelManager->GetTotalLevel(currentMode)) {
        if (currentMode == GameMode::Mode0 && currentLevel == PrefKeys::LevelShowRate.Get() && PrefKeys::Rate.Get() == 0) {
            StartSequence(DoShowRate());
            return;
        }
        Home* home = Home::Instance();
        bool random = currentMode == GameMode::Mode0 && home && home->isRandom && PrefKeys::RandomLevel.IsOn();
        SetUp(random ? RandomLevelIndex() : currentLevel + 1, currentMode, false, false);
        return;
    }
    std::string text = Localization::GetEntry(nullptr, "/Common/AvailableNextUpdateText", "").Content;
    if (auto* panel = FinishEndlessPanel::Instance()) panel->SetUp(text);
    else MyDebug::LogError("GameController.NextLevel: no FinishEndlessPanel in the scene");
    Close();
}

bool GameController::NextChallengeLevelBlocked() {
    // Past the mode's last level: the mode is done.
    if (currentLevel >= levelManager->GetTotalLevel(currentMode)) {
        if (auto* panel = FinishChallengePanel::Instance()) {
            Clear();
            panel->SetUp(currentMode);
        } else {
            MyDebug::LogError("GameController.NextLevel: no FinishChallengePanel in the scene");
            Close();
        }
        return true;
    }
    // Mode0 progress has not opened the next one yet: home, with a word on how to open more.
    Controller* c = Controller::Instance();
    if (c && currentLevel >= c->GetMaxLevel(currentMode)) {
        Close();
        if (auto* message = MessagePanel::Instance())
            message->SetUp(Localization::GetEntry(nullptr, "/FinishMode/KeepPlayingText", "").Content,
                           Localization::GetEntry(nullptr, "/Common/MessageText", "").Content, false);
        return true;
    }
    return false;
}

zv::Seq GameController::DoShowRate() {
    zv::Ref<RatePanel> rate(RatePanel::Instance());
    if (rate) {
        rate->SetUp();
        while (rate && rate->GetObject()->ActiveSelf()) co_await zv::NextFrame();
    } else {
        MyDebug::LogError("GameController: no RatePanel in the scene; going on to the next level");
    }
    // After the rating dialog the next level is always the next in order.
    if (!PrefKeys::Rate.IsOn()) {
        SetUp(currentLevel + 1, currentMode, false, false);
        co_return;
    }
    zv::Ref<MessagePanel> message(MessagePanel::Instance());
    if (message) {
        message->SetUp(Localization::GetEntry(nullptr, "/Rate/ThankForReviewText", "").Content,
                       Localization::GetEntry(nullptr, "/Common/MessageText", "").Content, false);
        while (message && message->GetObject()->ActiveSelf()) co_await zv::NextFrame();
    }
    SetUp(currentLevel + 1, currentMode, false, false);
}

int GameController::RandomLevelIndex() {
    int total = levelManager ? levelManager->GetTotalLevel(GameMode::Mode0) : 0;
    int n = total - randomIndex - 1;
    if (n <= 0) {
        MyDebug::LogError("RandomIndex no valid!!! CHECK AGAIN");
        return 1;
    }
    // Every level of the pool comes once before any repeats; each pass is shuffled afresh.
    if (randomArray.empty() || randomListLevel.empty()) {
        randomArray.assign(size_t(n), 0);
        std::iota(randomArray.begin(), randomArray.end(), randomIndex);
        MixArray::Shuffle(randomArray);
        randomListLevel = randomArray;
    }
    int next = randomListLevel.front();
    randomListLevel.erase(randomListLevel.begin());
    return next;
}

zv::Seq GameController::DoSetUpHome() {
    co_await zv::Wait(0.1f);
    if (auto* c = Controller::Instance()) c->SetUpHome();
}
