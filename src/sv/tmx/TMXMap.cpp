/*
 * Implements the map model: a map owning its tilesets, tile layers and object groups, with lookups
 * by cell, gid and name. Each constructor fills in default fields, which attributes read later
 * overwrite. Layers and groups sit both in a list of their own and in allLayers, so adding and
 * removing must touch both. Property lookups start at a layer cell, take its gid and pass it on to
 * the map, which searches its tilesets.
 */
#include "sv/tmx/TMXMap.h"

#include <algorithm>

#include "sv/util/Failure.h"
#include "sv/util/Logger.h"

namespace sv {
namespace {

template <class T>
int removeFrom(std::vector<std::shared_ptr<T>>& list, const std::shared_ptr<T>& item) {
    // Shared pointers compare by address, so this finds the very same element, not one with equal
    // fields.
    const auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return 0;
    // The position is taken before erase, which invalidates the iterator. The first item gives 1,
    // which leaves 0 free to mean absent.
    const int position = static_cast<int>(it - list.begin()) + 1;
    list.erase(it);
    return position;
}

void removeFromAll(std::vector<std::shared_ptr<TMXElement>>& all, const std::shared_ptr<TMXElement>& item) {
    const auto it = std::find(all.begin(), all.end(), item);
    if (it != all.end()) all.erase(it);
}

template <class T>
std::shared_ptr<T> at(const std::vector<std::shared_ptr<T>>& list, int index) {
    // Indices count from 1, so 0, negatives and anything past the end give null.
    if (index < 1 || index > static_cast<int>(list.size())) return nullptr;
    return list[static_cast<std::size_t>(index - 1)];
}

}  // namespace

TMXObject::TMXObject() {
    fields = {{"name", std::string()}, {"type", std::string()}, {"x", 0.0}, {"y", 0.0},
              {"width", 0.0},          {"height", 0.0}};
}

// Nothing when the field is absent or holds text, so callers can tell an object without a gid from
// one whose gid is 0.
std::optional<double> TMXObject::gid() const {
    const TMXValue* v = field("gid");
    if (!v) return std::nullopt;
    if (const auto* n = std::get_if<double>(v)) return *n;
    return std::nullopt;
}

TMXObjectGroup::TMXObjectGroup(const std::shared_ptr<TMXMap>& tmxMap) : tmxMap_(tmxMap) {
    fields = {{"type", std::string("objectgroup")}, {"name", std::string()}, {"width", 0.0}, {"height", 0.0}};
}

bool TMXObjectGroup::addObject(const std::shared_ptr<TMXObject>& object) {
    // The set of addresses refuses null and duplicates without searching the list.
    if (!object || !members_.insert(object.get()).second) return false;
    objects.push_back(object);
    return true;
}

int TMXObjectGroup::removeObject(const std::shared_ptr<TMXObject>& object) {
    const int position = removeFrom(objects, object);
    // The set must shrink with the list: an address left behind would stop this object from being
    // added again.
    if (position != 0) members_.erase(object.get());
    return position;
}

// Opacity and visible start at 1, so a layer that does not mention them is shown in full. Width
// and height start at 0, which puts every cell out of bounds until they are set.
TMXLayer::TMXLayer(const std::shared_ptr<TMXMap>& tmxMap) : tmxMap_(tmxMap) {
    fields = {{"type", std::string("tilelayer")},
              {"name", std::string()},
              {"x", 0.0},
              {"y", 0.0},
              {"width", 0.0},
              {"height", 0.0},
              {"opacity", 1.0},
              {"visible", 1.0}};
}

bool TMXLayer::checkBounds(int x, int y) const { return x >= 1 && x <= width() && y >= 1 && y <= height(); }

std::optional<std::size_t> TMXLayer::cellIndex(int x, int y) const {
    if (!checkBounds(x, y)) return std::nullopt;
    // In a layer 10 wide, cell (3, 2) is at 1 * 10 + 2 = 12.
    const auto i =
        static_cast<std::size_t>(y - 1) * static_cast<std::size_t>(width()) + static_cast<std::size_t>(x - 1);
    return i;
}

std::optional<std::uint32_t> TMXLayer::getGid(int x, int y) const {
    const auto i = cellIndex(x, y);
    // A cell can lie inside the layer and still have no entry, when the data held fewer tiles than
    // width by height.
    if (!i || *i >= tiles.size()) return std::nullopt;
    return tiles[*i];
}

void TMXLayer::setGid(int x, int y, std::uint32_t gid) {
    const auto i = cellIndex(x, y);
    if (!i) raiseError("index out of bounds!");
    // A layer whose data was shorter than its size grows empty cells up to the one set.
    if (*i >= tiles.size()) tiles.resize(*i + 1, 0);
    tiles[*i] = gid;
}

std::optional<TMXProperties> TMXLayer::getTileProperties(int x, int y) const {
    const auto gid = getGid(x, y);
    const auto map = tmxMap();
    // The layer holds its map weakly, so a layer that outlives its map has no properties to give.
    if (!gid || !map) return std::nullopt;
    return map->getTileProperties(*gid);
}

std::optional<std::string> TMXLayer::getTileProperty(int x, int y, std::string_view key) const {
    const auto gid = getGid(x, y);
    const auto map = tmxMap();
    if (!gid || !map) return std::nullopt;
    return map->getTileProperty(*gid, key);
}

TMXTileset::TMXTileset(const std::shared_ptr<TMXMap>& tmxMap) : tmxMap_(tmxMap) {
    fields = {{"name", std::string()}, {"firstgid", 0.0}, {"tilewidth", 0.0},
              {"tileheight", 0.0},     {"spacing", 0.0},  {"margin", 0.0}};
}

TMXMap::TMXMap() {
    fields = {{"version", 0.0},   {"orientation", std::string()},
              {"width", 0.0},     {"height", 0.0},
              {"tilewidth", 0.0}, {"tileheight", 0.0}};
}

void TMXMap::addLayer(const std::shared_ptr<TMXLayer>& layer) {
    allLayers.push_back(layer);
    layers.push_back(layer);
}

int TMXMap::removeLayer(const std::shared_ptr<TMXLayer>& layer) {
    // Both lists must drop the layer, or allLayers would still hold it and keep it alive.
    removeFromAll(allLayers, layer);
    return removeFrom(layers, layer);
}

std::shared_ptr<TMXLayer> TMXMap::removeLayerAt(int index) {
    // This copy of the pointer keeps the layer alive through the removal, so it can be returned.
    auto layer = at(layers, index);
    if (layer) removeLayer(layer);
    return layer;
}

void TMXMap::addObjectGroup(const std::shared_ptr<TMXObjectGroup>& group) {
    allLayers.push_back(group);
    objectGroups.push_back(group);
}

int TMXMap::removeObjectGroup(const std::shared_ptr<TMXObjectGroup>& group) {
    removeFromAll(allLayers, group);
    return removeFrom(objectGroups, group);
}

std::shared_ptr<TMXObjectGroup> TMXMap::removeObjectGroupAt(int index) {
    auto group = at(objectGroups, index);
    if (group) removeObjectGroup(group);
    return group;
}

// Order matters: findTilesetByGid expects tilesets to be added by rising firstgid.
void TMXMap::addTileset(const std::shared_ptr<TMXTileset>& tileset) { tilesets.push_back(tileset); }

int TMXMap::removeTileset(const std::shared_ptr<TMXTileset>& tileset) {
    return removeFrom(tilesets, tileset);
}

std::shared_ptr<TMXTileset> TMXMap::removeTilesetAt(int index) {
    auto tileset = at(tilesets, index);
    if (tileset) removeTileset(tileset);
    return tileset;
}

std::shared_ptr<TMXLayer> TMXMap::findLayerByName(std::string_view name) const {
    for (const auto& layer : layers)
        if (layer->name() == name) return layer;
    return nullptr;
}

// Later matches replace earlier ones. With firstgid 1 and 101, gid 100 finds the first tileset and
// 150 the second. There is no upper end: a gid beyond the last tileset's tiles still finds that
// tileset.
std::shared_ptr<TMXTileset> TMXMap::findTilesetByGid(double gid) const {
    std::shared_ptr<TMXTileset> found;
    for (const auto& tileset : tilesets)
        if (tileset->firstgid() <= gid) found = tileset;
    // gid 0 is an empty cell even beside a tileset that claims it.
    return gid > 0 ? found : nullptr;
}

// The first tileset holding a record for the tile's index answers. A record without properties
// gives an empty set, not nothing.
std::optional<TMXProperties> TMXMap::getTileProperties(double gid) const {
    for (const auto& tileset : tilesets) {
        const auto it = tileset->tiles.find(tileset->getTileIndexByGid(gid));
        if (it != tileset->tiles.end()) return it->second.properties;
    }
    return std::nullopt;
}

std::optional<std::string> TMXMap::getTileProperty(double gid, std::string_view key) const {
    const auto properties = getTileProperties(gid);
    if (!properties) return std::nullopt;
    const auto it = properties->find(key);
    if (it == properties->end()) return std::nullopt;
    return it->second;
}

void TMXMap::printDebug() const {
    Logger::logTarget()({"<TMXMap>"});
    for (std::string_view name : ATTRIBUTE_NAMES)
        Logger::logTarget()({std::string(name) + " = " + text(name)});
    Logger::logTarget()({"</TMXMap>"});
}

}  // namespace sv
