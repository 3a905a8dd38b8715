#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "sv/tmx/TMXElement.h"

namespace sv {

// An object of an object group: a shape, or a tile object when it has a gid (its y is then its
// bottom edge).
class TMXObject : public TMXElement {
  public:
    static constexpr std::array<std::string_view, 7> ATTRIBUTE_NAMES = {"name",  "type",   "x",  "y",
                                                                        "width", "height", "gid"};
    TMXObject();

    std::string name() const { return text("name"); }
    std::string type() const { return text("type"); }
    double x() const { return number("x"); }
    double y() const { return number("y"); }
    double width() const { return number("width"); }
    double height() const { return number("height"); }
    // Set for tile objects only.
    std::optional<double> gid() const;
};

}  // namespace sv
