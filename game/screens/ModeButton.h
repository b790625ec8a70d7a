#pragma once
// One challenge-mode button of the home screen: the lock look until normal mode reaches
// levelToUnlockMode, a dot while the mode has open levels not yet finished, and its answer when
// pressed (start the mode, or say why not).
#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/progress/GameTypesEnums.h"

#include <string>
#include <vector>

class ModeButton : public zv::Component {
public:
    GameMode mode = GameMode::Mode1;
    zv::Ref<zv::Label> text;
    zv::Ref<zv::Object> notiObj;
    bool canSelect = false;
    int levelToUnlockMode = 15;
    zv::Ref<zv::Image> currentSprite;
    std::string lockSprite, unlockSprite;

    void OnEnabled() override;
    void Refresh();
    void OnSelected();
    // The list button beside it: the mode's level list.
    void OpenList();

    template <class B>
    static void Reflect(B& t) {
        t.Field("mode", &ModeButton::mode)
            .Field("text", &ModeButton::text)
            .Field("notiObj", &ModeButton::notiObj)
            .Field("levelToUnlockMode", &ModeButton::levelToUnlockMode)
            .Field("currentSprite", &ModeButton::currentSprite)
            .Field("lockSprite", &ModeButton::lockSprite)
            .Field("unlockSprite", &ModeButton::unlockSprite)
            .Method("OnSelected", &ModeButton::OnSelected)
            .Method("OpenList", &ModeButton::OpenList)
            .Method("Refresh", &ModeButton::Refresh);
    }
};

// A holder of mode buttons.
class ModeButtonManager : public zv::Component {
public:
    zv::Ref<zv::Object> holder;
    std::vector<zv::Ref<ModeButton>> buttons;

    void SetUp();
    // Starts a mode at its unlocked level, with no lives check.
    void OnSelected(int mode);

    template <class B>
    static void Reflect(B& t) {
        t.Field("holder", &ModeButtonManager::holder)
            .Field("buttons", &ModeButtonManager::buttons)
            .Method("SetUp", &ModeButtonManager::SetUp)
            .Method("OnSelected", &ModeButtonManager::OnSelected);
    }
};
