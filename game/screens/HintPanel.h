#pragma once
// The hint dialog: a level's hint as a text or as a picture. It holds the game still while open,
// so its animator runs on unscaled time.
#include "engine/render/scene/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/screens/FreezingDialog.h"

#include <string>

class HintPanel : public SinglePanel<HintPanel, FreezingDialog> {
public:
    zv::Ref<zv::Label> messageText;
    zv::Ref<zv::Image> hintImg;

    void SetUp(const std::string& message, bool overrideBack);
    void SetUp(const zv::Sprite& hintSprite, bool overrideBack);

    template <class B>
    static void Reflect(B& t) {
        t.template Base<FreezingDialog>()
            .Field("messageText", &HintPanel::messageText)
            .Field("hintImg", &HintPanel::hintImg);
    }

private:
    void Freeze();
};
