#pragma once
// Lays rich text out into positioned pieces: each piece is a run of one font, one script and
// one direction, shaped as a whole by SDL_ttf/HarfBuzz. Lines break at spaces, between CJK
// characters, or anywhere inside a word too long for the width. A paragraph whose first
// strong character is Arabic or Hebrew reads right to left; runs of the other direction keep
// their own order inside it (numbers and Latin names in Arabic sentences).
#include "engine/render/Rect.h"
#include "engine/render/text/RichText.h"
#include "engine/render/text/TextStyle.h"
#include "engine/render/text/Unicode.h"

#include <span>
#include <string>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace zv {

class FontRegistry;

struct TextPiece {
    std::string text;         // UTF-8 in logical order; empty for a sprite
    TTF_Font* font = nullptr;
    Script script = Script::Common;
    bool rtl = false;
    Color color;
    Rect box;                 // in block pixels, top-left origin
    int sprite = -1;
};

struct TextLine {
    float top = 0, height = 0, width = 0;
    bool rtl = false;
    int firstPiece = 0, pieceCount = 0;
};

struct TextBlock {
    std::vector<TextPiece> pieces; // in visual order, left to right, line by line
    std::vector<TextLine> lines;
    Vec2 size;
};

class TextLayout {
public:
    // spriteSizes[i] is the drawn size of <sprite=i>; pictures are scaled to the line's text height.
    static TextBlock Build(FontRegistry& fonts, std::span<const RichSpan> spans, const TextStyle& style,
                           float wrapWidth, std::span<const Vec2> spriteSizes);
    // Sets the direction and script HarfBuzz shapes with; the font objects are shared.
    static void Configure(TTF_Font* font, Script script, bool rtl);
    static float MeasureRun(TTF_Font* font, const std::string& text, Script script, bool rtl);
};

} // namespace zv
