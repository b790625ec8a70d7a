#pragma once
// "More levels are coming": shown when a mode has no level with the asked number. Closing it (its
// button or the back key) brings the home screen back.
#include "engine/ui/Label.h"
#include "game/screens/Panel.h"

class FinishEndlessPanel : public Panel {
public:
    static FinishEndlessPanel* Instance() { return instance_.Get(); }
    zv::Ref<zv::Label> messageText;

    void PostInit() override { instance_ = zv::Ref<FinishEndlessPanel>(this); }
    void SetUp(const std::string& text);
    void Close() override;

    template <class B>
    static void Reflect(B& t) {
        t.template Base<Panel>().Field("messageText", &FinishEndlessPanel::messageText);
    }

private:
    static inline zv::Ref<FinishEndlessPanel> instance_;
};
