#pragma once
// Text helpers the game's labels, keys and logs share: the text form of values (floats at float
// precision in their shortest form, bools as "True"/"False") and composite formatting with "{0}".
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace zv {

std::string ToText(float v);
std::string ToText(double v);
inline std::string ToText(bool v) { return v ? "True" : "False"; }
inline std::string ToText(const std::string& v) { return v; }
inline std::string ToText(std::string_view v) { return std::string(v); }
inline std::string ToText(const char* v) { return v ? v : ""; }
template <class I>
    requires std::is_integral_v<I> && (!std::is_same_v<I, bool>)
std::string ToText(I v) {
    return std::to_string(v);
}

// A float cut (not rounded) to at most `decimals` places of its shortest decimal text, trailing
// zeros dropped: 85.379f gives "85.37", 85.07f "85.07" (its binary value is 85.0699...), 85.3f
// "85.3", 85.0f "85". Cutting the decimal text rather than value * 100 keeps the digits a player
// would read.
std::string ToTextCut(float v, int decimals);

// Zero-padded integer ("00" pattern): Pad(7, 2) == "07"; negative numbers keep their sign.
std::string Pad(long long v, int digits);

using FormatArg = std::variant<long long, double, std::string, bool>;

template <class T>
FormatArg ToFormatArg(const T& v) {
    if constexpr (std::is_same_v<T, bool>) return v;
    else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) return static_cast<long long>(v);
    else if constexpr (std::is_floating_point_v<T>) return static_cast<double>(v);
    else return std::string(ToText(v));
}

// "{0}", "{1:00}" (zero padding), "{0:P}" / "{0:P1}" (percent), "{0:F2}" / "{0:N0}" (fixed), "{{" "}}".
// A bad or missing index is left in the text as it stands.
std::string FormatList(std::string_view format, const std::vector<FormatArg>& args);

template <class... A>
std::string Format(std::string_view format, const A&... args) {
    return FormatList(format, std::vector<FormatArg>{ToFormatArg(args)...});
}

std::string ToUpper(std::string s);
std::string ToLower(std::string s);
std::string Replace(std::string s, std::string_view from, std::string_view to);

} // namespace zv
