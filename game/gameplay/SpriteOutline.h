#pragma once
// Rings a touched prop's sprite. While enabled the sprite draws with the outline material; the hand
// sets the ring's width through UpdateOutline (5 while wrapped, 0 when let go).
#include "engine/core/Fields.h"
#include "engine/render/scene/SpriteRenderer.h"

#include <string>

class SpriteOutline : public zv::Component {
public:
    zv::Color color = zv::Color::White();
    zv::Ref<zv::SpriteRenderer> _spriteRenderer; // found on first use
    float _outlineSize = 0;
    std::string _preMat;                         // the sprite's material before the outline
    // The outline material, by the name the renderer knows it by; set on first use.
    static inline std::string _defaultMaterial;

    void OnEnabled() override;
    void OnDisabled() override;
    void UpdateOutline(float outline);

    template <class B>
    static void Reflect(B& t) {
        t.Field("color", &SpriteOutline::color)
            .Field("_spriteRenderer", &SpriteOutline::_spriteRenderer)
            .Field("_outlineSize", &SpriteOutline::_outlineSize)
            .Field("_preMat", &SpriteOutline::_preMat)
            .Method("UpdateOutline", &SpriteOutline::UpdateOutline);
    }

private:
    zv::SpriteRenderer* Sprite();
};
