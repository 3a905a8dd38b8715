#pragma once

#include <concepts>
#include <memory>
#include <string>
#include <string_view>

namespace sv {

// A value as the console shows it: text as it is, true/false, whole numbers without a
// fraction, other numbers with up to 14 significant digits, nothing as "nil".
std::string toText(std::string_view text);
std::string toText(double number);
std::string toText(std::nullptr_t);

inline std::string toText(const char* text) { return text ? std::string(text) : std::string("nil"); }
inline std::string toText(const std::string& text) { return text; }
template <std::same_as<bool> B>
std::string toText(B flag) {
    return flag ? "true" : "false";
}
template <std::integral T>
    requires(!std::same_as<T, bool>)
std::string toText(T number) {
    return std::to_string(number);
}
template <std::floating_point T>
std::string toText(T number) {
    return toText(static_cast<double>(number));
}

}  // namespace sv
