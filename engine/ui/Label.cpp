#include "engine/ui/Label.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace zv {

namespace {

// Scripts whose lines break between characters: a word of them never needs to fit whole.
bool BreaksAnywhere(char32_t c) {
    return (c >= 0x2E80 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
           c >= 0x20000;
}

bool HasBreakAnywhere(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        unsigned char b = s[i];
        int n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 1;
        if (i + n > s.size()) return false;
        char32_t c = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
        for (int k = 1; k < n; ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        if (BreaksAnywhere(c)) return true;
        i += n;
    }
    return false;
}

// The words a wrapping layout keeps whole: runs between spaces and line breaks (a newline or
// the backslash-n localisation files carry).
std::vector<std::string_view> Words(std::string_view s) {
    std::vector<std::string_view> out;
    size_t start = 0;
    auto cut = [&](size_t end) {
        if (end > start) out.push_back(s.substr(start, end - start));
    };
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            cut(i);
            start = i + 1;
        } else if (c == '\\' && i + 1 < s.size() && s[i + 1] == 'n') {
            cut(i);
            start = i + 2;
            ++i;
        }
    }
    cut(s.size());
    return out;
}

// The first line of a text, which an unwrapped layout keeps on one line.
std::string_view FirstLine(std::string_view s) {
    size_t nl = std::min(s.find('\n'), s.find("\\n"));
    return nl == std::string_view::npos ? s : s.substr(0, nl);
}

} // namespace

std::string Label::ScaleSizeTags(const std::string& text, float k) {
    if (k == 1) return text;
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        size_t tag = text.find("<size=", i);
        if (tag == std::string::npos) break;
        size_t num = tag + 6;
        size_t close = text.find('>', num);
        if (close == std::string::npos) break;
        std::string value = text.substr(num, close - num);
        char* end = nullptr;
        double n = std::strtod(value.c_str(), &end);
        out.append(text, i, num - i);
        if (!value.empty() && end == value.c_str() + value.size() && n > 0) {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%g", std::round(n * k * 10) / 10);
            out += buf;
        } else {
            out += value; // a percent or a bad value: left as written
        }
        i = close;
    }
    out.append(text, i, std::string::npos);
    return out;
}

float Label::FittedFontSize(UiPainter& painter, Vec2 box) {
    if (!bestFit || text.empty() || !(fontSize > 0)) return fontSize;
    FitInput in{text, font, fontSize, minFontSize, lineSpacing, box, wrap, bold, sprites};
    if (fitKnown_ && in == fitInput_) return fitSize_;

    UiTextDraw d;
    d.style = Style();
    d.style.color = DrawColor(1); // as drawn, so the draw finds the measured layout
    d.richText = richText;
    d.sprites = sprites;
    bool unknown = false;
    auto measure = [&](std::string_view t, float size, bool wrapped) {
        d.text = t;
        d.style.size = size;
        d.style.wrap = wrapped;
        return painter.MeasureText(d, box.x);
    };
    // Most texts fit as they are: one unwrapped layout tells, and a text that fits on its lines
    // unwrapped fits wrapped too, word for word.
    const Vec2 unwrapped = measure(text, fontSize, false);
    const bool oneLine = text.find('\n') == std::string::npos && text.find("\\n") == std::string::npos;
    if ((unwrapped.x > 0 || unwrapped.y > 0) && unwrapped.x <= box.x + 0.5f &&
        (oneLine || unwrapped.y <= box.y + 0.5f)) {
        fitInput_ = std::move(in);
        fitKnown_ = true;
        fitSize_ = fontSize;
        return fontSize;
    }
    // The widest word a wrapping layout keeps whole: it must fit the width at any size chosen.
    // No word needs a look of its own when every line of the text fits the width unwrapped.
    std::string_view widest;
    float widestWidth = 0;
    if (wrap && unwrapped.x > box.x + 0.5f)
        for (std::string_view w : Words(text)) {
            if (HasBreakAnywhere(w)) continue;
            float width = measure(w, fontSize, false).x;
            if (width > widestWidth) widest = w, widestWidth = width;
        }
    std::string widestScaled;
    auto fits = [&](float size) {
        float k = size / fontSize;
        std::string t = ScaleSizeTags(text, k);
        Vec2 m = measure(t, size, wrap);
        if (m.x <= 0 && m.y <= 0) unknown = true;
        if (m.x > box.x + 0.5f) return false;
        // A single line may stand taller than the box, as at the full size.
        if (m.y > box.y + 0.5f && m.y > measure(FirstLine(t), size, false).y + 0.5f) return false;
        if (widest.empty()) return true;
        widestScaled = ScaleSizeTags(std::string(widest), k);
        return measure(widestScaled, size, false).x <= box.x + 0.5f;
    };

    float low = std::min(std::max(minFontSize, 1.0f), fontSize);
    float high = fontSize;
    // Widths grow about in step with the size, which gives where to start looking.
    if (widestWidth > box.x) high = std::clamp(std::ceil(fontSize * box.x / widestWidth) + 1, low, fontSize);
    float size;
    if (fits(high)) size = high;
    else if (!fits(low)) size = low;
    else {
        // Whole pixels between a size that fits and one that does not.
        float ok = low, bad = high;
        while (bad - ok > 1) {
            float mid = std::floor((ok + bad) / 2);
            if (mid <= ok) break;
            (fits(mid) ? ok : bad) = mid;
        }
        size = ok;
    }
    if (unknown) return fontSize; // a painter that cannot measure: nothing to go by
    fitInput_ = std::move(in);
    fitKnown_ = true;
    fitSize_ = size;
    fitText_ = ScaleSizeTags(text, size / fontSize);
    return size;
}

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
    float size = FittedFontSize(painter, quad.size);
    if (size != fontSize) {
        d.style.size = size;
        d.text = fitText_;
    }
    drawnSize_ = size;
    d.style.color = DrawColor(groupAlpha);
    d.richText = richText;
    d.sprites = sprites;
    painter.DrawText(d);
}

} // namespace zv
