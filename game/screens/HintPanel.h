#pragma once
// The hint dialog: a level's hint as a text or as a picture. It holds the game still while open.
#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/render/scene/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

#include <string>

class HintPanel : public zv::Component {
public:
    static HintPanel* Instance() { return instance_.Get(); }

    zv::Ref<zv::Label> messageText;
    zv::Ref<zv::Image> hintImg;
    bool overrideBack = false;

    void OnCreated() override;
    void SetUp(const std::string& message, bool overrideBack);
    void SetUp(const zv::Sprite& hintSprite, bool overrideBack);
    void Show();
    void Close() { Deactive(); }
    void Deactive();
    void ChangeCanTap();

    template <class B>
    static void Reflect(B& t) {
        t.Field("messageText", &HintPanel::messageText)
            .Field("hintImg", &HintPanel::hintImg)
            .Method("Close", &HintPanel::Close)
            .Method("Deactive", &HintPanel::Deactive)
            .Method("ChangeCanTap", &HintPanel::ChangeCanTap);
    }

private:
    static inline zv::Ref<HintPanel> instance_;
    void Freeze();
};
