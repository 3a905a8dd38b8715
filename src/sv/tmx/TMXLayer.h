#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sv/tmx/TMXElement.h"

namespace sv {

class TMXMap;

// A tile layer: one gid per cell, row by row from the top. Cells count from 1.
class TMXLayer : public TMXElement {
  public:
    explicit TMXLayer(const std::shared_ptr<TMXMap>& tmxMap);

    std::shared_ptr<TMXMap> tmxMap() const { return tmxMap_.lock(); }
    std::string type() const { return text("type"); }
    std::string name() const { return text("name"); }
    double width() const { return number("width"); }
    double height() const { return number("height"); }
    double opacity() const { return number("opacity", 1); }
    double visible() const { return number("visible", 1); }

    // The whole 32-bit gid of each cell; the top bits (flips) are kept as they are.
    std::vector<std::uint32_t> tiles;

    bool checkBounds(int x, int y) const;
    std::optional<std::uint32_t> getGid(int x, int y) const;
    // Raises "index out of bounds!" outside the layer.
    void setGid(int x, int y, std::uint32_t gid);
    std::optional<TMXProperties> getTileProperties(int x, int y) const;
    std::optional<std::string> getTileProperty(int x, int y, std::string_view key) const;

  private:
    std::optional<std::size_t> cellIndex(int x, int y) const;
    std::weak_ptr<TMXMap> tmxMap_;
};

}  // namespace sv
