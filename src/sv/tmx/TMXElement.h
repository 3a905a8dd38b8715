#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "sv/lang/Class.h"

namespace sv {

// A field read from a map file: a number when the attribute reads completely as one, else text.
using TMXValue = std::variant<double, std::string>;
using TMXFields = std::map<std::string, TMXValue, std::less<>>;
// Properties are always text, as written.
using TMXProperties = std::map<std::string, std::string, std::less<>>;

// Decimal with optional sign, fraction and exponent, or hexadecimal after "0x"; blanks around
// allowed. Nothing for any other text (words such as "inf" included).
std::optional<double> readTMXNumber(std::string_view text);
// A number when the text reads as one, else the text.
TMXValue toTMXValue(std::string_view text);

// What every element of the model shares: its attributes as fields, over the defaults its
// class gives, and its free-form properties.
class TMXElement : public Object {
  public:
    TMXFields fields;
    TMXProperties properties;

    const TMXValue* field(std::string_view name) const;
    // The field's number; `missing` when it is absent or text.
    double number(std::string_view name, double missing = 0) const;
    // The field as text: a number in its shortest form; empty when absent.
    std::string text(std::string_view name) const;
    void setField(std::string name, TMXValue value) { fields[std::move(name)] = std::move(value); }

    std::optional<std::string> getProperty(std::string_view key) const;
};

}  // namespace sv
