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
    // Best fit, for texts that differ in length from language to language in a box of fixed size:
    // when the text does not fit the rect at fontSize it is drawn smaller (absolute <size=N> tags
    // shrink with it), but never below minFontSize, where it overflows as any label would. A
    // wrapping label wraps at every size tried and is not made to break a word a smaller size
    // keeps whole; a text that fits keeps fontSize. A single line may stand taller than its rect,
    // as at the full size.
    bool bestFit = false;
    float minFontSize = 20;

    void SetText(const std::string& value) { text = value; }
    void SetFont(const std::string& name) { font = name; }
    void SetFontSize(float size) { fontSize = size; }
    TextStyle Style() const;

    void Paint(UiPainter& painter, const UiQuad& quad, float groupAlpha) override;
    // The size the text is drawn at in a rect of `box` canvas pixels (fontSize without best fit,
    // or when the painter cannot measure).
    float FittedFontSize(UiPainter& painter, Vec2 box);
    // The size the text was drawn at last (0 before the first draw).
    float DrawnFontSize() const { return drawnSize_; }
    // The text with every absolute <size=N> scaled by k (percent sizes follow the base size).
    static std::string ScaleSizeTags(const std::string& text, float k);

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
            .Field("bestFit", &Label::bestFit)
            .Field("minFontSize", &Label::minFontSize)
            .Method("SetText", &Label::SetText)
            .Method("SetFont", &Label::SetFont)
            .Method("SetFontSize", &Label::SetFontSize);
    }

private:
    // What the last fit was worked out for; the fit is measured again only when one changes.
    struct FitInput {
        std::string text, font;
        float fontSize = 0, minFontSize = 0, lineSpacing = 0;
        Vec2 box;
        bool wrap = false, bold = false;
        std::vector<std::string> sprites;
        bool operator==(const FitInput&) const = default;
    };
    FitInput fitInput_;
    bool fitKnown_ = false;
    float fitSize_ = 0;
    std::string fitText_; // the text as drawn at fitSize_
    float drawnSize_ = 0;
};

} // namespace zv
