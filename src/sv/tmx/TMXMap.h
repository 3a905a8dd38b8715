#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sv/tmx/TMXElement.h"
#include "sv/tmx/TMXLayer.h"
#include "sv/tmx/TMXObject.h"
#include "sv/tmx/TMXObjectGroup.h"
#include "sv/tmx/TMXTileset.h"

namespace sv {

// A tile map: its tilesets, tile layers, object groups and properties. Positions returned by
// the remove operations count from 1, 0 meaning absent; indices given count from 1 too.
class TMXMap : public TMXElement {
  public:
    static constexpr std::array<std::string_view, 6> ATTRIBUTE_NAMES = {
        "version", "orientation", "width", "height", "tilewidth", "tileheight"};
    TMXMap();

    double version() const { return number("version"); }
    std::string orientation() const { return text("orientation"); }
    double width() const { return number("width"); }
    double height() const { return number("height"); }
    double tilewidth() const { return number("tilewidth"); }
    double tileheight() const { return number("tileheight"); }

    // Tile layers and object groups, in the order added.
    std::vector<std::shared_ptr<TMXElement>> allLayers;
    std::vector<std::shared_ptr<TMXLayer>> layers;
    std::vector<std::shared_ptr<TMXTileset>> tilesets;
    std::vector<std::shared_ptr<TMXObjectGroup>> objectGroups;

    void addLayer(const std::shared_ptr<TMXLayer>& layer);
    int removeLayer(const std::shared_ptr<TMXLayer>& layer);
    std::shared_ptr<TMXLayer> removeLayerAt(int index);
    void addObjectGroup(const std::shared_ptr<TMXObjectGroup>& group);
    int removeObjectGroup(const std::shared_ptr<TMXObjectGroup>& group);
    std::shared_ptr<TMXObjectGroup> removeObjectGroupAt(int index);
    void addTileset(const std::shared_ptr<TMXTileset>& tileset);
    int removeTileset(const std::shared_ptr<TMXTileset>& tileset);
    std::shared_ptr<TMXTileset> removeTilesetAt(int index);

    std::shared_ptr<TMXLayer> findLayerByName(std::string_view name) const;
    // The last tileset in list order whose firstgid is at most gid.
    std::shared_ptr<TMXTileset> findTilesetByGid(double gid) const;
    std::optional<TMXProperties> getTileProperties(double gid) const;
    std::optional<std::string> getTileProperty(double gid, std::string_view key) const;
    void printDebug() const;
};

}  // namespace sv
