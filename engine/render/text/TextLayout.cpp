/*
 * Turns styled spans into positioned pieces of text and pictures, one paragraph at a time. Build
 * decodes the spans into characters, cuts them at newlines and gives each paragraph to a
 * ParagraphLayout, which settles direction, script and font, then breaks lines by measuring, then
 * orders and places the runs of each line. The top of the next line is passed along from paragraph
 * to paragraph while pieces and lines gather in one block. Horizontal alignment comes last because
 * it needs the widest line of the whole block.
 */
#include "engine/render/text/TextLayout.h"

#include "engine/core/Log.h"
#include "engine/render/text/FontRegistry.h"

#include <SDL_ttf.h>

#include <algorithm>

namespace zv {
namespace {

constexpr char32_t kSpriteChar = 0xFFFC;

// One code point or one picture. Bidi class and script are known when it is decoded; rtl and font
// are filled in by Resolve. A picture keeps the Neutral and Common defaults, so it takes its
// direction from its neighbours.
struct Char {
    char32_t cp;
    int span;
    int sprite = -1;
    BidiKind bidi = BidiKind::Neutral;
    Script script = Script::Common;
    bool rtl = false;
    TTF_Font* font = nullptr;
};

// Half-open: end is one past the last character, and equal ends mean an empty line.
struct Range {
    int begin, end;
};

// Spans, style and sprite sizes are only referred to, so they must outlive the object; the
// characters are its own.
class ParagraphLayout {
public:
    ParagraphLayout(FontRegistry& fonts_, std::span<const RichSpan> spans_, const TextStyle& style_,
                    std::span<const Vec2> spriteSizes_, std::vector<Char> chars_)
        : fonts(fonts_), spans(spans_), style(style_), spriteSizes(spriteSizes_), chars(std::move(chars_)) {}

    // Appends this paragraph's lines (unaligned, x from 0) to block; returns the new top.
    float Run(TextBlock& block, float top, float wrapWidth) {
        // Must come first: runs are split by font, direction and script, and both breaking and
        // placing measure runs.
        Resolve();
        std::vector<Range> lines = BreakLines(wrapWidth);
        for (Range line : lines) top = PlaceLine(block, line, top);
        return top;
    }

private:
    FontRegistry& fonts;
    std::span<const RichSpan> spans;
    const TextStyle& style;
    std::span<const Vec2> spriteSizes;
    std::vector<Char> chars;
    bool paraRtl = false;

    // At least 1, so a size such as 0.3 that rounds to 0 still asks for a usable font size.
    int PixelSize(int span) const { return std::max(1, int(std::lround(spans[span].size))); }
    bool IsSpace(int i) const { return chars[i].sprite < 0 && Unicode::IsSpace(chars[i].cp); }

    // Direction, script and font of every character.
    void Resolve() {
        // The first strong character decides for the whole paragraph. With none, as in a line of
        // digits, it stays left to right.
        for (Char& c : chars)
            if (c.bidi == BidiKind::Rtl || c.bidi == BidiKind::Ltr) {
                paraRtl = c.bidi == BidiKind::Rtl;
                break;
            }
        int n = int(chars.size());
        // Strong direction before each character, digits counting as the side they stand in.
        for (int i = 0; i < n; ++i) {
            Char& c = chars[i];
            if (c.bidi == BidiKind::Ltr) c.rtl = false;
            else if (c.bidi == BidiKind::Rtl) c.rtl = true;
            else if (c.bidi == BidiKind::Digit) c.rtl = false;
        }
        for (int i = 0; i < n;) {
            if (chars[i].bidi != BidiKind::Neutral) {
                ++i;
                continue;
            }
            // A stretch of neutrals is settled as one, and falls back to the paragraph's direction
            // at the paragraph's ends or where its two sides disagree.
            int j = i;
            while (j < n && chars[j].bidi == BidiKind::Neutral) ++j;
            bool rtl = paraRtl;
            if (i > 0 && j < n && chars[i - 1].bidi == BidiKind::Digit && chars[j].bidi == BidiKind::Digit) {
                rtl = false; // "10:30", "1,000": separators stay inside the number
            } else {
                // A digit's own rtl is false, so for its surroundings the nearest strong character
                // before it is asked. In Hebrew words around "12", both spaces thus see
                // right-to-left on each side and stay in the Hebrew flow, even in a left-to-right
                // paragraph.
                auto side = [&](int k) {
                    if (chars[k].bidi == BidiKind::Digit) {
                        for (int m = k; m >= 0; --m)
                            if (chars[m].bidi == BidiKind::Rtl || chars[m].bidi == BidiKind::Ltr)
                                return chars[m].bidi == BidiKind::Rtl;
                        return paraRtl;
                    }
                    return chars[k].rtl;
                };
                if (i > 0 && j < n && side(i - 1) == side(j)) rtl = side(i - 1);
            }
            for (int k = i; k < j; ++k) chars[k].rtl = rtl;
            i = j;
        }
        // Common characters take the script around them.
        Script last = Script::Common;
        // The forward pass hands each script on to the Common characters after it; the backward
        // pass then covers those at the start, which had nothing before them. Without this, spaces
        // and punctuation would split runs, since SameRun compares scripts.
        for (Char& c : chars) {
            if (c.script == Script::Common) c.script = last;
            else last = c.script;
        }
        last = Script::Common;
        for (int i = n - 1; i >= 0; --i) {
            if (chars[i].script == Script::Common) chars[i].script = last;
            else last = chars[i].script;
        }
        for (int i = 0; i < n; ++i) {
            Char& c = chars[i];
            if (c.sprite >= 0) continue;
            const RichSpan& sp = spans[c.span];
            // Spaces, marks and digits stay in the previous character's font when it has the
            // glyph, which keeps runs whole. A change of span asks the registry afresh, because
            // size or boldness may differ, and so does a character after a picture, which has no
            // font.
            bool follows = c.bidi == BidiKind::Neutral || Unicode::IsMark(c.cp) || c.bidi == BidiKind::Digit;
            if (follows && i > 0 && chars[i - 1].font && chars[i - 1].span == c.span &&
                TTF_GlyphIsProvided32(chars[i - 1].font, Uint32(c.cp))) {
                c.font = chars[i - 1].font;
            } else {
                c.font = fonts.ForGlyph(style.font, c.cp, PixelSize(c.span), sp.bold);
            }
        }
    }

    // A picture never joins a run, so each one becomes its own piece. Comparing spans also keeps
    // colours apart.
    bool SameRun(int a, int b) const {
        const Char &x = chars[a], &y = chars[b];
        return x.sprite < 0 && y.sprite < 0 && x.span == y.span && x.font == y.font && x.rtl == y.rtl &&
               x.script == y.script;
    }

    std::vector<Range> Runs(int begin, int end) const {
        std::vector<Range> out;
        for (int i = begin; i < end;) {
            int j = i + 1;
            while (j < end && SameRun(i, j)) ++j;
            out.push_back({i, j});
            i = j;
        }
        return out;
    }

    std::string Utf8(int begin, int end) const {
        std::string s;
        for (int i = begin; i < end; ++i) Unicode::Append(s, chars[i].cp);
        return s;
    }

    // The height is the ascent of the font at that spot and the width keeps the picture's
    // proportions: with ascent 40, a 64x32 picture becomes 80x40. An index past the list, or a
    // picture without height, takes no width.
    Vec2 SpriteSize(int i) const {
        const Char& c = chars[i];
        TTF_Font* base = fonts.Get(style.font, PixelSize(c.span), spans[c.span].bold);
        float h = base ? float(TTF_FontAscent(base)) : spans[c.span].size;
        if (c.sprite >= int(spriteSizes.size()) || spriteSizes[c.sprite].y <= 0) return {0, h};
        return {h * spriteSizes[c.sprite].x / spriteSizes[c.sprite].y, h};
    }

    float RunWidth(Range r) const {
        const Char& c = chars[r.begin];
        if (c.sprite >= 0) return SpriteSize(r.begin).x;
        return TextLayout::MeasureRun(c.font, Utf8(r.begin, r.end), c.script, c.rtl);
    }

    // Measures whole runs rather than adding up characters, because kerning and joined letters
    // make a run's width differ from the sum of its parts.
    float Width(int begin, int end) const {
        float w = 0;
        for (Range r : Runs(begin, end)) w += RunWidth(r);
        return w;
    }

    // Tells whether a new line may start at i. The bans are tested first, so they win over a space
    // or a CJK neighbour. Spaces never start a line, so the break falls after them. A picture
    // gives no break of its own: next to Latin letters without a space it stays attached.
    bool BreakBefore(int i) const {
        if (i == 0) return false;
        if (IsSpace(i) || (chars[i].sprite < 0 && Unicode::IsMark(chars[i].cp))) return false;
        // "。" or "!" alone at the start of a line, "「" alone at the end of one, read as mistakes.
        if (chars[i].sprite < 0 && Unicode::NoLineStart(chars[i].cp)) return false;
        if (chars[i - 1].sprite < 0 && Unicode::NoLineEnd(chars[i - 1].cp)) return false;
        if (IsSpace(i - 1)) return true;
        bool prevCjk = chars[i - 1].sprite < 0 && Unicode::BreaksAnywhere(chars[i - 1].cp);
        bool curCjk = chars[i].sprite < 0 && Unicode::BreaksAnywhere(chars[i].cp);
        return prevCjk || curCjk;
    }

    // Greedy: text is cut into units at the allowed breaks, and each unit joins the current line
    // if it fits. With wrap 100 and units of 40, 40 and 30, the first two followed by spaces of
    // 10, the second ends at 90 and stays, while the third would end at 130 and starts a new line.
    std::vector<Range> BreakLines(float wrap) {
        int n = int(chars.size());
        // An empty paragraph still yields one line, which is what gives a blank line its height.
        if (wrap <= 0 || n == 0) return {{0, n}};
        std::vector<Range> lines;
        int lineStart = 0;
        float lineW = 0;
        int unitStart = 0;
        for (int i = 1; i <= n; ++i) {
            if (i < n && !BreakBefore(i)) continue;
            int ub = unitStart, ue = i;
            unitStart = i;
            // Trailing spaces do not count towards the fit, so they may hang over the edge.
            int inkEnd = ue;
            while (inkEnd > ub && IsSpace(inkEnd - 1)) --inkEnd;
            float w = Width(ub, inkEnd);
            // The lineStart test keeps an oversized first unit from leaving an empty line before
            // it.
            if (lineStart < ub && lineW + w > wrap) {
                lines.push_back({lineStart, ub});
                lineStart = ub;
                lineW = 0;
            }
            // A word wider than the line is cut between characters (never before a mark).
            while (lineStart == ub && w > wrap && inkEnd - ub > 1) {
                // At least one character is taken per line, so the loop moves on even when the
                // wrap width is narrower than a character.
                int cut = ub + 1;
                for (int k = ub + 2; k < inkEnd; ++k) {
                    if (chars[k].sprite < 0 && Unicode::IsMark(chars[k].cp)) continue;
                    if (Width(ub, k) > wrap) break;
                    cut = k;
                }
                while (cut < inkEnd && chars[cut].sprite < 0 && Unicode::IsMark(chars[cut].cp)) ++cut;
                // What is left is one character with its marks, which cannot be split, so it
                // overflows.
                if (cut >= inkEnd) break;
                lines.push_back({ub, cut});
                // Moving both keeps the remainder at the start of a line, so it is cut again until
                // it fits. Ten characters of 25 with wrap 100 give lines of 4 and 4, and the last
                // 2 stay open for the next unit.
                ub = lineStart = cut;
                w = Width(ub, inkEnd);
            }
            // The spaces count now because the next unit would stand after them.
            lineW += w + Width(inkEnd, ue);
        }
        lines.push_back({lineStart, n});
        return lines;
    }

    float PlaceLine(TextBlock& block, Range line, float top) {
        // Trailing spaces are dropped so that centred and right-aligned lines line up by their
        // visible ends.
        int end = line.end;
        while (end > line.begin && IsSpace(end - 1)) --end;
        std::vector<Range> runs = Runs(line.begin, end);
        // Visual order: in a right-to-left paragraph the runs go right to left, except that
        // neighbouring left-to-right runs keep their order; the mirror image for LTR.
        std::vector<Range> order = runs;
        // Reverses each stretch of neighbouring runs with the given direction and leaves the
        // others in place.
        auto reverseBlocks = [&](bool rtlBlocks) {
            for (size_t i = 0; i < order.size();) {
                size_t j = i;
                while (j < order.size() && chars[order[j].begin].rtl == rtlBlocks)
                    ++j;
                if (j > i + 1) std::reverse(order.begin() + long(i), order.begin() + long(j));
                i = j == i ? i + 1 : j;
            }
        };
        // For logical runs A 1 2 B, with 1 and 2 left to right, the full reversal gives B 2 1 A,
        // and the second step restores the inner pair: B 1 2 A.
        if (paraRtl) {
            std::reverse(order.begin(), order.end());
            reverseBlocks(false);
        } else {
            reverseBlocks(true);
        }

        TTF_Font* baseFont = fonts.Get(style.font, std::max(1, int(std::lround(style.size))), false);
        float ascent = 0, descent = 0, skip = 0;
        // A line without runs has no fonts to take its height from, so the label's base font
        // stands in.
        if (baseFont && runs.empty()) {
            ascent = float(TTF_FontAscent(baseFont));
            // SDL_ttf reports descent as a negative number below the baseline, hence the sign
            // change.
            descent = float(-TTF_FontDescent(baseFont));
            skip = float(TTF_FontLineSkip(baseFont));
        }
        struct Placed {
            TextPiece piece;
            float ascent;
        };
        // Pieces wait here because their vertical position depends on the line's ascent, known
        // only after the last run.
        std::vector<Placed> placed;
        float x = 0;
        for (Range r : order) {
            const Char& c = chars[r.begin];
            TextPiece piece;
            piece.color = spans[c.span].color;
            piece.rtl = c.rtl;
            piece.script = c.script;
            float asc = 0;
            if (c.sprite >= 0) {
                Vec2 s = SpriteSize(r.begin);
                piece.sprite = c.sprite;
                piece.box = {x, 0, s.x, s.y};
                // A picture stands on the baseline: it can raise the line's ascent but adds no
                // descent.
                asc = s.y;
                ascent = std::max(ascent, asc);
            } else {
                piece.font = c.font;
                piece.text = Utf8(r.begin, r.end);
                float w = TextLayout::MeasureRun(c.font, piece.text, c.script, c.rtl);
                float h = c.font ? float(TTF_FontHeight(c.font)) : 0;
                piece.box = {x, 0, w, h};
                if (c.font) {
                    asc = float(TTF_FontAscent(c.font));
                    ascent = std::max(ascent, asc);
                    descent = std::max(descent, float(-TTF_FontDescent(c.font)));
                    skip = std::max(skip, float(TTF_FontLineSkip(c.font)));
                }
            }
            x += piece.box.w;
            placed.push_back({std::move(piece), asc});
        }
        // A line of pictures only has no skip, so the ascent sets its height. Line spacing scales
        // the height but not the baseline, so extra space goes below the text.
        float height = std::max(skip, ascent + descent) * style.lineSpacing;
        int first = int(block.pieces.size());
        for (Placed& p : placed) {
            // Puts all pieces on one baseline: with top 100 and line ascent 40, a piece of ascent
            // 25 starts at 115.
            p.piece.box.y = top + ascent - p.ascent;
            block.pieces.push_back(std::move(p.piece));
        }
        block.lines.push_back({top, height, x, paraRtl, first, int(placed.size())});
        return top + height;
    }
};

} // namespace

// The settings stay on the font until the next call, so this belongs directly before each
// measuring or rendering.
void TextLayout::Configure(TTF_Font* font, Script script, bool rtl) {
    if (!font) return;
    TTF_SetFontDirection(font, rtl ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
    TTF_SetFontScriptName(font, Unicode::ScriptTag(script));
}

// Gives 0 for a missing font, empty text or a failed measurement, so such a run takes no room on
// the line.
float TextLayout::MeasureRun(TTF_Font* font, const std::string& text, Script script, bool rtl) {
    if (!font || text.empty()) return 0;
    Configure(font, script, rtl);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
    return float(w);
}

TextBlock TextLayout::Build(FontRegistry& fonts, std::span<const RichSpan> spans, const TextStyle& style,
                            float wrapWidth, std::span<const Vec2> spriteSizes) {
    TextBlock block;
    std::vector<Char> para;
    float top = 0;
    // Called at each newline and once after the last span, so "a\n" makes two lines and empty text
    // makes one. The clear puts the moved-from vector back into a known state for the next
    // paragraph.
    auto flush = [&] {
        top = ParagraphLayout(fonts, spans, style, spriteSizes, std::move(para)).Run(block, top, wrapWidth);
        para.clear();
    };
    for (int s = 0; s < int(spans.size()); ++s) {
        const RichSpan& span = spans[s];
        if (span.sprite >= 0) {
            // Newlines are the only paragraph ends, so pictures and changes of span stay within
            // the current paragraph.
            para.push_back({kSpriteChar, s, span.sprite});
            continue;
        }
        for (const Unicode::CodePoint& cp : Unicode::Decode(span.text)) {
            if (cp.value == '\n') {
                flush();
                continue;
            }
            para.push_back({cp.value, s, -1, Unicode::BidiOf(cp.value), Unicode::ScriptOf(cp.value)});
        }
    }
    flush();

    float width = 0;
    for (const TextLine& l : block.lines) width = std::max(width, l.width);
    // Lines are aligned inside the widest one; the block is aligned in its box when drawn.
    for (const TextLine& l : block.lines) {
        float shift = style.hAlign == HAlign::Left ? 0 : style.hAlign == HAlign::Right ? width - l.width
                                                                                      : (width - l.width) * 0.5f;
        // A line moves by whole pixels, which keeps the spacing of its pieces when Rasterise
        // rounds their positions: centring 121 in 200 gives 39.5, so 40.
        shift = std::round(shift);
        for (int i = l.firstPiece; i < l.firstPiece + l.pieceCount; ++i) block.pieces[i].box.x += shift;
    }
    // The width leaves out trailing spaces, and the height is where the next line would start.
    block.size = {width, top};
    return block;
}

} // namespace zv
