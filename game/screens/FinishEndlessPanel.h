#pragma once
// "More levels are coming": shown when a mode has no level with the asked number. Closing it (its
// button or the back key) brings the home screen back.
#include "engine/ui/Label.h"
#include "game/screens/Panel.h"

class FinishEndlessPanel : public SinglePanel<FinishEndlessPanel> {
public:
    zv::Ref<zv::Label> messageText;

    void SetUp(const std::string& text);
    void Close() override;

    template <class B>
    static void Reflect(B& t) {
        t.template Base<Panel>().Field("messageText", &FinishEndlessPanel::messageText);
    }
};
