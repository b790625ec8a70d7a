#pragma once
// The message box: a title, a message and one button that closes it. The callers pass texts that
// are already localized.
#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/ui/Label.h"

#include <string>

class MessagePanel : public zv::Component {
public:
    static MessagePanel* Instance() { return instance_.Get(); }

    zv::Ref<zv::Label> messageText;
    zv::Ref<zv::Label> titleText;
    bool overrideBack = false;

    void OnCreated() override;
    void SetUp(const std::string& message, const std::string& title, bool overrideBack);
    // No close animation yet: closing hides at once.
    void Close() { Deactive(); }
    void Deactive();

    template <class B>
    static void Reflect(B& t) {
        t.Field("messageText", &MessagePanel::messageText)
            .Field("titleText", &MessagePanel::titleText)
            .Method("Close", &MessagePanel::Close)
            .Method("Deactive", &MessagePanel::Deactive);
    }

private:
    static inline zv::Ref<MessagePanel> instance_;
};
