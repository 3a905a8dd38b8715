/*
 * Converts text, doubles and null to console strings.
 */
#include "sv/lang/ToText.h"

#include <cmath>
#include <cstdio>

namespace sv {

std::string toText(std::string_view text) { return std::string(text); }

std::string toText(double number) {
    // NaN and infinity are spelled out here because printf's spelling of them varies by platform.
    if (std::isnan(number)) return std::signbit(number) ? "-nan" : "nan";
    if (std::isinf(number)) return number < 0 ? "-inf" : "inf";
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.14g", number);
    return buffer;
}

std::string toText(std::nullptr_t) { return "nil"; }

}  // namespace sv
