/*
 * Turns UTF-8 text into code points with their byte positions, writes code points back as UTF-8,
 * and sorts characters by script, direction and line-breaking behaviour through plain range
 * checks. The functions are static and share no state, so they can be called in any order.
 * ScriptOf is the base of the sorting: BidiOf and BreaksAnywhere start from its answer, and BidiOf
 * also asks IsMark. In ScriptOf the first matching range wins, and a character that no range
 * claims is Common.
 */
#include "engine/render/text/Unicode.h"

#include <string_view>

namespace zv {

std::vector<Unicode::CodePoint> Unicode::Decode(std::string_view s) {
    std::vector<CodePoint> out;
    // Each turn of the loop consumes at least one byte, so there are never more code points than
    // bytes and the vector does not regrow.
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = (unsigned char)s[i];
        // These defaults are the failure result: U+FFFD for one byte, after which decoding resumes
        // at the very next byte. A string ending in the cut-off pair E2 82 therefore gives two
        // U+FFFD of length 1, and the lengths still add up to the string's size.
        char32_t cp = 0xFFFD;
        size_t len = 1;
        if (c < 0x80) {
            cp = c;
        } else {
            // The high bits of the lead byte give the sequence length. A stray continuation byte
            // (0x80 to 0xBF) or a byte from 0xF8 up gives 0 and stays U+FFFD.
            size_t need = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
            if (need && i + need <= s.size()) {
                // The shifted mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for 2, 3 or 4
                // bytes. E2 82 AC starts as 2, becomes 0x82, then 0x20AC.
                char32_t v = c & (0x7F >> need);
                bool ok = true;
                for (size_t k = 1; k < need; ++k) {
                    unsigned char cc = (unsigned char)s[i + k];
                    if ((cc & 0xC0) != 0x80) { ok = false; break; }
                    v = (v << 6) | (cc & 0x3F);
                }
                if (ok) {
                    cp = v;
                    len = need;
                }
            }
        }
        out.push_back({cp, uint32_t(i), uint32_t(len)});
        i += len;
    }
    return out;
}

void Unicode::Append(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        // The lead byte carries the top bits and each later byte six more: U+00E9 gives 0xC0 | 3 =
        // C3, then 0x80 | 0x29 = A9.
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

Script Unicode::ScriptOf(char32_t c) {
    // U+00D7 and U+00F7 are the multiplication and division signs in the middle of the accented
    // letters; they stay Common.
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7) ||
        (c >= 0x1E00 && c <= 0x1EFF))
        return Script::Latin;
    if (c >= 0x370 && c <= 0x3FF) return Script::Greek;
    if (c >= 0x400 && c <= 0x52F) return Script::Cyrillic;
    if (c >= 0x590 && c <= 0x5FF) return Script::Hebrew;
    // The two sets of Arabic digits are cut out of the block, so they are Common here and Digit in
    // BidiOf.
    if ((c >= 0x600 && c <= 0x6FF && !(c >= 0x660 && c <= 0x669) && !(c >= 0x6F0 && c <= 0x6F9)) ||
        (c >= 0x750 && c <= 0x77F) || (c >= 0x8A0 && c <= 0x8FF) || (c >= 0xFB50 && c <= 0xFDFF) ||
        (c >= 0xFE70 && c <= 0xFEFF))
        return Script::Arabic;
    if ((c >= 0x900 && c <= 0x97F) || (c >= 0xA8E0 && c <= 0xA8FF)) return Script::Devanagari;
    if (c >= 0xE00 && c <= 0xE7F) return Script::Thai;
    if ((c >= 0x3040 && c <= 0x30FF) || (c >= 0x31F0 && c <= 0x31FF) || (c >= 0xFF66 && c <= 0xFF9F))
        return Script::Kana;
    if ((c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F) || (c >= 0xAC00 && c <= 0xD7AF))
        return Script::Hangul;
    if ((c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0xF900 && c <= 0xFAFF) ||
        (c >= 0x20000 && c <= 0x2FFFF))
        return Script::Han;
    return Script::Common;
}

BidiKind Unicode::BidiOf(char32_t c) {
    if ((c >= '0' && c <= '9') || (c >= 0x660 && c <= 0x669) || (c >= 0x6F0 && c <= 0x6F9)) return BidiKind::Digit;
    Script s = ScriptOf(c);
    // A mark inside right-to-left text is Neutral, so it takes the direction around it instead of
    // counting as a strong letter: U+064B is Arabic by script but Neutral here.
    if (IsRtlScript(s)) return IsMark(c) ? BidiKind::Neutral : BidiKind::Rtl;
    if (s != Script::Common) return BidiKind::Ltr;
    return BidiKind::Neutral;
}

const char* Unicode::ScriptTag(Script s) {
    switch (s) {
    case Script::Latin: return "Latn";
    case Script::Greek: return "Grek";
    case Script::Cyrillic: return "Cyrl";
    case Script::Arabic: return "Arab";
    case Script::Hebrew: return "Hebr";
    case Script::Devanagari: return "Deva";
    case Script::Thai: return "Thai";
    case Script::Han: return "Hani";
    // Kana covers both hiragana and katakana, and both go out under the hiragana tag.
    case Script::Kana: return "Hira";
    case Script::Hangul: return "Hang";
    case Script::Common: break;
    }
    return "Zyyy";
}

bool Unicode::IsMark(char32_t c) {
    // The zero-width joiner and non-joiner at the end are not combining marks, but they count as
    // such so that they stay with the character before them. U+093D is a letter inside a range of
    // vowel signs, hence the exception.
    return (c >= 0x300 && c <= 0x36F) || (c >= 0x610 && c <= 0x61A) || (c >= 0x64B && c <= 0x65F) || c == 0x670 ||
           (c >= 0x6D6 && c <= 0x6ED) || (c >= 0x900 && c <= 0x903) || (c >= 0x93A && c <= 0x94F && c != 0x93D) ||
           (c >= 0x951 && c <= 0x957) || (c >= 0x962 && c <= 0x963) || c == 0xE31 || (c >= 0xE34 && c <= 0xE3A) ||
           (c >= 0xE47 && c <= 0xE4E) || c == 0x200C || c == 0x200D;
}

bool Unicode::BreaksAnywhere(char32_t c) {
    Script s = ScriptOf(c);
    // ScriptOf calls CJK punctuation and most full-width forms Common, so their blocks are added
    // by range. Hangul is not included.
    return s == Script::Han || s == Script::Kana || (c >= 0x3000 && c <= 0x303F) || (c >= 0xFF00 && c <= 0xFFEF);
}

bool Unicode::NoLineStart(char32_t c) {
    // UTF-32 literals hold one element per character, so a single find compares whole code points.
    // ASCII and full-width forms are separate entries, such as ')' and U+FF09.
    static constexpr std::u32string_view kClosing =
        U"!),.:;?]}\u00BB\u2019\u201D\u2026\u3001\u3002\u3005\u3009\u300B\u300D\u300F\u3011\u3015\u3017\u3019"
        U"\u301F\u303B\u309B\u309C\u309D\u309E\u30A0\u30FB\u30FC\u30FD\u30FE\uFF01\uFF09\uFF0C\uFF0E\uFF1A\uFF1B"
        U"\uFF1F\uFF3D\uFF5D\uFF60\uFF61\uFF63\uFF64";
    static constexpr std::u32string_view kSmallKana =
        U"\u3041\u3043\u3045\u3047\u3049\u3063\u3083\u3085\u3087\u308E\u3095\u3096"
        U"\u30A1\u30A3\u30A5\u30A7\u30A9\u30C3\u30E3\u30E5\u30E7\u30EE\u30F5\u30F6";
    return kClosing.find(c) != std::u32string_view::npos || kSmallKana.find(c) != std::u32string_view::npos;
}

bool Unicode::NoLineEnd(char32_t c) {
    // Curly quotes are split by side: the opening ones are here, the closing ones in NoLineStart.
    // The straight ASCII quotes have no side and are in neither list.
    static constexpr std::u32string_view kOpening =
        U"([{\u00AB\u2018\u201C\u3008\u300A\u300C\u300E\u3010\u3014\u3016\u3018\u301D\uFF08\uFF3B\uFF5B\uFF5F\uFF62";
    return kOpening.find(c) != std::u32string_view::npos;
}

} // namespace zv
