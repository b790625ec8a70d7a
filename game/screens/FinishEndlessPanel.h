#pragma once
// "More levels are coming" panel shown when a mode has no level with the asked number. The panel
// framework (open/close animations, back key) comes with its issue; this one just shows its text.
#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/ui/Label.h"

class FinishEndlessPanel : public zv::Component {
public:
    static FinishEndlessPanel* Instance() { return instance_.Get(); }
    zv::Ref<zv::Label> messageText;

    void OnCreated() override;
    void SetUp(const std::string& text);
    void Close();

    template <class B>
    static void Reflect(B& t) {
        t.Field("messageText", &FinishEndlessPanel::messageText).Method("Close", &FinishEndlessPanel::Close);
    }

private:
    static inline zv::Ref<FinishEndlessPanel> instance_;
};
