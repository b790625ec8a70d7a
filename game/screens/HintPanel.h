#pragma once
// The hint dialog: a level's hint as a text or as a picture. It holds the game still while open,
// so its animator runs on unscaled time.
#include "engine/render/scene/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/screens/Panel.h"

#include <string>

class HintPanel : public Panel {
public:
    static HintPanel* Instance() { return instance_.Get(); }

    zv::Ref<zv::Label> messageText;
    zv::Ref<zv::Image> hintImg;

    void PostInit() override { instance_ = zv::Ref<HintPanel>(this); }
    void SetUp(const std::string& message, bool overrideBack);
    void SetUp(const zv::Sprite& hintSprite, bool overrideBack);
    void Deactive() override;
    void ChangeCanTap();

    template <class B>
    static void Reflect(B& t) {
        t.template Base<Panel>()
            .Field("messageText", &HintPanel::messageText)
            .Field("hintImg", &HintPanel::hintImg)
            .Method("ChangeCanTap", &HintPanel::ChangeCanTap);
    }

private:
    static inline zv::Ref<HintPanel> instance_;
    void Freeze();
};
