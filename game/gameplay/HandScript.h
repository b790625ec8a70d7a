#pragma once
// On the hand object: tells the arm whether the hand is pressed against a solid, and swaps the
// hand's picture between open and grabbing.
#include "engine/core/Fields.h"
#include "engine/render/scene/SpriteRenderer.h"

class HandScript : public zv::Component {
public:
    bool onTouch = false;               // in a (non-trigger) collision now; the last event wins
    zv::Ref<zv::SpriteRenderer> main;   // the hand's own sprite, taken before the first frame
    zv::Sprite handNor, handGrap;       // open and grabbing

    void OnFirstFrame() override;
    void OnCollisionBegin(const zv::Contact&) override { onTouch = true; }
    void OnCollisionEnd(const zv::Contact&) override { onTouch = false; }
    void SetGrapHand();
    void SetGrapNor();

    template <class B>
    static void Reflect(B& t) {
        t.Field("onTouch", &HandScript::onTouch)
            .Field("main", &HandScript::main)
            .Field("handNor", &HandScript::handNor)
            .Field("handGrap", &HandScript::handGrap)
            .Method("SetGrapHand", &HandScript::SetGrapHand)
            .Method("SetGrapNor", &HandScript::SetGrapNor);
    }
};
