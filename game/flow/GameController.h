#pragma once
// The level controller: runs one level at a time. It sets a level up, holds the state of the
// attempt, records a win or a skip in the player record, plays the short win and lose sequences
// that lead to the result screens, and moves on to a retry, the next level, a random level, the
// level list or home. Screens, the hand and the level map reach it through Instance().
#include "engine/audio/AudioAssets.h"
#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "game/flow/LevelManager.h"
#include "game/progress/PrefInfo.h"

#include <vector>

class GameController : public zv::Component {
public:
    static GameController* Instance() { return instance_.Get(); }

    zv::Ref<LevelManager> levelManager;
    GameMode currentMode = GameMode::Mode0;
    int currentLevel = 0; // 1-based
    int currentEarnedCoin = 0;
    // Of currentEarnedCoin, what this attempt has paid into the wallet already: a win pays at once,
    // so a later payout (going on from the new-challenge panel) pays only the rest.
    int paidEarnedCoin = 0;
    int playCount = 0;    // levels set up since start
    bool canTap = false;  // panels that cover the level switch it; nothing reads it
    int randomIndex = 1;  // lowest level number of random play
    bool isPlaying = false;
    float timeWaitShowWin = 0.5f;
    float timeDelayShowInter = 1.2f;
    zv::ClipRef endClip;
    bool isLevelDone = false; // the attempt has ended; blocks a second outcome
    int currentStar = 0;      // stars a win awards; set in the scene
    std::vector<int> targetStarList;
    float timeHousePaint = 0;
    bool isRetry = false;
    // The attempt's win was the level's first finish (the win screen opens the new-mode panel
    // after the first win of a level that first opens a challenge mode).
    bool isFirstWin = false;
    // How the attempt being played ended so far, and when it was set up (game time): the solver
    // bot and tests read them.
    enum class Outcome { None, Won, Lost };
    Outcome outcome = Outcome::None;
    double levelStartTime = 0;
    // The shuffled random-play pool and what is left of it in this pass.
    std::vector<int> randomArray;
    std::vector<int> randomListLevel;

    void OnCreated() override;

    void SetUp(int level, GameMode mode, bool isFromMenu, bool delay);
    // False when the level could not be put in the scene.
    bool PrepareLevel(int level, GameMode mode);
    void Init();
    void ActiveUI();
    void Retry();
    void RetryFail();
    void NextLevel();
    int RandomLevelIndex();
    void FinishLevel();
    void GameOver();
    void QuickSkip();
    // Pays what this attempt earned and has not paid yet.
    void PayEarnedCoin();
    void QuickContinue();
    void ShowAdsInter();
    void Clear();
    void Close();
    void ToLevelMenu();
    void ToIQPackMenu();

    // The outcome's reveal a moment after the level ended: the win's fireworks, its clip, the hand's
    // close-up over, then the result screen and, a little later, the music stops.
    zv::Seq DoShowOutcome(bool won);
    zv::Seq DoShowRate();
    zv::Seq DoSetUpHome();

    template <class B>
    static void Reflect(B& t) {
        t.Field("levelManager", &GameController::levelManager)
            .Field("randomIndex", &GameController::randomIndex)
            .Field("timeWaitShowWin", &GameController::timeWaitShowWin)
            .Field("timeDelayShowInter", &GameController::timeDelayShowInter)
            .Field("endClip", &GameController::endClip)
            .Field("currentStar", &GameController::currentStar)
            .Field("targetStarList", &GameController::targetStarList)
            .Field("timeHousePaint", &GameController::timeHousePaint)
            .Method("Init", &GameController::Init)
            .Method("ActiveUI", &GameController::ActiveUI)
            .Method("Retry", &GameController::Retry)
            .Method("RetryFail", &GameController::RetryFail)
            .Method("NextLevel", &GameController::NextLevel)
            .Method("FinishLevel", &GameController::FinishLevel)
            .Method("GameOver", &GameController::GameOver)
            .Method("QuickSkip", &GameController::QuickSkip)
            .Method("QuickContinue", &GameController::QuickContinue)
            .Method("ShowAdsInter", &GameController::ShowAdsInter)
            .Method("Clear", &GameController::Clear)
            .Method("Close", &GameController::Close)
            .Method("ToLevelMenu", &GameController::ToLevelMenu)
            .Method("ToIQPackMenu", &GameController::ToIQPackMenu);
    }

private:
    static inline zv::Ref<GameController> instance_;
    LevelMap* SelectedMap() const;
    // Unlocks the next level and keeps its completion digit.
    void UnlockNext(int level);
    // In a challenge mode: true when NextLevel has already gone to the mode's end panel or home.
    bool NextChallengeLevelBlocked();
};
