#pragma once
// The application controller of the game scene: frame rate, first-run IQ seeding, the UnlockAll
// grants, bringing up the home screen, starting levels, and the challenge-mode unlock rule.
#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "game/progress/PrefInfo.h"
#include "game/screens/Home.h"

#include <array>
#include <string>

class Controller : public zv::Component {
public:
    static Controller* Instance() { return instance_.Get(); }
    static inline std::array<std::string, 4> MODE_NAMES = {"ZAVUZ ARAD", "SNAKE SNAKE", "CAR ESCAPE", "DOT CONNECT"};

    Controller();

    zv::Ref<zv::Object> pleaseWaitPanel;
    // Row r belongs to challenge mode r + 1: Mode0 level numbers read as nine pairs.
    std::array<std::array<int, 18>, 4> levelChallengeUnlock{};

    void OnCreated() override;

    void PlayChallenge(int level, GameMode mode, bool delay);
    void PrepareLevel(int level, GameMode mode, bool delay);
    void SetUp() { SetUpHome(); }
    void SetUpHome();
    int GetTotalLevel(GameMode mode) const;
    int GetMaxLevel(GameMode currentMode) const;
    int IsAtUnlockLevel(int currentLevel, bool& isFirst) const;
    bool IsPointerOverUIObject() const;
    void OnLanguageChanged();

    zv::Seq DelaySetUp();
    zv::Seq DoSetUpGame(int level, GameMode mode, bool delay);
    zv::Seq DoShowLoading(bool isCreateLevel, GameMode gamemode);
    zv::Seq DoCapture();
    zv::Seq DoCapture2();

    // The first-run IQ score: 80 plus one draw per unlocked Mode0 level (three bands).
    static float SeedIQ(int unlockedLevels);
    // Once a run, the first time the record cannot be written: a message that progress is not saved.
    zv::Seq TellSaveFailed();

    template <class B>
    static void Reflect(B& t) {
        t.Field("pleaseWaitPanel", &Controller::pleaseWaitPanel).Method("SetUp", &Controller::SetUp)
            .Method("SetUpHome", &Controller::SetUpHome).Method("OnLanguageChanged", &Controller::OnLanguageChanged);
    }

private:
    static inline zv::Ref<Controller> instance_;
    bool toldSaveFailed_ = false;
    zv::Seq CaptureLevel(int levelNumber, const std::string& file);
};

// Holds the home screen, initialises it and shows it.
class MenuController : public zv::Component {
public:
    static MenuController* Instance() { return instance_.Get(); }
    zv::Ref<Home> home;
    void OnCreated() override;
    void SetUp();
    template <class B>
    static void Reflect(B& t) {
        t.Field("home", &MenuController::home).Method("SetUp", &MenuController::SetUp);
    }

private:
    static inline zv::Ref<MenuController> instance_;
};
