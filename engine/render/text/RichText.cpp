/*
 * Turns label markup into a flat list of styled spans in one left-to-right pass. Run offers
 * whatever lies between a '<' and the next '>' to Tag and hands other text to Emit. Tag changes
 * the style state or adds a sprite span, and Emit reads that state to extend the last span or
 * start a new one. A tag that is refused leaves the state untouched, and its '<' then goes out as
 * ordinary text.
 */
#include "engine/render/text/RichText.h"

#include <charconv>

namespace zv {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The whole string must be a number: "12" passes, "12px" fails because parsing stops before the
// end.
bool ParseNumber(std::string_view s, float& out) {
    if (s.empty()) return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

// Each attribute keeps its own stack, so "<b><color=..></b></color>" closes what it names and
// nothing else.
class Parser {
public:
    // The base colour and size sit at the bottom of their stacks and are never popped, so back()
    // is always valid.
    Parser(Color color, float size, bool bold) : colors{color}, sizes{size}, baseBold(bold) {}

    std::vector<RichSpan> Run(std::string_view text) {
        size_t i = 0;
        while (i < text.size()) {
            char c = text[i];
            if (c == '<') {
                size_t close = text.find('>', i + 1);
                if (close != std::string_view::npos && Tag(text.substr(i + 1, close - i - 1))) {
                    i = close + 1;
                    continue;
                }
            } else if (c == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
                Emit("\n");
                i += 2;
                continue;
            } else if (c == '\r') {
                ++i; // Windows line ends from hand-edited files
                continue;
            }
            // Going byte by byte keeps UTF-8 intact: the style changes only at a tag, so Emit
            // appends the bytes of one character to the same span.
            Emit(std::string_view(&text[i], 1));
            ++i;
        }
        // The spans are moved out, so a Parser serves one Run.
        return std::move(spans);
    }

private:
    std::vector<Color> colors;
    std::vector<float> sizes;
    bool baseBold;
    int boldDepth = 0;
    std::vector<RichSpan> spans;

    bool Bold() const { return baseBold || boldDepth > 0; }

    void Emit(std::string_view piece) {
        // A sprite span never takes text; what follows a picture starts a new span.
        if (!spans.empty() && spans.back().sprite < 0 && spans.back().color == colors.back() &&
            spans.back().size == sizes.back() && spans.back().bold == Bold()) {
            spans.back().text.append(piece);
            return;
        }
        spans.push_back({std::string(piece), colors.back(), sizes.back(), Bold(), -1});
    }

    bool Tag(std::string_view tag) {
        if (tag == "b") {
            ++boldDepth;
            return true;
        }
        if (tag == "/b") {
            boldDepth = std::max(0, boldDepth - 1);
            return true;
        }
        if (tag == "/color") {
            if (colors.size() > 1) colors.pop_back();
            return true;
        }
        if (tag == "/size") {
            if (sizes.size() > 1) sizes.pop_back();
            return true;
        }
        if (tag.starts_with("color=")) {
            Color col;
            if (!RichText::ParseHexColor(tag.substr(6), col)) return false;
            colors.push_back(col);
            return true;
        }
        if (tag.starts_with("size=")) {
            std::string_view v = tag.substr(5);
            bool percent = !v.empty() && v.back() == '%';
            if (percent) v.remove_suffix(1);
            float n = 0;
            // Written as !(n > 0) so that NaN is refused along with zero and negatives.
            if (!ParseNumber(v, n) || !(n > 0)) return false;
            // A percentage is of the base size, not the enclosing one: with base 48, 50% gives 24
            // even inside <size=200%>.
            sizes.push_back(percent ? sizes.front() * n / 100.0f : n);
            return true;
        }
        if (tag.starts_with("sprite=")) {
            float n = -1;
            // Negative values are refused because -1 marks a text span.
            if (!ParseNumber(tag.substr(7), n) || n < 0 || n != std::floor(n)) return false;
            spans.push_back({"", colors.back(), sizes.back(), Bold(), int(n)});
            return true;
        }
        return false;
    }
};

} // namespace

bool RichText::ParseHexColor(std::string_view s, Color& out) {
    if (s.size() != 7 && s.size() != 9) return false;
    if (s[0] != '#') return false;
    int v[4] = {0, 0, 0, 255};
    // Seven characters give three rounds and leave alpha at 255; nine give four. In "#FF8000" the
    // second round reads '8' and '0', so 8 * 16 + 0 = 128.
    for (size_t k = 0; k < (s.size() - 1) / 2; ++k) {
        int hi = HexDigit(s[1 + 2 * k]), lo = HexDigit(s[2 + 2 * k]);
        if (hi < 0 || lo < 0) return false;
        v[k] = hi * 16 + lo;
    }
    out = Color::FromBytes(v[0], v[1], v[2], v[3]);
    return true;
}

std::vector<RichSpan> RichText::Parse(std::string_view text, Color baseColor, float baseSize, bool baseBold) {
    return Parser(baseColor, baseSize, baseBold).Run(text);
}

} // namespace zv
