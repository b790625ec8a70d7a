#pragma once
// A rope drawn as a sliced sprite between two objects: every frame its length becomes their
// distance less `offset`, its width stays. Place and turn the sprite along the rope; this only
// stretches it.
#include "engine/core/Fields.h"
#include "engine/render/scene/SpriteRenderer.h"

class lineMag : public zv::Component {
public:
    zv::Ref<zv::SpriteRenderer> line; // drawn Sliced
    float offset = 0;
    zv::Ref<zv::Object> obj1, obj2;

    void OnFrame() override;

    template <class B>
    static void Reflect(B& t) {
        t.Field("line", &lineMag::line)
            .Field("offset", &lineMag::offset)
            .Field("obj1", &lineMag::obj1)
            .Field("obj2", &lineMag::obj2);
    }

private:
    bool warned_ = false;
};
