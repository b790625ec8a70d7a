/*
 * Swaps the sprite's material while the component is enabled and puts the saved one back
 * afterwards. Width and colour travel separately, through the sprite's property block.
 */
#include "game/gameplay/SpriteOutline.h"

#include "game/flow/MyDebug.h"

zv::SpriteRenderer* SpriteOutline::Sprite() {
    if (!_spriteRenderer) _spriteRenderer = zv::Ref<zv::SpriteRenderer>(GetComponent<zv::SpriteRenderer>());
    return _spriteRenderer.Get();
}

void SpriteOutline::OnEnabled() {
    zv::SpriteRenderer* sprite = Sprite();
    if (!sprite) {
        MyDebug::LogWarning("SpriteOutline: no SpriteRenderer on this object", GetObject());
        return;
    }
    // The name is shared by all outlines and filled only while empty, so one set earlier stays.
    if (_defaultMaterial.empty()) _defaultMaterial = zv::SpriteRenderer::kOutlineMaterial;
    // Must be saved before the swap, or disabling would restore the outline itself.
    _preMat = sprite->material;
    sprite->material = _defaultMaterial;
    UpdateOutline(_outlineSize);
}

void SpriteOutline::OnDisabled() {
    if (zv::SpriteRenderer* sprite = Sprite()) sprite->material = _preMat;
}

void SpriteOutline::UpdateOutline(float outline) {
    zv::SpriteRenderer* sprite = Sprite();
    if (!sprite) return;
    zv::MaterialPropertyBlock block;
    // Reading the current block first keeps the other properties set on this sprite.
    sprite->GetPropertyBlock(block);
    block.SetFloat("_OutlineSize", outline);
    block.SetColor("_OutlineColor", color);
    sprite->SetPropertyBlock(block);
}
