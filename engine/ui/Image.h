#pragma once
// A picture on a UI rect: simple (stretched to the rect, or fitted when preserveAspect), sliced
// (nine-slice with the sprite's borders) or filled (a horizontal, vertical or radial share of
// it, for loading bars and timers). An override sprite, when set, is shown instead of the sprite.
#include "engine/ui/UiGraphic.h"

#include <string>
#include <vector>

namespace zv {

template <>
struct EnumNames<ImageType> {
    static std::vector<const char*> Names() { return {"Simple", "Sliced", "Filled"}; }
};
template <>
struct EnumNames<UiFillMethod> {
    static std::vector<const char*> Names() { return {"Horizontal", "Vertical", "Radial360"}; }
};

// Borders in a file: [left, top, right, bottom].
template <>
struct FieldTraits<UiBorder> {
    static void Read(const Json& j, UiBorder& v, ReadContext& ctx) {
        if (!j.is_array() || j.size() != 4) return ctx.Fail("expected [left, top, right, bottom]");
        for (auto& e : j)
            if (!e.is_number()) return ctx.Fail("expected numbers");
        v = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j[3].get<float>()};
    }
    static void Copy(const UiBorder& s, UiBorder& d, CopyContext&) { d = s; }
};

class Image : public UiGraphic {
public:
    std::string sprite;         // asset path, e.g. "sprites/coin.svg"; empty: a plain rectangle
    std::string overrideSprite; // shown instead of sprite when not empty
    ImageType type = ImageType::Simple;
    UiBorder border;            // for sliced images
    UiFillMethod fillMethod = UiFillMethod::Horizontal;
    float fillAmount = 1;
    bool preserveAspect = false;

    const std::string& ShownSprite() const { return overrideSprite.empty() ? sprite : overrideSprite; }
    void SetSprite(const std::string& path) { sprite = path; }
    void SetOverrideSprite(const std::string& path) { overrideSprite = path; }
    void SetFillAmount(float amount) { fillAmount = Clamp01(amount); }
    // Sizes the rect to the shown sprite's native size (asks the active painter; a sprite of
    // unknown size leaves the rect as it is, with a warning).
    void SetNativeSize();
    // The part of a rect the picture covers when it keeps the sprite's aspect: the rect shrinks
    // along one axis towards the pivot. Normalised, y up: (0, 0, 1, 1) is the whole rect.
    static void FitAspect(Vec2 spriteSize, Vec2 rectSize, Vec2 pivot, Vec2& min, Vec2& size);

    void Paint(UiPainter& painter, const UiQuad& quad, float groupAlpha) override;

    template <class B>
    static void Reflect(B& t) {
        t.template Base<UiGraphic>()
            .Field("sprite", &Image::sprite)
            .Field("overrideSprite", &Image::overrideSprite)
            .Field("type", &Image::type)
            .Field("border", &Image::border)
            .Field("fillMethod", &Image::fillMethod)
            .Field("fillAmount", &Image::fillAmount)
            .Field("preserveAspect", &Image::preserveAspect)
            .Method("SetSprite", &Image::SetSprite)
            .Method("SetOverrideSprite", &Image::SetOverrideSprite)
            .Method("SetFillAmount", &Image::SetFillAmount)
            .Method("SetNativeSize", &Image::SetNativeSize);
    }
};

} // namespace zv
