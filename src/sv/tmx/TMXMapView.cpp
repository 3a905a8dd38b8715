/*
 * Builds the drawable layers of a tile map and keeps them in step with the map's cells afterwards.
 * loadMap discards the previous layers, makes a camera, builds tile renderers and object sprites
 * from the map's layers, then gives every display layer that camera. Gids become tile numbers
 * within one tileset, both while building and in updateGid, with 0 for an empty cell. Textures are
 * kept on the tilesets, so layers and objects share them. Scrolling moves the shared camera, and
 * the lookups search the display layers. The reader at the end turns an object's sheetAnims text
 * into animations for its sprite.
 */
#include "sv/tmx/TMXMapView.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/graphics/Texture.h"
#include "sv/display/Scene.h"
#include "sv/manager/TextureManager.h"
#include "sv/util/Failure.h"

namespace sv {
namespace {

// Either switch hides a layer: the visible attribute at 0, or a custom property "visible" that is
// exactly "false". A missing property, or one with other text such as "False", leaves the layer
// shown.
bool shown(const TMXLayer& layer) {
    return layer.visible() != 0 && layer.getProperty("visible") != std::optional<std::string>("false");
}

}  // namespace

TMXDisplayLayer::TMXDisplayLayer() { setOffset(-1, 1); }

TMXMapView::TMXMapView(std::string directory) : resourceDirectory(std::move(directory)) {}

// The map must not be null, since building reads its layers at once. Display layers and sprites
// taken from an earlier load are no longer part of the view afterwards. A malformed sheetAnims
// property on a tile object raises its error out of this call.
void TMXMapView::loadMap(const std::shared_ptr<TMXMap>& map) {
    tmxMap = map;
    mapLayers.clear();
    layers.clear();
    objectLayers.clear();
    createCamera();
    createDisplayMapLayers();
    // Done last because the building steps do not set a camera; a layer added to mapLayers after
    // this point has to be given one separately.
    for (const auto& layer : mapLayers) layer->setCamera(camera);
}

void TMXMapView::createCamera() {
    camera = std::make_shared<engine::Camera>();
    camera->nearPlane = 1;
    camera->farPlane = -1;
}

// mapLayers receives both kinds in the order of allLayers, while layers and objectLayers split
// them by kind. The visibility test applies to tile layers; a hidden one gets no display layer at
// all, so it cannot be found or updated through the view later.
void TMXMapView::createDisplayMapLayers() {
    for (const auto& entry : tmxMap->allLayers) {
        if (auto layer = std::dynamic_pointer_cast<TMXLayer>(entry)) {
            if (!shown(*layer)) continue;
            auto display = createDisplayLayer(layer);
            mapLayers.push_back(display);
            layers.push_back(display);
        } else if (auto group = std::dynamic_pointer_cast<TMXObjectGroup>(entry)) {
            auto display = createDisplayObjectLayer(group);
            mapLayers.push_back(display);
            objectLayers.push_back(display);
        }
    }
}

void TMXMapView::loadTexture(TMXTileset& tileset) {
    // The directory and the source are joined as they are, so the directory must end with its own
    // separator: "maps/" and "a.png" give "maps/a.png". A tileset that already has a texture is
    // left alone.
    if (!tileset.texture) tileset.texture = TextureManager::request(resourceDirectory + tileset.image.source);
}

// Collects tilesets in the order in which the layer's cells first use them, loading their textures
// on the way. A tileset whose texture stays null is still returned; createDisplayLayer passes over
// it.
std::vector<std::shared_ptr<TMXTileset>> TMXMapView::createDisplayTilesets(const TMXLayer& layer) {
    std::vector<std::shared_ptr<TMXTileset>> collected;
    std::set<std::string> names;
    std::set<const TMXTileset*> seen;
    for (std::uint32_t gid : layer.tiles) {
        auto tileset = tmxMap->findTilesetByGid(gid);
        // Thousands of cells may share one tileset, so the set keeps the loading and collecting to
        // once per tileset.
        if (!tileset || seen.count(tileset.get())) continue;
        seen.insert(tileset.get());
        loadTexture(*tileset);
        if (names.insert(tileset->name()).second) collected.push_back(tileset);
    }
    return collected;
}

std::shared_ptr<TMXDisplayLayer> TMXMapView::createDisplayLayer(const std::shared_ptr<TMXLayer>& layer) {
    auto display = std::make_shared<TMXDisplayLayer>();
    // Must be set before any renderer is made, because createDisplayLayerRenderer reads the cells
    // through mapLayer.
    display->mapLayer = layer;
    for (const auto& tileset : createDisplayTilesets(*layer))
        if (tileset->texture)
            display->tilesetRenderers.push_back(createDisplayLayerRenderer(*display, tileset));
    return display;
}

std::pair<int, int> TMXMapView::tilesetGrid(const TMXTileset& tileset) {
    // Guards the divisions below. The empty grid also makes tileNumber return 0 for every gid of
    // such a tileset.
    if (!tileset.texture || tileset.tilewidth() <= 0 || tileset.tileheight() <= 0) return {0, 0};
    return {
        static_cast<int>(std::floor((tileset.texture->width() + tileset.spacing()) / tileset.tilewidth())),
        static_cast<int>(std::floor((tileset.texture->height() + tileset.spacing()) / tileset.tileheight()))};
}

// Numbers count from 1, so that 0 is free to mean no tile. With firstgid 17 and a grid of 4 by 4,
// gid 17 gives 1 and gid 20 gives 4, while gid 33 would give 17, beyond the 16 tiles, and so gives
// 0.
std::uint32_t TMXMapView::tileNumber(const TMXTileset& tileset, std::uint32_t gid) {
    if (gid == 0) return 0;
    const auto [columns, rows] = tilesetGrid(tileset);
    // Computed in double so that a gid below firstgid goes negative instead of wrapping round as
    // an unsigned number would.
    const double number = static_cast<double>(gid) - tileset.firstgid() + 1;
    // A gid of another tileset, flip bits included, shows nothing here.
    if (number < 1 || number > static_cast<double>(columns) * rows) return 0;
    return static_cast<std::uint32_t>(number);
}

std::shared_ptr<MapSprite> TMXMapView::createDisplayLayerRenderer(
    TMXDisplayLayer& displayLayer, const std::shared_ptr<TMXTileset>& tileset) {
    const auto [columns, rows] = tilesetGrid(*tileset);
    auto renderer = MapSprite::create(Params{{"texture", tileset->texture}});
    // sharedFromThis needs a display layer already owned by a shared_ptr, as the one from
    // createDisplayLayer is; one on the stack would not do.
    renderer->setLayer(std::static_pointer_cast<Layer>(displayLayer.sharedFromThis<DisplayObject>()));
    const int width = static_cast<int>(tmxMap->width()), height = static_cast<int>(tmxMap->height());
    renderer->setMapSize(width, height, tileset->tilewidth(), tileset->tileheight());
    renderer->setMapSheets(tileset->tilewidth(), tileset->tileheight(), columns, rows, tileset->spacing(),
                           tileset->margin());
    renderer->tileset = tileset;
    const TMXLayer& layer = *displayLayer.mapLayer;
    const int layerWidth = static_cast<int>(layer.width()), layerHeight = static_cast<int>(layer.height());
    // Rows and columns count from 1 here, while the tiles lie row after row from 0. In a layer 10
    // wide, x 3 and y 2 read tile 1 * 10 + 2 = 12. Cells past the end of the tiles, and cells of
    // other tilesets, stay 0.
    for (int y = 1; y <= layerHeight; ++y) {
        std::vector<std::uint32_t> row(static_cast<std::size_t>(layerWidth), 0);
        for (int x = 1; x <= layerWidth; ++x) {
            const std::size_t i =
                static_cast<std::size_t>(y - 1) * layerWidth + static_cast<std::size_t>(x - 1);
            if (i < layer.tiles.size())
                row[static_cast<std::size_t>(x - 1)] = tileNumber(*tileset, layer.tiles[i]);
        }
        renderer->setRow(y, row);
    }
    return renderer;
}

std::shared_ptr<TMXDisplayLayer> TMXMapView::createDisplayObjectLayer(
    const std::shared_ptr<TMXObjectGroup>& group) {
    auto display = std::make_shared<TMXDisplayLayer>();
    display->objectGroup = group;
    for (const auto& object : group->objects) {
        const auto gid = object->gid();
        // Objects without a gid are plain shapes with nothing to draw, so they get no sprite.
        if (!gid || *gid <= 0) continue;
        auto sprite = createDisplayObject(object);
        if (!sprite) continue;
        sprite->setLayer(display);
        display->objects.push_back(sprite);
    }
    return display;
}

void TMXMapView::placeDisplayObject(SpriteSheet& sprite, const TMXObject& object, const TMXTileset& tileset) {
    const auto [columns, rows] = tilesetGrid(tileset);
    sprite.setTiledSheets(tileset.tilewidth(), tileset.tileheight(), columns, rows, tileset.spacing(),
                          tileset.margin());
    sprite.setLeft(object.x());
    // A tile object's y is its bottom edge, so the height is taken off: y 96 and a height of 32
    // put the top at 64. The height is read after the frames are cut above.
    sprite.setTop(object.y() - sprite.getHeight());
    sprite.setIndex(
        static_cast<int>(tileNumber(tileset, static_cast<std::uint32_t>(object.gid().value_or(0)))));
}

// Returns null when no tileset owns the gid or its texture could not be had; the caller then
// leaves the object out.
std::shared_ptr<SpriteSheet> TMXMapView::createDisplayObject(const std::shared_ptr<TMXObject>& object) {
    auto tileset = tmxMap->findTilesetByGid(object->gid().value_or(0));
    if (!tileset) return nullptr;
    loadTexture(*tileset);
    if (!tileset->texture) return nullptr;
    auto sprite = SpriteSheet::create(Params{{"texture", tileset->texture}});
    sprite->mapObject = object;
    placeDisplayObject(*sprite, *object, *tileset);
    // The animations are set before playAnim, which starts one of them by name.
    if (auto anims = object->getProperty("sheetAnims")) sprite->setSheetAnims(parseSheetAnims(*anims));
    if (auto play = object->getProperty("playAnim")) sprite->playAnim(*play);
    if (auto visible = object->getProperty("visible")) sprite->setVisible(*visible != "false");
    return sprite;
}

void TMXMapView::setScene(const std::shared_ptr<Scene>& target) {
    scene = target;
    // Reaches the display layers that exist now, so it has to be called after loadMap, and again
    // after each further load.
    for (const auto& layer : mapLayers) layer->setScene(target);
}

std::pair<double, double> TMXMapView::getViewSize() const {
    if (!tmxMap) return {0, 0};
    return {tmxMap->width() * tmxMap->tilewidth(), tmxMap->height() * tmxMap->tileheight()};
}

void TMXMapView::scrollCamera(double x, double y) {
    if (!camera) return;
    if (!layers.empty()) {
        const auto [mapWidth, mapHeight] = getViewSize();
        // The first shown tile layer supplies the view size for the clamp.
        const double maxX = mapWidth - layers.front()->getViewWidth();
        const double maxY = mapHeight - layers.front()->getViewHeight();
        // The upper limit is applied last and so wins when it is negative. A map 320 wide in a
        // view of 480 gives maxX -160, and the camera stays there: the view's right edge is then
        // at -160 + 480 = 320, the map's right edge.
        x = std::min(std::max(x, 0.0), maxX);
        y = std::min(std::max(y, 0.0), maxY);
    }
    camera->location = {static_cast<float>(x), static_cast<float>(y)};
}

void TMXMapView::scrollCameraToCenter(double x, double y) {
    if (layers.empty()) return scrollCamera(x, y);
    // In a view 480 wide, centring on x 1000 asks for a left edge of 760, which scrollCamera then
    // clamps, so a point near the map's border ends up off centre.
    scrollCamera(x - layers.front()->getViewWidth() / 2, y - layers.front()->getViewHeight() / 2);
}

// With duplicate names the first sprite wins, by layer order and then by object order. Shapes
// without a sprite are not found.
std::shared_ptr<SpriteSheet> TMXMapView::findObjectByName(std::string_view name) const {
    for (const auto& layer : objectLayers)
        for (const auto& sprite : layer->objects)
            if (sprite->mapObject && sprite->mapObject->name() == name) return sprite;
    return nullptr;
}

std::vector<std::shared_ptr<SpriteSheet>> TMXMapView::findObjectsByName(std::string_view name) const {
    std::vector<std::shared_ptr<SpriteSheet>> found;
    for (const auto& layer : objectLayers)
        for (const auto& sprite : layer->objects)
            if (sprite->mapObject && sprite->mapObject->name() == name) found.push_back(sprite);
    return found;
}

std::shared_ptr<TMXDisplayLayer> TMXMapView::findLayerByName(std::string_view name) const {
    for (const auto& layer : layers)
        if (layer->mapLayer->name() == name) return layer;
    return nullptr;
}

std::shared_ptr<MapSprite> TMXMapView::findLayerRendererByTileset(
    const TMXDisplayLayer& layer, const std::shared_ptr<TMXTileset>& tileset) const {
    for (const auto& renderer : layer.tilesetRenderers)
        if (renderer->tileset == tileset) return renderer;
    return nullptr;
}

void TMXMapView::updateGid(const std::variant<std::shared_ptr<TMXDisplayLayer>, std::string>& which, int x,
                           int y, std::uint32_t gid) {
    std::shared_ptr<TMXDisplayLayer> layer;
    if (const auto* name = std::get_if<std::string>(&which))
        layer = findLayerByName(*name);
    else
        layer = std::get<std::shared_ptr<TMXDisplayLayer>>(which);
    // An unknown name, or a layer without tile data such as an object layer, is ignored without an
    // error.
    if (!layer || !layer->mapLayer) return;
    // The model changes first: a bad position raises here, and a renderer created below is filled
    // from the model's cells.
    layer->mapLayer->setGid(x, y, gid);
    const auto owner = tmxMap->findTilesetByGid(gid);
    // Every renderer of the layer is told, because the old tile may belong to another tileset and
    // must be cleared with 0. With no owner the cell goes blank in all of them.
    for (const auto& renderer : layer->tilesetRenderers)
        renderer->setTile(x, y, renderer->tileset == owner ? tileNumber(*owner, gid) : 0);
    if (!owner || findLayerRendererByTileset(*layer, owner)) return;
    loadTexture(*owner);
    // The layer had no renderer for this tileset yet. The new one reads the whole layer, the
    // changed cell included, so it needs no setTile.
    if (owner->texture) layer->tilesetRenderers.push_back(createDisplayLayerRenderer(*layer, owner));
}

namespace {

// The small grammar of "sheetAnims": records of name, indexes and sec.
class SheetAnimsReader {
  public:
    explicit SheetAnimsReader(std::string_view text) : text_(text) {}

    // Blank text gives an empty list. Records must be separated by commas; whatever remains after
    // the last one, such as a second record without a comma, is an error.
    std::vector<SpriteSheet::SheetAnim> read() {
        std::vector<SpriteSheet::SheetAnim> anims;
        blanks();
        while (i_ < text_.size()) {
            anims.push_back(record(anims.size() + 1));
            if (!separator()) break;
        }
        blanks();
        if (i_ != text_.size()) fail("expected a record");
        return anims;
    }

  private:
    // The position counts from 1 and is where reading stopped, which for a bad number is just past
    // it.
    [[noreturn]] void fail(const std::string& what) {
        raiseError("sheetAnims: " + what + " at character " + std::to_string(i_ + 1) + " of \"" +
                   std::string(text_) + "\"");
    }
    void blanks() {
        while (i_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[i_]))) ++i_;
    }
    void expect(char c) {
        blanks();
        if (i_ >= text_.size() || text_[i_] != c) fail(std::string("expected '") + c + "'");
        ++i_;
    }
    bool peek(char c) {
        blanks();
        return i_ < text_.size() && text_[i_] == c;
    }
    // A comma, which may also close the list; true when another element follows.
    bool separator() {
        if (!peek(',')) return false;
        ++i_;
        blanks();
        // The end of the text closes the list of records and a brace closes an inner one, so "{ 1,
        // 2, }" holds two numbers.
        return i_ < text_.size() && text_[i_] != '}';
    }
    std::string word() {
        blanks();
        const std::size_t start = i_;
        while (i_ < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[i_])) || text_[i_] == '_'))
            ++i_;
        if (i_ == start) fail("expected a field name");
        return std::string(text_.substr(start, i_ - start));
    }
    // Either quote mark may open a name and the same one must close it, so the other may appear
    // inside. A backslash is an ordinary character.
    std::string quoted() {
        blanks();
        if (i_ >= text_.size() || (text_[i_] != '"' && text_[i_] != '\'')) fail("expected a quoted name");
        const char quote = text_[i_++];
        const std::size_t start = i_;
        while (i_ < text_.size() && text_[i_] != quote) ++i_;
        if (i_ >= text_.size()) fail("unterminated name");
        // The length uses the cursor before it moves on, so the closing quote is passed but not
        // included.
        return std::string(text_.substr(start, i_++ - start));
    }
    double number() {
        blanks();
        const std::size_t start = i_;
        while (i_ < text_.size() &&
               (std::isdigit(static_cast<unsigned char>(text_[i_])) || text_[i_] == '.' || text_[i_] == '-' ||
                text_[i_] == '+' || text_[i_] == 'e' || text_[i_] == 'E'))
            ++i_;
        // The loop above merely gathers characters that can occur in a number; whether they form
        // one is decided here.
        const auto n = readTMXNumber(text_.substr(start, i_ - start));
        if (!n || !std::isfinite(*n)) fail("expected a number");
        return *n;
    }
    // Fields may come in any order. The position, counted from 1, becomes the name of a record
    // without one, so an unnamed second record is called "2".
    SpriteSheet::SheetAnim record(std::size_t position) {
        SpriteSheet::SheetAnim anim;
        bool hasIndexes = false, hasSec = false;
        expect('{');
        if (!peek('}')) {
            do {
                const std::string field = word();
                expect('=');
                if (field == "name") {
                    anim.name = quoted();
                } else if (field == "indexes") {
                    expect('{');
                    if (!peek('}')) {
                        do {
                            const double n = number();
                            // The ceiling keeps the cast to int in range. 0 and 3 pass, 2.5 and -1
                            // do not.
                            if (std::floor(n) != n || n < 0 || n > 1e9) fail("expected a frame number");
                            anim.indexes.push_back(static_cast<int>(n));
                        } while (separator());
                    }
                    expect('}');
                    // A flag rather than a test for emptiness, so "indexes = {}" counts as given
                    // while a missing field is refused.
                    hasIndexes = true;
                } else if (field == "sec") {
                    anim.sec = number();
                    hasSec = true;
                } else {
                    fail("unknown field \"" + field + "\"");
                }
            } while (separator());
        }
        expect('}');
        if (!hasIndexes || !hasSec) fail("a record needs indexes and sec");
        if (!anim.name) anim.name = std::to_string(position);
        return anim;
    }

    std::string_view text_;
    std::size_t i_ = 0;
};

}  // namespace

// The text is needed during the call alone, as the records returned hold their own copies of the
// names.
std::vector<SpriteSheet::SheetAnim> parseSheetAnims(std::string_view text) {
    return SheetAnimsReader(text).read();
}

}  // namespace sv
