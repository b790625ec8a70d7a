#pragma once
// The label markup: <color=#RRGGBB> / <color=#RRGGBBAA> ... </color>, <size=N> or <size=N%>
// ... </size>, <b> ... </b>, <sprite=N>, and line breaks (a newline, or the two characters
// backslash-n that localisation files often carry). Tags nest. Anything that is not one of
// these tags, or has a bad value, stays in the text as written; a closing tag with nothing
// open is dropped.
#include "engine/core/Math.h"

#include <string>
#include <string_view>
#include <vector>

namespace zv {

struct RichSpan {
    std::string text; // UTF-8, may hold '\n'; empty for a sprite
    Color color;
    float size = 0;
    bool bold = false;
    int sprite = -1; // index into the caller's sprite list

    bool operator==(const RichSpan&) const = default;
};

class RichText {
public:
    // Adjacent text with the same look is merged into one span.
    static std::vector<RichSpan> Parse(std::string_view text, Color baseColor, float baseSize, bool baseBold = false);
    // "#RRGGBB" or "#RRGGBBAA"; false when it is neither.
    static bool ParseHexColor(std::string_view s, Color& out);
};

} // namespace zv
