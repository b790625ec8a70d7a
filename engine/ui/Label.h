#pragma once
// A rich-text label on a UI rect: text with colour, size and bold tags, line breaks and inline
// pictures (<sprite=N> picks entry N of the label's own sprite list), in a font by name and size,
// aligned in the rect. An empty font name draws in the painter's fallback font, so a language
// without a font of its own still shows.
#include "engine/render/text/TextStyle.h"
#include "engine/ui/UiGraphic.h"

#include <string>
#include <vector>

namespace zv {

template <>
struct EnumNames<HAlign> {
    static std::vector<const char*> Names() { return {"Left", "Center", "Right"}; }
};
template <>
struct EnumNames<VAlign> {
    static std::vector<const char*> Names() { return {"Top", "Middle", "Bottom"}; }
};

class Label : public UiGraphic {
public:
    std::string text;
    std::string font;        // a font registry name; empty: the fallback font
    float fontSize = 36;     // canvas pixels per em
    HAlign hAlign = HAlign::Center;
    VAlign vAlign = VAlign::Middle;
    bool richText = true;
    bool wrap = true;
    // The whole text in its font's bold face, whatever text a localizer writes into it.
    bool bold = false;
    float lineSpacing = 1;
    std::vector<std::string> sprites; // pictures for <sprite=N>, asset paths

    void SetText(const std::string& value) { text = value; }
    void SetFont(const std::string& name) { font = name; }
    void SetFontSize(float size) { fontSize = size; }
    TextStyle Style() const;

    void Paint(UiPainter& painter, const UiQuad& quad, float groupAlpha) override;

    template <class B>
    static void Reflect(B& t) {
        t.template Base<UiGraphic>()
            .Field("text", &Label::text)
            .Field("font", &Label::font)
            .Field("fontSize", &Label::fontSize)
            .Field("hAlign", &Label::hAlign)
            .Field("vAlign", &Label::vAlign)
            .Field("richText", &Label::richText)
            .Field("wrap", &Label::wrap)
            .Field("bold", &Label::bold)
            .Field("lineSpacing", &Label::lineSpacing)
            .Field("sprites", &Label::sprites)
            .Method("SetText", &Label::SetText)
            .Method("SetFont", &Label::SetFont)
            .Method("SetFontSize", &Label::SetFontSize);
    }
};

} // namespace zv
