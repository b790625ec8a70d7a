#pragma once
// The message box: a title, a message and one button that closes it. The callers pass texts that
// are already localized. While it is open the level does not take taps.
#include "engine/ui/Label.h"
#include "game/screens/Panel.h"

#include <string>

class MessagePanel : public Panel {
public:
    static MessagePanel* Instance() { return instance_.Get(); }

    zv::Ref<zv::Label> messageText;
    zv::Ref<zv::Label> titleText;

    void PostInit() override { instance_ = zv::Ref<MessagePanel>(this); }
    void SetUp(const std::string& message, const std::string& title, bool overrideBack);
    void Deactive() override;

    template <class B>
    static void Reflect(B& t) {
        t.template Base<Panel>()
            .Field("messageText", &MessagePanel::messageText)
            .Field("titleText", &MessagePanel::titleText);
    }

private:
    static inline zv::Ref<MessagePanel> instance_;
};
