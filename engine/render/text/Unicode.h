#pragma once
// Just enough Unicode for labels: UTF-8 decoding, the script of a character, its direction
// and where a line may break. Not the full bidi algorithm: runs of one direction are found
// and reordered per line, which is what our short UI texts need.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

enum class Script { Common, Latin, Greek, Cyrillic, Arabic, Hebrew, Devanagari, Thai, Han, Kana, Hangul };

// Strong left-to-right, strong right-to-left, a digit (left-to-right inside, placed with its
// neighbours), or neutral (spaces, punctuation) that takes the direction around it.
enum class BidiKind { Ltr, Rtl, Digit, Neutral };

class Unicode {
public:
    struct CodePoint {
        char32_t value;
        uint32_t offset; // byte offset in the UTF-8 string
        uint32_t length; // bytes
    };
    // Broken sequences decode as U+FFFD rather than stopping the label.
    static std::vector<CodePoint> Decode(std::string_view utf8);
    static void Append(std::string& out, char32_t cp);

    static Script ScriptOf(char32_t cp);
    static BidiKind BidiOf(char32_t cp);
    // ISO 15924 tag for HarfBuzz, e.g. "Arab".
    static const char* ScriptTag(Script s);
    static bool IsRtlScript(Script s) { return s == Script::Arabic || s == Script::Hebrew; }
    // A combining mark never starts a line or a wrapped piece.
    static bool IsMark(char32_t cp);
    static bool IsSpace(char32_t cp) { return cp == ' ' || cp == 0x3000 || cp == '\t' || cp == 0xA0; }
    // Ideographs and kana may break between any two characters.
    static bool BreaksAnywhere(char32_t cp);
    // Closing punctuation, small kana and the long-vowel mark never start a line; opening brackets
    // never end one (the line-breaking rules Japanese readers expect, which suit Latin too).
    static bool NoLineStart(char32_t cp);
    static bool NoLineEnd(char32_t cp);
};

} // namespace zv
