/*
 * Draws a grid of tiles cut from one texture, and builds on it a background that repeats its whole
 * texture. Sheets measured in pixels become fractions of the texture and go to one TileGrid, which
 * also takes the grid's size, cell values and repeat flags. Sheets need a texture to be set first;
 * sizes and cell values do not. The background runs these steps itself whenever its setTexture is
 * called.
 */
#include "sv/display/MapSprite.h"

#include "engine/graphics/Texture.h"

namespace sv {

// The grid is both kept in grid_ and set as the deck, so later changes through grid_ reach what is
// drawn.
MapSprite::MapSprite() : grid_(std::make_shared<engine::TileGrid>()) { setDeck(grid_); }

std::shared_ptr<MapSprite> MapSprite::create(const Params& params) { return construct<MapSprite>(params); }

std::shared_ptr<MapSprite> MapSprite::create(std::string texturePath) {
    return create(Params{{"texture", std::move(texturePath)}});
}

void MapSprite::setMapSheets(double tileWidth, double tileHeight, int tileX, int tileY, double spacing,
                             double margin) {
    setSheets(cutTextureSheets(tileWidth, tileHeight, tileX, tileY, spacing, margin));
}

// The fractions are worked out from the texture's size at the time of the call, so a texture of
// another size needs its sheets set again. On a texture 128 wide, a sheet with x 32 and width 32
// spans 0.25 to 0.5.
void MapSprite::setSheets(const std::vector<Sheet>& sheets) {
    assertThat(texture_ != nullptr);
    const double w = texture_->width(), h = texture_->height();
    std::vector<engine::Rect> uv;
    uv.reserve(sheets.size());
    for (const Sheet& s : sheets)
        uv.push_back({static_cast<float>(s.x / w), static_cast<float>(s.y / h),
                      static_cast<float>((s.x + s.width) / w), static_cast<float>((s.y + s.height) / h)});
    grid_->setTiles(std::move(uv));
}

void MapSprite::setMapSize(int mapWidth, int mapHeight, double tileWidth, double tileHeight) {
    grid_->setSize(mapWidth, mapHeight, static_cast<float>(tileWidth), static_cast<float>(tileHeight));
}

void MapSprite::setRow(int y, const std::vector<std::uint32_t>& tiles) {
    // Lists count from 0 and cells from 1, so tiles[0] goes to cell (1, y). An empty list changes
    // nothing.
    for (std::size_t i = 0; i < tiles.size(); ++i) grid_->setTile(static_cast<int>(i) + 1, y, tiles[i]);
}

void MapSprite::setRows(const std::vector<std::vector<std::uint32_t>>& rows) {
    for (std::size_t i = 0; i < rows.size(); ++i) setRow(static_cast<int>(i) + 1, rows[i]);
}

void MapSprite::setTile(int x, int y, std::uint32_t value) { grid_->setTile(x, y, value); }

void MapSprite::setRepeat(bool repeatX, std::optional<bool> repeatY) {
    // A missing repeatY follows repeatX, so setRepeat(true) repeats both ways.
    grid_->setRepeat(repeatX, repeatY.value_or(repeatX));
}

const PropertyTable& MapSprite::classProperties() {
    using A = const Arguments&;
    static const PropertyTable table = [] {
        PropertyTable t = DisplayObject::classProperties();
        addTextureProperties<MapSprite>(t);
        t.setter<MapSprite>("setRepeat",
                            [](MapSprite& s, A a) { s.setRepeat(a[0].flag().value_or(false), a[1].flag()); });
        t.setter<MapSprite>("setMapSize", [](MapSprite& s, A a) {
            s.setMapSize(static_cast<int>(a.number(0, 0)), static_cast<int>(a.number(1, 0)), a.number(2, 0),
                         a.number(3, 0));
        });
        t.setter<MapSprite>("setMapSheets", [](MapSprite& s, A a) {
            s.setMapSheets(a.number(0, 0), a.number(1, 0), static_cast<int>(a.number(2, 0)),
                           static_cast<int>(a.number(3, 0)), a.number(4, 0), a.number(5, 0));
        });
        return t;
    }();
    return table;
}

BackgroundSprite::BackgroundSprite() { setRepeat(true); }

std::shared_ptr<BackgroundSprite> BackgroundSprite::create(const Params& params) {
    return construct<BackgroundSprite>(params);
}

std::shared_ptr<BackgroundSprite> BackgroundSprite::create(std::string texturePath) {
    return create(Params{{"texture", std::move(texturePath)}});
}

void BackgroundSprite::setTexture(const std::shared_ptr<engine::Texture>& texture) {
    MapSprite::setTexture(texture);
    fitTexture();
}

void BackgroundSprite::setTexture(const std::string& path) {
    MapSprite::setTexture(path);
    fitTexture();
}

// Without a texture the grid stays as it was. A 256 by 128 texture gives one cell of 256 by 128
// and one tile covering all of it; cell (1, 1) then shows tile 1, since 0 would show nothing.
void BackgroundSprite::fitTexture() {
    const auto& texture = getTexture();
    if (!texture) return;
    setMapSize(1, 1, texture->width(), texture->height());
    setMapSheets(texture->width(), texture->height(), 1, 1);
    setTile(1, 1, 1);
}

const PropertyTable& BackgroundSprite::classProperties() {
    static const PropertyTable table = [] {
        PropertyTable t = MapSprite::classProperties();
        // The table copied from MapSprite has its texture entries bound to that type; they are
        // registered again for this one, whose setTexture also refits the grid.
        addTextureProperties<BackgroundSprite>(t);
        return t;
    }();
    return table;
}

}  // namespace sv
