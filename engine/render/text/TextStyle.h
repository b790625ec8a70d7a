#pragma once
// How a label looks: the font by registry name, its pixel size, base colour and alignment.
#include "engine/core/Math.h"

#include <string>

namespace zv {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

struct TextStyle {
    std::string font = "DejaVuSans";
    float size = 48;             // pixels per em
    Color color = Color::White(); // alpha is applied when drawing, so fades don't re-rasterise
    HAlign hAlign = HAlign::Center;
    VAlign vAlign = VAlign::Middle;
    bool wrap = false;           // wrap at the box width
    float lineSpacing = 1.0f;
    bool bold = false;           // the whole text in the font's bold face (markup may add more)
};

} // namespace zv
