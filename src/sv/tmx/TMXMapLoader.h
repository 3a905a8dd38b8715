#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/data/Loaded.h"
#include "engine/data/XmlTree.h"
#include "sv/lang/Class.h"
#include "sv/tmx/TMXMap.h"

namespace sv {

// Reads TMX tile maps (the Tiled editor's XML format) into a TMXMap. Tile data may be plain
// XML, "csv" or "base64", the latter raw or zlib- or gzip-compressed. A map file is outside
// data: sizes and counts are checked before anything is allocated for them, and bad input
// gives an error, never a crash or a hang.
class TMXMapLoader : public Object {
  public:
    static constexpr std::string_view ENCODING_CSV = "csv";
    static constexpr std::string_view ENCODING_BASE64 = "base64";

    // A map or layer side beyond this, or more cells than kMaxCells, is refused; so is a layer
    // that takes the map's layers together beyond kMaxMapCells (64 MiB of gids).
    static constexpr double kMaxSide = 65536;
    static constexpr double kMaxCells = 4.0 * 1024 * 1024;
    static constexpr double kMaxMapCells = 16.0 * 1024 * 1024;
    static constexpr double kMaxTileSide = 65536;
    static constexpr double kMaxGid = 4294967295.0;

    // What a reader throws to abandon the load; loadString turns it into the error it returns.
    class LoadError : public std::runtime_error {
      public:
        using std::runtime_error::runtime_error;
    };

    using Reader = std::function<void(TMXMapLoader&, const engine::XmlElement&)>;

    TMXMapLoader();
    virtual ~TMXMapLoader() = default;

    // The element name to reader table; other elements are skipped with everything inside.
    std::map<std::string, Reader, std::less<>> nodeParserNames;
    // The map built last.
    std::shared_ptr<TMXMap> map;

    // Through ResourceManager's search paths; the error names the file.
    engine::Loaded<TMXMap> loadFile(std::string_view fileName);
    engine::Loaded<TMXMap> loadString(std::string_view text);

    // The readers, replaceable by a subclass.
    virtual void parseNode(const engine::XmlElement& node);
    virtual void parseNodeMap(const engine::XmlElement& node);
    virtual void parseNodeAttributes(const engine::XmlElement& node, TMXElement& destination);
    virtual void parseNodeTileset(const engine::XmlElement& node);
    virtual void parseNodeImage(const engine::XmlElement& node, TMXTileset& tileset);
    virtual void parseNodeTile(const engine::XmlElement& node, TMXTileset& tileset);
    virtual void parseNodeLayer(const engine::XmlElement& node);
    virtual void parseNodeData(const engine::XmlElement& node, TMXLayer& layer);
    virtual void parseNodeDataForPlane(const engine::XmlElement& data, TMXLayer& layer);
    virtual void parseNodeDataForCsv(const engine::XmlElement& data, TMXLayer& layer);
    virtual void parseNodeDataForBase64(const engine::XmlElement& data, TMXLayer& layer);
    virtual void parseNodeObjectGroup(const engine::XmlElement& node);
    virtual void parseNodeObject(const engine::XmlElement& node, TMXObjectGroup& group);
    virtual void parseNodeProperties(const engine::XmlElement& node, TMXProperties& destination);

  protected:
    // The map that the elements being read belong to; LoadError when no map element came first.
    TMXMap& currentMap();
    // The number of cells a layer's data may fill.
    static std::size_t cellCount(const TMXLayer& layer);

  private:
    void visit(const engine::XmlElement& node, int depth);
    // The cells of the layers read so far for the current map.
    double mapCells_ = 0;
};

}  // namespace sv
