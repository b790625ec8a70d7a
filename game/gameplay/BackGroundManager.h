#pragma once
// Switches the picture behind a level. The latest one created is the one reached through Instance.
#include "engine/core/Fields.h"
#include "engine/render/scene/SpriteRenderer.h"
#include "game/progress/GameTypesEnums.h"

#include <vector>

class BackGroundManager : public zv::Component {
public:
    static BackGroundManager* Instance() { return instance_.Get(); }

    zv::Ref<zv::SpriteRenderer> backGroundImg;
    std::vector<zv::Sprite> bgSprites;
    std::vector<zv::Sprite> modeSprites; // kept with the data; nothing shows them

    void OnCreated() override { instance_ = zv::Ref<BackGroundManager>(this); }

    // Shows entry id of bgSprites; an id out of range is logged and changes nothing.
    void Set(int id);
    // Pictures by mode are not used: this only says it was asked.
    void Set(GameMode mode);
    void Clear() {}

    // "Set" by name takes the id; the mode form is for code.
    template <class B>
    static void Reflect(B& t) {
        t.Field("backGroundImg", &BackGroundManager::backGroundImg)
            .Field("bgSprites", &BackGroundManager::bgSprites)
            .Field("modeSprites", &BackGroundManager::modeSprites)
            .Method("Set", static_cast<void (BackGroundManager::*)(int)>(&BackGroundManager::Set))
            .Method("Clear", &BackGroundManager::Clear);
    }

private:
    static inline zv::Ref<BackGroundManager> instance_;
};
