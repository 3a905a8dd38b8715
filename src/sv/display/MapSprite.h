#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/TileGrid.h"
#include "sv/display/DisplayObject.h"
#include "sv/display/TextureDrawable.h"
#include "sv/display/TextureSheet.h"

namespace sv {

class TMXTileset;

// A grid of cells on one texture, each cell showing one tile cut from it (0 shows nothing).
// Cell (x, y), counted from 1, covers ((x - 1) * cell width, (y - 1) * cell height) to
// (x * cell width, y * cell height) of the sprite, y growing downward. The whole grid draws as
// one batch; only the cells in view are drawn.
class MapSprite : public DisplayObject, public TextureDrawable<MapSprite> {
  public:
    using Sheet = TextureSheet;

    MapSprite();
    static std::shared_ptr<MapSprite> create(const Params& params = {});
    // The same as {texture = texturePath}.
    static std::shared_ptr<MapSprite> create(std::string texturePath);

    // tileX columns by tileY rows of tiles, row by row from the top.
    void setMapSheets(double tileWidth, double tileHeight, int tileX, int tileY, double spacing = 0,
                      double margin = 0);
    // One tile per sheet, in order; needs a texture.
    void setSheets(const std::vector<Sheet>& sheets);
    void setMapSize(int mapWidth, int mapHeight, double tileWidth, double tileHeight);
    // Row y from the left; cells past the row's end keep their tiles.
    void setRow(int y, const std::vector<std::uint32_t>& tiles);
    // The first list for row 1.
    void setRows(const std::vector<std::vector<std::uint32_t>>& rows);
    void setTile(int x, int y, std::uint32_t value);
    std::uint32_t getTile(int x, int y) const { return grid_->tile(x, y); }
    void setRepeat(bool repeatX, std::optional<bool> repeatY = std::nullopt);

    const engine::TileGrid& grid() const { return *grid_; }
    // The tileset whose tiles it draws, when the tile-map view made it.
    std::shared_ptr<TMXTileset> tileset;

    // A map sprite's size is its grid's, whatever the texture.
    void setSize(std::optional<double>, std::optional<double>) {}

    // For the mixin.
    engine::TileGrid& ownDeck() { return *grid_; }
    std::shared_ptr<engine::Texture>& textureField() { return texture_; }
    const std::shared_ptr<engine::Texture>& textureField() const { return texture_; }
    TextureSource& texturePathField() { return texturePath_; }
    const TextureSource& texturePathField() const { return texturePath_; }

    const PropertyTable& properties() const override { return classProperties(); }
    static const PropertyTable& classProperties();

  private:
    std::shared_ptr<engine::TileGrid> grid_;
    std::shared_ptr<engine::Texture> texture_;
    TextureSource texturePath_;
};

// A map sprite that repeats its whole texture without end in both directions.
class BackgroundSprite : public MapSprite {
  public:
    BackgroundSprite();
    static std::shared_ptr<BackgroundSprite> create(const Params& params = {});
    static std::shared_ptr<BackgroundSprite> create(std::string texturePath);

    // Then one cell the texture's size, showing the whole texture.
    void setTexture(const std::shared_ptr<engine::Texture>& texture);
    void setTexture(const std::string& path);

    const PropertyTable& properties() const override { return classProperties(); }
    static const PropertyTable& classProperties();

  private:
    void fitTexture();
};

}  // namespace sv
