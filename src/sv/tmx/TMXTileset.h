#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/graphics/Texture.h"
#include "sv/tmx/TMXElement.h"

namespace sv {

class TMXMap;

class TMXTileset : public TMXElement {
  public:
    struct Image {
        std::string source;
        std::string width{"0"};
        std::string height{"0"};
        // Every attribute of the image element, as text.
        std::map<std::string, std::string, std::less<>> attributes;
    };
    struct Tile {
        TMXProperties properties;
    };

    explicit TMXTileset(const std::shared_ptr<TMXMap>& tmxMap);

    std::shared_ptr<TMXMap> tmxMap() const { return tmxMap_.lock(); }
    std::string name() const { return text("name"); }
    double firstgid() const { return number("firstgid"); }
    double tilewidth() const { return number("tilewidth"); }
    double tileheight() const { return number("tileheight"); }
    double spacing() const { return number("spacing"); }
    double margin() const { return number("margin"); }

    Image image;
    // By the tile's id plus 1.
    std::map<long long, Tile> tiles;
    // Set by the tile-map view once loaded; shared by every layer and object that uses it.
    std::shared_ptr<engine::Texture> texture;

    // The tile's number within the tileset, counted from 1 (no range check).
    long long getTileIndexByGid(double gid) const { return static_cast<long long>(gid - firstgid()) + 1; }

  private:
    std::weak_ptr<TMXMap> tmxMap_;
};

}  // namespace sv
