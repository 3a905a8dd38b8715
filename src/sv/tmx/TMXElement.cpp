#include "sv/tmx/TMXElement.h"

#include <charconv>
#include <cmath>

#include "sv/lang/ToText.h"

namespace sv {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::optional<double> readHex(std::string_view digits) {
    if (digits.empty()) return std::nullopt;
    double value = 0;
    for (char c : digits) {
        int d;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
        else return std::nullopt;
        value = value * 16 + d;
    }
    return value;
}

}  // namespace

std::optional<double> readTMXNumber(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    std::optional<double> value;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        value = readHex(text.substr(2));
    } else {
        // from_chars would also take "inf" and "nan", which are not numbers here.
        if (!(text.front() == '.' || (text.front() >= '0' && text.front() <= '9'))) return std::nullopt;
        double parsed = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
        if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
        value = parsed;
    }
    if (!value) return std::nullopt;
    return negative ? -*value : *value;
}

TMXValue toTMXValue(std::string_view text) {
    if (auto n = readTMXNumber(text)) return *n;
    return std::string(text);
}

const TMXValue* TMXElement::field(std::string_view name) const {
    const auto it = fields.find(name);
    return it == fields.end() ? nullptr : &it->second;
}

double TMXElement::number(std::string_view name, double missing) const {
    const TMXValue* v = field(name);
    const double* n = v ? std::get_if<double>(v) : nullptr;
    return n ? *n : missing;
}

std::string TMXElement::text(std::string_view name) const {
    const TMXValue* v = field(name);
    if (!v) return {};
    if (const auto* s = std::get_if<std::string>(v)) return *s;
    return toText(std::get<double>(*v));
}

std::optional<std::string> TMXElement::getProperty(std::string_view key) const {
    const auto it = properties.find(key);
    if (it == properties.end()) return std::nullopt;
    return it->second;
}

}  // namespace sv
