#pragma once
// A game world for screen tests: the UI system (so panel clips run), the silent audio device and
// the real sound manager, an in-memory record, the shipped assets and vocabularies, the back-key
// controller, a panel holder, and a level controller for the taps the panels switch.
#include "engine/audio/AudioSourceComponent.h"
#include "engine/core/Assets.h"
#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "engine/os/DeviceClock.h"
#include "engine/os/SettableDeviceClock.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Tween.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "game/GameTypes.h"
#include "game/audio/SoundManager.h"
#include "game/flow/GameController.h"
#include "game/flow/MyDebug.h"
#include "game/localization/Localization.h"
#include "game/screens/BackButtonController.h"
#include "game/screens/Panel.h"
#include "game/screens/PanelManager.h"
#include "game/services/FireBaseManager.h"
#include "tests/engine/store/LogCapture.h"
#include "../GameTestSetup.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace screentest {

// A panel that only counts what reaches it.
class ProbePanel : public Panel {
public:
    int backs = 0, deactivations = 0;
    static inline int created = 0;
    void PostInit() override { ++created; }
    void OnBack() override {
        ++backs;
        Panel::OnBack();
    }
    void Deactive() override {
        ++deactivations;
        Panel::Deactive();
    }
    template <class B>
    static void Reflect(B& t) {
        t.template Base<Panel>();
    }
};

struct ScreenWorld : ::testing::Test {
    zv::SilentAudio* device = nullptr;
    zv::AudioSubsystem audio;
    zv::UiSystem ui;
    std::unique_ptr<zv::World> world;
    zv::test::LogCapture log;
    std::shared_ptr<zv::SettableDeviceClock> clock;
    zv::Object* canvas = nullptr;
    zv::Object* holder = nullptr;
    BackButtonController* back = nullptr;
    GameController* gc = nullptr;

    void SetUp() override {
        MyDebug::allowDebug = true;
        log.lines.clear(); // a test that runs several cases sets up again
        device = zvtest::PrepareGameTest();
        zv::Assets::UnloadUnused();
        clock = std::make_shared<zv::SettableDeviceClock>(zv::DateTime(2026, 6, 1, 12, 0, 0));
        zv::DeviceClock::Set(clock);
        RegisterAllTypes();
        static bool registered = false;
        if (!registered) zv::Registry::Get().Add<ProbePanel>("ProbePanel");
        registered = true;
        ProbePanel::created = 0;
        FireBaseManager::ClearSentEvents();
        zv::Canvas::SetScreenSize({1080, 1920});
        zv::Tween::KillAll();
        zv::Time::SetTimeScale(1);
        world = std::make_unique<zv::World>();
        world->AddSubsystem(&audio);
        world->AddSubsystem(&ui);
        Make<Localization>("Localization")->SwitchLanguage("en");
        if (const zv::Object* prefab = zv::Assets::LoadTemplate("prefabs/SoundManager")) zv::Assets::Instantiate(prefab);
        back = Make<BackButtonController>("BackButtonController");
        gc = Make<GameController>("GameController");
        canvas = world->CreateObject("Canvas");
        canvas->AddComponent<zv::Canvas>();
    }
    void TearDown() override {
        world.reset();
        zv::Time::SetTimeScale(1);
        zv::DeviceClock::Set(nullptr);
        zv::AudioDevice::ShutDown();
        zv::Prefs::Set(nullptr);
        zv::Assets::UnloadUnused();
    }

    template <class C>
    C* Make(const std::string& name, zv::Object* parent = nullptr) {
        return world->CreateObject(name, parent)->AddComponent<C>();
    }

    // A holder of panels, built inactive and then shown, the way the scene loads: every child's
    // fields are in place before any created call.
    template <class... P>
    zv::Object* MakeHolder(std::initializer_list<std::string> names) {
        holder = world->CreateObject("Panels", canvas);
        holder->SetActive(false);
        for (const std::string& n : names) AddProbe(holder, n);
        holder->AddComponent<PanelManager>();
        holder->SetActive(true);
        return holder;
    }

    // A dialog the way the scene has one: a full-screen root with its group and clip, a frame.
    template <class T = ProbePanel>
    T* AddPanel(zv::Object* parent, const std::string& name, const char* controller = "anim/Panel") {
        zv::Object* o = world->CreateObject(name, parent);
        bool was = parent ? parent->ActiveInHierarchy() : true;
        if (was) o->SetActive(false);
        auto* rect = o->AddComponent<zv::UiRect>();
        rect->anchorMin = {0, 0};
        rect->anchorMax = {1, 1};
        o->AddComponent<zv::CanvasGroup>();
        if (controller) {
            auto* a = o->AddComponent<zv::Animator>();
            a->controller = zv::AnimatorController::Load(controller);
            a->updateMode = zv::AnimatorUpdateMode::UnscaledTime;
        }
        world->CreateObject("Panel", o)->AddComponent<zv::UiRect>();
        T* p = o->template AddComponent<T>();
        if (was) o->SetActive(true);
        return p;
    }
    ProbePanel* AddProbe(zv::Object* parent, const std::string& name) { return AddPanel<ProbePanel>(parent, name); }
    ProbePanel* Probe(const std::string& name) const {
        zv::Object* o = holder ? holder->FindChild(name) : nullptr;
        return o ? o->GetComponent<ProbePanel>() : nullptr;
    }

    void Frames(int n) { world->RunFrames(n); }
    // Seconds of the virtual clock, whole frames.
    void Wait(double seconds) { world->RunFrames(int(seconds * 60 + 0.5)); }
    void PressBack() {
        zv::Input::PushBackKey();
        world->Frame();
    }
    static bool Open(const zv::Component* c) { return c && c->GetObject()->ActiveInHierarchy(); }
    int Starts(const std::string& clip) const {
        int n = 0;
        for (auto& p : device->History())
            if (p.clip == clip && !p.swapped) ++n;
        return n;
    }
};

} // namespace screentest
