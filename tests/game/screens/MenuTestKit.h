#pragma once
// The screen world plus what the home screen's pages lean on: the catalogue's level counts, the
// application controller (challenge unlocks, level starts), a message box whose text can be read,
// a home screen, and the shipped screen templates copied in as the game scene holds them.
#include "PanelTestKit.h"

#include "engine/ui/Label.h"
#include "game/flow/Controller.h"
#include "game/flow/LevelManager.h"
#include "game/progress/PrefInfo.h"
#include "game/progress/PrefKeys.h"
#include "game/screens/Home.h"
#include "game/screens/MessagePanel.h"
#include "game/services/MasterControl.h"

namespace screentest {

struct MenuWorld : ScreenWorld {
    MessagePanel* message = nullptr;
    zv::Label* messageLabel = nullptr;
    Home* home = nullptr;
    MasterControl* hub = nullptr;

    void SetUp() override {
        ScreenWorld::SetUp();
        hub = Make<MasterControl>("MasterControl");
        gc->levelManager = zv::Ref<LevelManager>(Make<LevelManager>("LevelManager"));
        Make<Controller>("Controller");
        message = AddPanel<MessagePanel>(canvas, "MessagePanel", nullptr);
        messageLabel = world->CreateObject("Message", message->GetObject())->AddComponent<zv::Label>();
        message->messageText = zv::Ref<zv::Label>(messageLabel);
        zv::Object* h = world->CreateObject("Home", canvas);
        h->AddComponent<zv::UiRect>();
        home = h->AddComponent<Home>();
        home->levelText = zv::Ref<zv::Label>(world->CreateObject("LevelText", h)->AddComponent<zv::Label>());
        home->PostInit();
    }
    // A copy of a shipped screen template under the canvas, the way the scene file includes it.
    template <class T>
    T* Screen(const std::string& name) {
        const zv::Object* t = zv::Assets::LoadTemplate("screens/" + name);
        EXPECT_NE(t, nullptr) << name;
        if (!t) return nullptr;
        zv::Object* o = zv::Assets::Instantiate(t, canvas);
        Frames(1);
        return o->GetComponent<T>();
    }
    std::string Message() const { return Open(message) && messageLabel ? messageLabel->text : std::string(); }
    void CloseMessage() {
        if (Open(message)) message->Deactive();
    }
    static std::string Text(const char* path) { return Localization::GetEntry(nullptr, path).Content; }
    int Clicks() const {
        auto* s = SoundManager::Instance();
        auto clip = s && s->soundPrefab ? s->soundPrefab->GetClip(SFX::clickSFX) : nullptr;
        return clip ? Starts(clip->Name()) : -1;
    }
    bool Started(const std::string& what) const { return log.Count(zv::LogLevel::Info, {"LEVEL: " + what}) > 0; }
};

} // namespace screentest
