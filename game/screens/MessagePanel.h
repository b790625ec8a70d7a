#pragma once
// The message box: a title, a message and one button that closes it. The callers pass texts that
// are already localized. While it is open the level does not take taps.
#include "engine/ui/Label.h"
#include "game/screens/Panel.h"

#include <string>

class MessagePanel : public SinglePanel<MessagePanel> {
public:
    zv::Ref<zv::Label> messageText;
    zv::Ref<zv::Label> titleText;

    void SetUp(const std::string& message, const std::string& title, bool overrideBack);
    void Deactive() override;

    template <class B>
    static void Reflect(B& t) {
        t.template Base<Panel>()
            .Field("messageText", &MessagePanel::messageText)
            .Field("titleText", &MessagePanel::titleText);
    }
};
