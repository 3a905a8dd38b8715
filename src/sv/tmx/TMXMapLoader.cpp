/*
 * Turns the XML text of a tile map into a TMXMap, checking sizes and numbers on the way.
 * loadString parses the document and walks it from the root, and a table keyed by element name
 * picks the handler for each element. A handler fills its element from the attributes, checks it,
 * adds it to the current map and reads the nested parts itself. The map and the running cell total
 * are members shared by the handlers, so the map element must come before anything that belongs to
 * it. Failures inside handlers travel as exceptions, which loadString turns into an error text in
 * its result.
 */
#include "sv/tmx/TMXMapLoader.h"

#include <cmath>

#include "engine/data/Base64.h"
#include "engine/data/Inflate.h"
#include "sv/lang/ToText.h"
#include "sv/manager/ResourceManager.h"
#include "sv/util/Failure.h"

namespace sv {
namespace {

// Bounds the recursion of visit. The root is level 1, so a handled element at level 65 fails.
constexpr int kMaxNesting = 64;

// Ends the load from any depth of the walk; loadString catches the exception and keeps its
// message.
[[noreturn]] void fail(const std::string& message) { throw TMXMapLoader::LoadError(message); }

// Starts an error message by naming the element, as in: layer "ground": width.
std::string describe(const TMXElement& element, std::string_view what, std::string_view field) {
    return std::string(what) + " \"" + element.text("name") + "\": " + std::string(field);
}

// A field that must hold a whole number within [lo, hi]; its value.
double wholeField(const TMXElement& element, std::string_view what, std::string_view field, double lo,
                  double hi) {
    const TMXValue* v = element.field(field);
    const double* n = v ? std::get_if<double>(v) : nullptr;
    // An absent field, text, a fraction such as 3.5 and a value out of range all fail here.
    // Callers may therefore cast the field to an integer afterwards.
    if (!n || !std::isfinite(*n) || std::floor(*n) != *n || *n < lo || *n > hi)
        fail(describe(element, what, field) + " must be a whole number from " + toText(lo) + " to " +
             toText(hi) + ", not \"" + element.text(field) + "\"");
    return *n;
}

// Looser than wholeField: fractions and negative values pass, since objects need not line up with
// cells.
void numberField(const TMXElement& element, std::string_view what, std::string_view field) {
    const TMXValue* v = element.field(field);
    const double* n = v ? std::get_if<double>(v) : nullptr;
    if (!n || !std::isfinite(*n))
        fail(describe(element, what, field) + " must be a number, not \"" + element.text(field) + "\"");
}

std::uint32_t readGid(std::string_view text, std::string_view where) {
    const auto n = readTMXNumber(text);
    // The range test must come before the cast, because converting a double that does not fit into
    // 32 bits is undefined. The largest value allowed sets all 32 bits, so gids with flip bits
    // pass.
    if (!n || std::floor(*n) != *n || *n < 0 || *n > TMXMapLoader::kMaxGid)
        fail(std::string(where) + ": gid \"" + std::string(text) +
             "\" is not a whole number from 0 to 4294967295");
    return static_cast<std::uint32_t>(*n);
}

// The element's cells, width by height.
double checkCells(const TMXElement& element, std::string_view what) {
    // Each side is limited before the two are multiplied. The product is a double, so it cannot
    // wrap round and slip under the cell limit.
    const double w = wholeField(element, what, "width", 0, TMXMapLoader::kMaxSide);
    const double h = wholeField(element, what, "height", 0, TMXMapLoader::kMaxSide);
    if (w * h > TMXMapLoader::kMaxCells)
        fail(describe(element, what, "width") + " by height gives more than " +
             toText(TMXMapLoader::kMaxCells) + " cells");
    return w * h;
}

void storeTile(TMXLayer& layer, std::uint32_t gid, std::size_t limit) {
    // Tested before the push, so the list never grows past the layer's cells. Fewer tiles than
    // cells are accepted.
    if (layer.tiles.size() >= limit)
        fail(describe(layer, "layer", "data") + " holds more tiles than its " + std::to_string(limit) +
             " cells");
    layer.tiles.push_back(gid);
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

}  // namespace

TMXMapLoader::TMXMapLoader() {
    // Only these elements are reached by the general walk. Images, tiles, data, objects and
    // properties are read by the handler of the element around them.
    nodeParserNames = {
        {"map", [](TMXMapLoader& l, const engine::XmlElement& e) { l.parseNodeMap(e); }},
        {"tileset", [](TMXMapLoader& l, const engine::XmlElement& e) { l.parseNodeTileset(e); }},
        {"layer", [](TMXMapLoader& l, const engine::XmlElement& e) { l.parseNodeLayer(e); }},
        {"objectgroup", [](TMXMapLoader& l, const engine::XmlElement& e) { l.parseNodeObjectGroup(e); }},
    };
}

engine::Loaded<TMXMap> TMXMapLoader::loadFile(std::string_view fileName) {
    engine::Loaded<TMXMap> result;
    std::string text;
    try {
        text = ResourceManager::readFile(fileName);
    } catch (const std::exception& e) {
        result.error = std::string(fileName) + ": " + e.what();
        return result;
    }
    result = loadString(text);
    // Parse errors get the file name in front here, as read errors do above.
    if (!result.error.empty()) result.error = std::string(fileName) + ": " + result.error;
    return result;
}

engine::Loaded<TMXMap> TMXMapLoader::loadString(std::string_view text) {
    engine::Loaded<TMXMap> result;
    // Clearing the state of an earlier load lets one loader be used again, and keeps an old map
    // from passing for the result of this text.
    map.reset();
    mapCells_ = 0;
    engine::XmlDocument document = engine::parseXml(text);
    if (!document.root) {
        result.error = document.error;
        return result;
    }
    try {
        parseNode(*document.root);
        // A root element with no handler is skipped without an error, so an unrelated document
        // ends up here with no map.
        if (!map) fail("no map element");
    } catch (const LoadError& e) {
        // A half-built map is dropped, so a failed load leaves nothing behind in the member.
        map.reset();
        result.error = e.what();
        return result;
    } catch (const RaisedError& e) {
        map.reset();
        result.error = e.what();
        return result;
    }
    result.value = map;
    return result;
}

void TMXMapLoader::parseNode(const engine::XmlElement& node) { visit(node, 1); }

// Runs the handler of an element before visiting its children, so the map exists by the time its
// layers are read. An element with no handler is skipped together with everything inside it.
void TMXMapLoader::visit(const engine::XmlElement& node, int depth) {
    if (depth > kMaxNesting) fail("elements nested too deeply");
    const auto it = nodeParserNames.find(node.name);
    if (it == nodeParserNames.end()) return;
    it->second(*this, node);
    for (const engine::XmlElement& child : node.children) visit(child, depth + 1);
}

// Handlers that add to the map go through here, so a layer or tileset met before any map fails
// with a message rather than reaching a null pointer.
TMXMap& TMXMapLoader::currentMap() {
    if (!map)
        fail(
            "<"
            "map> must be the first element");
    return *map;
}

void TMXMapLoader::parseNodeMap(const engine::XmlElement& node) {
    map = std::make_shared<TMXMap>();
    mapCells_ = 0;
    parseNodeAttributes(node, *map);
    // A missing width or height keeps its default of 0 and passes as a map without cells. A
    // missing tile size is also 0, but is refused below because its minimum is 1.
    checkCells(*map, "map");
    wholeField(*map, "map", "tilewidth", 1, kMaxTileSide);
    wholeField(*map, "map", "tileheight", 1, kMaxTileSide);
    parseNodeProperties(node, map->properties);
}

void TMXMapLoader::parseNodeAttributes(const engine::XmlElement& node, TMXElement& destination) {
    // Attributes with unfamiliar names are kept as fields too. A known name replaces the default
    // set by the constructor.
    for (const auto& [name, value] : node.attributes) destination.setField(name, toTMXValue(value));
}

void TMXMapLoader::parseNodeTileset(const engine::XmlElement& node) {
    TMXMap& owner = currentMap();
    auto tileset = std::make_shared<TMXTileset>(map);
    parseNodeAttributes(node, *tileset);
    // Comes before the size checks because a tileset that points to another file need not carry
    // its tile sizes here, and would otherwise fail with a misleading message about them.
    if (node.attribute("source"))
        fail(describe(*tileset, "tileset", "source") + ": tilesets in files of their own are not read");
    wholeField(*tileset, "tileset", "firstgid", 1, kMaxGid);
    wholeField(*tileset, "tileset", "tilewidth", 1, kMaxTileSide);
    wholeField(*tileset, "tileset", "tileheight", 1, kMaxTileSide);
    wholeField(*tileset, "tileset", "spacing", 0, kMaxTileSide);
    wholeField(*tileset, "tileset", "margin", 0, kMaxTileSide);
    owner.addTileset(tileset);
    for (const engine::XmlElement* image : node.childrenNamed("image")) parseNodeImage(*image, *tileset);
    for (const engine::XmlElement* tile : node.childrenNamed("tile")) parseNodeTile(*tile, *tileset);
    parseNodeProperties(node, tileset->properties);
}

void TMXMapLoader::parseNodeImage(const engine::XmlElement& node, TMXTileset& tileset) {
    for (const auto& [name, value] : node.attributes) {
        // All attributes are kept as written, and three also get a member of their own. With
        // several image elements, the later ones overwrite the values they repeat.
        tileset.image.attributes[name] = value;
        if (name == "source") tileset.image.source = value;
        if (name == "width") tileset.image.width = value;
        if (name == "height") tileset.image.height = value;
    }
}

void TMXMapLoader::parseNodeTile(const engine::XmlElement& node, TMXTileset& tileset) {
    const std::string* id = node.attribute("id");
    const auto n = id ? readTMXNumber(*id) : std::nullopt;
    // As with gids, the value must be known to be whole and in range before it is cast.
    if (!n || std::floor(*n) != *n || *n < 0 || *n > kMaxGid)
        fail(describe(tileset, "tileset", "tile id") + " \"" + (id ? *id : std::string()) +
             "\" is not a whole number");
    // Ids in the file count from 0 and records from 1, so id 0 is stored under 1. A repeated id
    // adds to the existing record, and a tile without properties still gets one.
    auto& record = tileset.tiles[static_cast<long long>(*n) + 1];
    parseNodeProperties(node, record.properties);
}

void TMXMapLoader::parseNodeLayer(const engine::XmlElement& node) {
    TMXMap& owner = currentMap();
    auto layer = std::make_shared<TMXLayer>(map);
    parseNodeAttributes(node, *layer);
    // The total runs over all layers: two layers of 100 by 100 count as 20000. This bounds the
    // whole map, where checkCells bounds only a single layer. It also proves width and height
    // whole before cellCount casts them.
    mapCells_ += checkCells(*layer, "layer");
    if (mapCells_ > kMaxMapCells)
        fail("layer \"" + layer->name() + "\": the map's layers hold more than " + toText(kMaxMapCells) +
             " cells in all");
    owner.addLayer(layer);
    parseNodeData(node, *layer);
    parseNodeProperties(node, layer->properties);
}

// Needs a layer that has passed checkCells, since casting a negative or huge double would be
// undefined.
std::size_t TMXMapLoader::cellCount(const TMXLayer& layer) {
    return static_cast<std::size_t>(layer.width()) * static_cast<std::size_t>(layer.height());
}

void TMXMapLoader::parseNodeData(const engine::XmlElement& node, TMXLayer& layer) {
    const engine::XmlElement* data = node.firstChild("data");
    // A layer without data stays in the map with no tiles, and getGid then gives nothing for its
    // cells.
    if (!data) return;
    const std::string* encoding = data->attribute("encoding");
    if (!encoding)
        parseNodeDataForPlane(*data, layer);
    else if (*encoding == ENCODING_BASE64)
        parseNodeDataForBase64(*data, layer);
    else if (*encoding == ENCODING_CSV)
        parseNodeDataForCsv(*data, layer);
    else
        // A raised error, so it is logged too; loadString turns it into the error it returns.
        raiseError("Not supported encoding!");
}

void TMXMapLoader::parseNodeDataForPlane(const engine::XmlElement& data, TMXLayer& layer) {
    const std::size_t limit = cellCount(layer);
    for (const engine::XmlElement* tile : data.childrenNamed("tile")) {
        const std::string* gid = tile->attribute("gid");
        // A tile without a gid is an empty cell. It must still be stored as 0, or the tiles after
        // it would move up by one cell.
        storeTile(layer, gid ? readGid(*gid, "layer \"" + layer.name() + "\"") : 0, limit);
    }
}

void TMXMapLoader::parseNodeDataForCsv(const engine::XmlElement& data, TMXLayer& layer) {
    const std::size_t limit = cellCount(layer);
    const std::string where = "layer \"" + layer.name() + "\" csv data";
    std::string_view text = data.text;
    // Tiles gather in a local list and reach the layer only once the whole text has been read.
    std::vector<std::uint32_t> tiles;
    std::size_t i = 0;
    auto skipBlanks = [&] {
        while (i < text.size() && isBlank(text[i])) ++i;
    };
    skipBlanks();
    // Each turn reads one number, the blanks after it and at most one comma. "1, 2," gives two
    // tiles, as a comma at the end is allowed, while "1,,2" fails because no digit follows the
    // first comma. Signs and decimal points fail too.
    while (i < text.size()) {
        const std::size_t start = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
        if (i == start) fail(where + " is not a list of whole numbers");
        // Checked while reading, so an overlong list stops at the first tile too many.
        if (tiles.size() >= limit)
            fail(where + " holds more tiles than its " + std::to_string(limit) + " cells");
        tiles.push_back(readGid(text.substr(start, i - start), where));
        skipBlanks();
        if (i < text.size()) {
            if (text[i] != ',') fail(where + " is not a list of whole numbers");
            ++i;
            skipBlanks();
        }
    }
    layer.tiles = std::move(tiles);
}

void TMXMapLoader::parseNodeDataForBase64(const engine::XmlElement& data, TMXLayer& layer) {
    const std::size_t limit = cellCount(layer);
    // A final group of fewer than four bytes is ignored, so up to three more may come.
    const std::size_t maxBytes = limit * 4 + 3;
    const std::string where = "layer \"" + layer.name() + "\" base64 data";
    auto bytes = engine::decodeBase64(data.text, data.text.size());
    if (!bytes) fail(where + " is not Base64");
    if (data.attribute("compression")) {
        // The size after inflating cannot be told from the compressed bytes, so the limit is
        // passed along instead of being tested beforehand as in the branch below.
        engine::Inflated inflated = engine::inflateStream(*bytes, maxBytes);
        if (!inflated.error.empty()) fail(where + ": " + inflated.error);
        bytes = std::move(inflated.bytes);
    } else if (bytes->size() > maxBytes) {
        fail(where + " holds more tiles than its " + std::to_string(limit) + " cells");
    }
    layer.tiles.clear();
    layer.tiles.reserve(bytes->size() / 4);
    // The condition needs four whole bytes, which is what leaves out a shorter tail.
    for (std::size_t at = 0; at + 4 <= bytes->size(); at += 4) {
        const auto& b = *bytes;
        // The lowest byte comes first: bytes 1, 1, 0, 0 make 1 + 256 = 257. Each byte is widened
        // before the shift, since a byte promoted to int could be shifted into the sign bit.
        layer.tiles.push_back(static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
                              static_cast<std::uint32_t>(b[at + 2]) << 16 |
                              static_cast<std::uint32_t>(b[at + 3]) << 24);
    }
}

void TMXMapLoader::parseNodeObjectGroup(const engine::XmlElement& node) {
    TMXMap& owner = currentMap();
    auto group = std::make_shared<TMXObjectGroup>(map);
    parseNodeAttributes(node, *group);
    owner.addObjectGroup(group);
    for (const engine::XmlElement* object : node.childrenNamed("object")) parseNodeObject(*object, *group);
    parseNodeProperties(node, group->properties);
}

void TMXMapLoader::parseNodeObject(const engine::XmlElement& node, TMXObjectGroup& group) {
    auto object = std::make_shared<TMXObject>();
    parseNodeAttributes(node, *object);
    // Missing values pass, because the object's constructor has already set all four to 0.
    for (std::string_view field : {"x", "y", "width", "height"}) numberField(*object, "object", field);
    // A gid is optional, so it is checked only when present; most shapes drawn on a map have none.
    if (object->field("gid")) wholeField(*object, "object", "gid", 0, kMaxGid);
    parseNodeProperties(node, object->properties);
    group.addObject(object);
}

// Reads only properties directly under the node, so those of a nested tile or object do not leak
// into its parent. A repeated name keeps the last value.
void TMXMapLoader::parseNodeProperties(const engine::XmlElement& node, TMXProperties& destination) {
    for (const engine::XmlElement* properties : node.childrenNamed("properties"))
        for (const engine::XmlElement* property : properties->childrenNamed("property")) {
            const std::string* name = property->attribute("name");
            const std::string* value = property->attribute("value");
            // A property without a name has no key to be stored under and is passed over. For the
            // value, the test is whether the attribute exists, so an empty one is kept as empty
            // text.
            if (!name) continue;
            // A value written as the element's text (Tiled does so for text of several lines).
            destination[*name] = value ? *value : property->text;
        }
}

}  // namespace sv
