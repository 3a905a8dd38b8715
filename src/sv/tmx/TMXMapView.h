#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/scene/Layer.h"
#include "sv/display/Layer.h"
#include "sv/display/MapSprite.h"
#include "sv/display/SpriteSheet.h"
#include "sv/event/EventDispatcher.h"
#include "sv/tmx/TMXMap.h"

namespace sv {

class Scene;

// A display layer of a tile-map view: for a tile layer its model layer and one renderer per
// tileset it uses; for an object group the sprites of its tile objects. Its world's origin is
// the top left of the view, so the camera's location is the map point shown there.
class TMXDisplayLayer : public Layer {
  public:
    TMXDisplayLayer();

    std::shared_ptr<TMXLayer> mapLayer;
    std::vector<std::shared_ptr<MapSprite>> tilesetRenderers;
    std::shared_ptr<TMXObjectGroup> objectGroup;
    std::vector<std::shared_ptr<SpriteSheet>> objects;
};

// Turns a TMXMap into render layers: one per shown tile layer, with a MapSprite per tileset
// it uses (each a single batch), and one per object group, with a SpriteSheet per tile
// object. All of them share one orthographic camera.
class TMXMapView : public EventDispatcher {
  public:
    explicit TMXMapView(std::string resourceDirectory = "");

    std::string resourceDirectory;
    std::shared_ptr<TMXMap> tmxMap;
    std::shared_ptr<engine::Camera> camera;
    std::vector<std::shared_ptr<TMXDisplayLayer>> mapLayers;
    std::vector<std::shared_ptr<TMXDisplayLayer>> layers;
    std::vector<std::shared_ptr<TMXDisplayLayer>> objectLayers;
    std::weak_ptr<Scene> scene;

    virtual void loadMap(const std::shared_ptr<TMXMap>& map);
    void setScene(const std::shared_ptr<Scene>& scene);
    // The map in pixels; 0, 0 before a map is loaded.
    std::pair<double, double> getViewSize() const;

    // Keeps the view within the map; a map smaller than the view meets its right and bottom
    // edges. Without a shown tile layer the camera goes where it is asked.
    void scrollCamera(double x, double y);
    void scrollCameraToCenter(double x, double y);

    std::shared_ptr<SpriteSheet> findObjectByName(std::string_view name) const;
    std::vector<std::shared_ptr<SpriteSheet>> findObjectsByName(std::string_view name) const;
    std::shared_ptr<TMXDisplayLayer> findLayerByName(std::string_view name) const;
    std::shared_ptr<MapSprite> findLayerRendererByTileset(const TMXDisplayLayer& layer,
                                                          const std::shared_ptr<TMXTileset>& tileset) const;
    // Raises "index out of bounds!" outside the layer, before any display change.
    void updateGid(const std::variant<std::shared_ptr<TMXDisplayLayer>, std::string>& layer, int x, int y,
                   std::uint32_t gid);

    // The building steps, replaceable by a subclass.
    virtual void loadTexture(TMXTileset& tileset);
    virtual void createCamera();
    virtual void createDisplayMapLayers();
    virtual std::shared_ptr<TMXDisplayLayer> createDisplayLayer(const std::shared_ptr<TMXLayer>& layer);
    virtual std::vector<std::shared_ptr<TMXTileset>> createDisplayTilesets(const TMXLayer& layer);
    virtual std::shared_ptr<MapSprite> createDisplayLayerRenderer(TMXDisplayLayer& displayLayer,
                                                                  const std::shared_ptr<TMXTileset>& tileset);
    virtual std::shared_ptr<TMXDisplayLayer> createDisplayObjectLayer(
        const std::shared_ptr<TMXObjectGroup>& group);
    virtual std::shared_ptr<SpriteSheet> createDisplayObject(const std::shared_ptr<TMXObject>& object);

    // Columns and rows of tiles in a tileset's texture, as the view cuts it.
    static std::pair<int, int> tilesetGrid(const TMXTileset& tileset);
    // A gid's tile number in a tileset: 0 for gid 0 and for gids of other tilesets.
    static std::uint32_t tileNumber(const TMXTileset& tileset, std::uint32_t gid);

  protected:
    // Puts a tile object's sprite where its object lies and cuts its frames.
    void placeDisplayObject(SpriteSheet& sprite, const TMXObject& object, const TMXTileset& tileset);
};

// The "sheetAnims" property: records such as { name = "walk", indexes = { 1, 2 }, sec = 0.25 }
// separated by commas. Raises an error naming the text when it is not such a sequence.
std::vector<SpriteSheet::SheetAnim> parseSheetAnims(std::string_view text);

}  // namespace sv
