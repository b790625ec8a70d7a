#pragma once
// The quit dialog: its text and buttons are in the scene. Nothing in the game opens it (the back
// key on the home screen does nothing); it is kept for a build that wants to ask before quitting.
#include "engine/ui/Label.h"
#include "game/screens/Panel.h"

class QuitPanel : public SinglePanel<QuitPanel> {
public:
    zv::Ref<zv::Label> messageText; // filled in the scene

    // The dialog is filled in the scene; opening it only shows it.
    void SetUp() { Show(); }
    // Ends the application.
    void Quit();
    void Close() override { Panel::Close(); }

    template <class B>
    static void Reflect(B& t) {
        t.template Base<Panel>()
            .Field("messageText", &QuitPanel::messageText)
            .Method("SetUp", &QuitPanel::SetUp)
            .Method("Quit", &QuitPanel::Quit);
    }
};
