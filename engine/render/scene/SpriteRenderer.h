#pragma once
// A sprite on a scene object: colour and alpha, flips, simple or nine-sliced drawing, and
// per-renderer material values. With the "Sprite-Outline" material, "_OutlineSize" (in the
// sprite's own pixels) and "_OutlineColor" ring the sprite's shape; other materials ignore them.
#include "engine/render/scene/MaterialPropertyBlock.h"
#include "engine/render/scene/Renderer.h"
#include "engine/render/scene/Sprite.h"

#include <array>

namespace zv {

enum class SpriteDrawMode { Simple, Sliced };

template <>
struct EnumNames<SpriteDrawMode> {
    static std::array<const char*, 2> Names() { return {"Simple", "Sliced"}; }
};

// [left, top, right, bottom] in the sprite's own pixels.
template <>
struct FieldTraits<SliceBorders> {
    static void Read(const Json& j, SliceBorders& v, ReadContext& ctx);
    static void Copy(const SliceBorders& s, SliceBorders& d, CopyContext&) { d = s; }
};

class SpriteRenderer : public Renderer {
public:
    static constexpr const char* kDefaultMaterial = "Sprites-Default";
    static constexpr const char* kOutlineMaterial = "Sprite-Outline";

    Sprite sprite;
    Color color = Color::White();
    bool flipX = false, flipY = false;
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;
    Vec2 size{1, 1};         // world units, for sliced drawing
    SliceBorders border{};   // sprite pixels, for sliced drawing
    std::string material = kDefaultMaterial;
    MaterialPropertyBlock properties;

    // Read, change, write back: the values are the renderer's own.
    void GetPropertyBlock(MaterialPropertyBlock& out) const { out = properties; }
    void SetPropertyBlock(const MaterialPropertyBlock& block) { properties = block; }
    bool OutlineShown() const;

    void SetFlipX(bool f) { flipX = f; }
    void SetFlipY(bool f) { flipY = f; }
    void SetMaterial(const std::string& name) { material = name; }
    // Another picture (an asset path), for events wired in data: a sleeping dog that wakes.
    // Keeps the pixels per unit and the pivot: the pictures of one prop share them.
    void SetSprite(const std::string& path) { sprite.path = path; }
    // The world size it covers before the object's scale: the sprite's, or `size` when sliced.
    Vec2 DrawnSize() const;

    void Draw(RenderContext& ctx) override;

    template <class B>
    static void Reflect(B& t) {
        t.template Base<Renderer>()
            .Field("sprite", &SpriteRenderer::sprite)
            .Field("color", &SpriteRenderer::color)
            .Field("flipX", &SpriteRenderer::flipX)
            .Field("flipY", &SpriteRenderer::flipY)
            .Field("drawMode", &SpriteRenderer::drawMode)
            .Field("size", &SpriteRenderer::size)
            .Field("border", &SpriteRenderer::border)
            .Field("material", &SpriteRenderer::material)
            .Field("properties", &SpriteRenderer::properties)
            .Method("SetFlipX", &SpriteRenderer::SetFlipX)
            .Method("SetFlipY", &SpriteRenderer::SetFlipY)
            .Method("SetMaterial", &SpriteRenderer::SetMaterial)
            .Method("SetSprite", &SpriteRenderer::SetSprite);
    }

private:
    SpriteTextureSlot texture_;
};

} // namespace zv
