#include "engine/ui/Label.h"

namespace zv {

TextStyle Label::Style() const {
    TextStyle s;
    s.font = font;
    s.size = fontSize;
    s.color = color;
    s.hAlign = hAlign;
    s.vAlign = vAlign;
    s.wrap = wrap;
    s.lineSpacing = lineSpacing;
    s.bold = bold;
    return s;
}

void Label::Paint(UiPainter& painter, const UiQuad& quad, float groupAlpha) {
    if (text.empty()) return;
    UiTextDraw d;
    d.quad = quad;
    d.text = text;
    d.style = Style();
    d.style.color = DrawColor(groupAlpha);
    d.richText = richText;
    d.sprites = sprites;
    painter.DrawText(d);
}

} // namespace zv
