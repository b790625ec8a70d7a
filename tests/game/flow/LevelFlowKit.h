#pragma once
// The game scene's level pieces built by hand around the fixture templates under data/: the
// catalogue, the level controller, the screens it opens, the home screen and the application
// controller, a tiny English vocabulary, a fresh world and an in-memory player record per test.
#include "engine/core/Assets.h"
#include "engine/core/Event.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/GameTypes.h"
#include "game/flow/Controller.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelManager.h"
#include "game/flow/MixArray.h"
#include "game/flow/MyDebug.h"
#include "game/flow/ZavuzAradLevelMap.h"
#include "game/localization/Localization.h"
#include "game/progress/PrefInfo.h"
#include "game/progress/PrefKey.h"
#include "game/screens/FinishEndlessPanel.h"
#include "game/screens/GameUI.h"
#include "game/screens/HintPanel.h"
#include "game/screens/Home.h"
#include "game/screens/MessagePanel.h"
#include "game/screens/RatePanel.h"
#include "game/screens/ResultPanel.h"
#include "game/screens/ResultPanelFail.h"
#include "game/screens/SelectLevelPanel.h"
#include "game/services/FireBaseManager.h"
#include "tests/engine/store/LogCapture.h"
#include "tests/game/HomeKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>

namespace flowtest {

// A template component that counts its creations by label and carries the wiring a hand has: a
// reference inside the content and outcome events aimed at the level map on the root.
class Marker : public zv::Component {
public:
    std::string label;
    zv::Ref<zv::Object> target;
    zv::Event onWin, onLose;

    static std::map<std::string, int>& Created() {
        static std::map<std::string, int> counts;
        return counts;
    }
    void OnCreated() override { ++Created()[label]; }

    template <class B>
    static void Reflect(B& t) {
        t.Field("label", &Marker::label).Field("target", &Marker::target).Field("onWin", &Marker::onWin).Field("onLose", &Marker::onLose);
    }
};

struct LevelFlow : ::testing::Test {
    std::unique_ptr<zv::World> world;
    zv::test::LogCapture log;
    LevelManager* lm = nullptr;
    GameController* gc = nullptr;
    Home* home = nullptr;
    zv::Label* winText = nullptr;
    zv::Label* hintText = nullptr;
    zv::Image* hintImage = nullptr;

    void SetUp() override {
        MyDebug::allowDebug = true;
        log.lines.clear(); // tests that run several cases set up again
        zv::Prefs::Set(zv::PrefsStore::OpenInMemory());
        ForgetReportedPrefs();
        zv::Prefs::Get().SetInt("IQTest", 1); // not a first launch: the IQ stays as the test sets it
        zv::Assets::UnloadUnused();
        zv::Assets::SetRoot(std::string(ZAVUZ_SOURCE_DIR) + "/tests/game/flow/data");
        RegisterAllTypes();
        zv::Registry::Get().Add<Marker>("Marker");
        Marker::Created().clear();
        FireBaseManager::ClearSentEvents();
        zv::Random::Seed(11);
        MixArray::Seed(11);
        world = std::make_unique<zv::World>();
        BuildScene();
    }
    void TearDown() override {
        world.reset();
        zv::Assets::UnloadUnused();
    }

    template <class C>
    C* Make(const std::string& name) {
        return world->CreateObject(name)->AddComponent<C>();
    }
    template <class L>
    L* Part(zv::Component* owner, const std::string& name) {
        return world->CreateObject(name, owner->GetObject())->AddComponent<L>();
    }

    void BuildScene() {
        Make<Localization>("Localization")->SwitchLanguage("en");
        lm = Make<LevelManager>("LevelManager");
        gc = Make<GameController>("GameController");
        gc->levelManager = zv::Ref<LevelManager>(lm);
        gc->currentStar = 3;
        auto* ui = Make<GameUI>("GameUI");
        ui->challengeLevelText = zv::Ref<zv::Label>(Part<zv::Label>(ui, "Title"));
        auto* result = Make<ResultPanel>("ResultPanel");
        winText = Part<zv::Label>(result, "WinText");
        result->winText = zv::Ref<zv::Label>(winText);
        Make<ResultPanelFail>("ResultPanelFail");
        auto* hint = Make<HintPanel>("HintPanel");
        hintText = Part<zv::Label>(hint, "Message");
        hintImage = Part<zv::Image>(hint, "Picture");
        hint->messageText = zv::Ref<zv::Label>(hintText);
        hint->hintImg = zv::Ref<zv::Image>(hintImage);
        Make<RatePanel>("RatePanel");
        Make<MessagePanel>("MessagePanel");
        Make<SelectLevelPanel>("SelectLevelPanel");
        Make<FinishEndlessPanel>("FinishEndlessPanel");
        home = zvtest::AddHomeWithMenu(*world);
        Make<Controller>("Controller");
    }

    // The way a screen starts a level, minus the start sound.
    void Start(int level, GameMode mode) { gc->SetUp(level, mode, false, true); }
    ZavuzAradLevelMap* Map() const { return dynamic_cast<ZavuzAradLevelMap*>(lm->selectedLevelMap.Get()); }

    static bool Shown(const zv::Component* c) { return c && c->GetObject()->ActiveInHierarchy(); }
    static bool Sent(const std::string& event) {
        const auto& e = FireBaseManager::SentEvents();
        return std::find(e.begin(), e.end(), event) != e.end();
    }
    static int CountSent(const std::string& prefix) {
        const auto& e = FireBaseManager::SentEvents();
        return int(std::count_if(e.begin(), e.end(), [&](const std::string& s) { return s.rfind(prefix, 0) == 0; }));
    }
    int Logged(zv::LogLevel level, std::initializer_list<std::string_view> words) const { return log.Count(level, words); }
};

} // namespace flowtest
