/*
 * Reads attribute text as numbers where possible and gives typed access to an element's fields and
 * properties.
 */
#include "sv/tmx/TMXElement.h"

#include "sv/lang/String.h"
#include "sv/lang/ToText.h"

namespace sv {
std::optional<double> readTMXNumber(std::string_view text) { return string::readNumber(text); }

TMXValue toTMXValue(std::string_view text) {
    if (auto n = readTMXNumber(text)) return *n;
    return std::string(text);
}

// The pointer leads into the map itself, so it holds only until that field is removed.
const TMXValue* TMXElement::field(std::string_view name) const {
    const auto it = fields.find(name);
    return it == fields.end() ? nullptr : &it->second;
}

double TMXElement::number(std::string_view name, double missing) const {
    const TMXValue* v = field(name);
    const double* n = v ? std::get_if<double>(v) : nullptr;
    return n ? *n : missing;
}

// A name that reads as a number is stored as one, so it is turned back into text here, perhaps not
// spelled as in the file.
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
