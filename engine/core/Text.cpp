/*
 * Turns numbers into text and fills composite format strings. FormatList walks the format once,
 * copies plain characters, and hands each valid placeholder's argument and pattern to Apply, which
 * picks a percent, fixed-point or zero-padded form and falls back to the plain ToText form when it
 * can't read the pattern. The case helpers and Replace work on their own copy of the string. No
 * state is kept between calls.
 */
#include "engine/core/Text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace zv {

std::string ToText(float v) {
    // NaN and the infinities are spelled out here because to_chars would write them as "nan" and
    // "inf".
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    // to_chars writes no terminating zero, so the end of the text comes from r.ptr.
    return std::string(buf, r.ptr);
}

std::string ToText(double v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

std::string ToTextCut(float v, int decimals) {
    if (std::isnan(v) || std::isinf(v)) return ToText(v);
    char buf[128];
    // Shortest text that reads back as the same float, never in exponent form.
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    std::string s(buf, r.ptr);
    size_t dot = s.find('.');
    // Without a dot there is nothing to cut, and stopping here keeps the zeros of a whole number:
    // 100 must not reach the trimming loop and become "1".
    if (dot == std::string::npos) return s == "-0" ? "0" : s;
    // Keeps the dot and at most `decimals` digits; a negative count acts as 0. -0.05 cut to 1
    // place goes "-0.0", "-0.", "-0", and the last test turns that into "0".
    s.resize(std::min(s.size(), dot + 1 + size_t(std::max(decimals, 0))));
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    if (s == "-0" || s.empty()) return "0";
    return s;
}

std::string Pad(long long v, int digits) {
    // The sign is taken off before padding and doesn't count towards the width: Pad(-7, 2) gives
    // "-07".
    std::string s = std::to_string(v < 0 ? -v : v);
    if (int(s.size()) < digits) s.insert(0, size_t(digits) - s.size(), '0');
    return v < 0 ? "-" + s : s;
}

namespace {
double AsDouble(const FormatArg& a) {
    if (auto* i = std::get_if<long long>(&a)) return double(*i);
    if (auto* d = std::get_if<double>(&a)) return *d;
    return 0;
}

std::string Fixed(double v, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

std::string Apply(const FormatArg& a, std::string_view pattern) {
    if (pattern.empty()) {
        if (auto* i = std::get_if<long long>(&a)) return std::to_string(*i);
        // ToFormatArg widens floats to double, so 0.1f arrives as 0.10000000149...; narrowing it
        // again prints "0.1".
        if (auto* d = std::get_if<double>(&a)) return ToText(float(*d)); // floats print at float precision
        if (auto* b = std::get_if<bool>(&a)) return ToText(*b);
        return std::get<std::string>(a);
    }
    // Text and bools have no numeric form, so their pattern is ignored.
    if (std::holds_alternative<std::string>(a) || std::holds_alternative<bool>(a)) return Apply(a, {});
    char kind = pattern[0];
    // -1 means the pattern gave no digit count, which differs from an explicit 0: "F" prints two
    // decimals, "F0" none.
    int n = -1;
    if (pattern.size() > 1) {
        n = 0;
        for (char c : pattern.substr(1)) {
            if (c < '0' || c > '9') return Apply(a, {});
            n = n * 10 + (c - '0');
        }
    }
    if (kind == 'P' || kind == 'p') return Fixed(AsDouble(a) * 100.0, n < 0 ? 2 : n) + " %";
    if (kind == 'F' || kind == 'f' || kind == 'N' || kind == 'n') return Fixed(AsDouble(a), n < 0 ? 2 : n);
    if (kind == 'D' || kind == 'd') return Pad(std::llround(AsDouble(a)), n < 0 ? 1 : n);
    // A pattern of zeros alone sets the width by its length: "00" with 7 gives "07". Fractions are
    // rounded first, halves away from zero.
    bool zeros = true;
    for (char c : pattern) zeros = zeros && c == '0';
    if (zeros) return Pad(std::llround(AsDouble(a)), int(pattern.size()));
    return Apply(a, {});
}
} // namespace

std::string FormatList(std::string_view f, const std::vector<FormatArg>& args) {
    std::string out;
    out.reserve(f.size() + 16);
    for (size_t i = 0; i < f.size(); ++i) {
        char c = f[i];
        // Doubled braces must be tested before a placeholder is looked for, or "{{0}}" would be
        // read as one.
        if (c == '{' && i + 1 < f.size() && f[i + 1] == '{') {
            out += '{';
            ++i;
            continue;
        }
        if (c == '}' && i + 1 < f.size() && f[i + 1] == '}') {
            out += '}';
            ++i;
            continue;
        }
        if (c == '{') {
            size_t close = f.find('}', i);
            // An opening brace that is never closed leaves the rest of the text as it stands.
            if (close == std::string_view::npos) {
                out += f.substr(i);
                break;
            }
            std::string_view inner = f.substr(i + 1, close - i - 1);
            size_t colon = inner.find(':');
            std::string_view idx = inner.substr(0, colon);
            std::string_view pattern = colon == std::string_view::npos ? std::string_view{} : inner.substr(colon + 1);
            size_t comma = idx.find(',');
            // A width after a comma is accepted but has no effect: "{0,5:F2}" formats like
            // "{0:F2}".
            if (comma != std::string_view::npos) idx = idx.substr(0, comma);
            int k = 0;
            bool ok = !idx.empty();
            for (char d : idx) {
                if (d < '0' || d > '9') ok = false;
                k = k * 10 + (d - '0');
            }
            if (ok && k < int(args.size())) out += Apply(args[size_t(k)], pattern);
            else out += f.substr(i, close - i + 1);
            i = close;
            continue;
        }
        out += c;
    }
    return out;
}

std::string ToUpper(std::string s) {
    // Only ASCII letters change; the bytes of multi-byte UTF-8 characters stay as they are.
    for (auto& c : s)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return s;
}

std::string ToLower(std::string s) {
    for (auto& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

std::string Replace(std::string s, std::string_view from, std::string_view to) {
    // An empty `from` would match at every position and the loop would never end.
    if (from.empty()) return s;
    size_t pos = 0;
    while ((pos = s.find(from, pos)) != std::string::npos) {
        s.replace(pos, from.size(), to);
        // Steps past the inserted text, so a `to` that contains `from` isn't replaced again: "a"
        // to "aa" turns "a" into "aa" and stops.
        pos += to.size();
    }
    return s;
}

} // namespace zv
