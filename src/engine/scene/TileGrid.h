#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/scene/Deck.h"

namespace engine {

// A grid of cells on one texture, each showing one of the deck's tiles (numbered from 1; 0 or
// a number past the last tile draws nothing). Cell (x, y), counted from 1, covers
// ((x - 1) * cell width, (y - 1) * cell height) to (x * cell width, y * cell height) in the
// prop's units. A grid may repeat without end along x, y or both.
//
// Only the cells that meet the window rectangle the prop is clipped to are drawn, all on one
// texture, so a whole grid is one batch however large it is.
class TileGrid : public Deck {
  public:
    void setTexture(std::shared_ptr<const Texture> t) { texture_ = std::move(t); }
    const std::shared_ptr<const Texture>& texture() const { return texture_; }

    // The texture rectangle of every tile, in texture coordinates, for tile 1 onwards.
    void setTiles(std::vector<Rect> uvRects) { tiles_ = std::move(uvRects); }
    int tileCount() const { return static_cast<int>(tiles_.size()); }
    const std::vector<Rect>& tiles() const { return tiles_; }

    // Empties every cell.
    void setSize(int columns, int rows, float cellWidth, float cellHeight);
    int columns() const { return columns_; }
    int rows() const { return rows_; }
    float cellWidth() const { return cellWidth_; }
    float cellHeight() const { return cellHeight_; }

    // Cells outside the grid are ignored or read as 0.
    void setTile(int x, int y, std::uint32_t tile);
    std::uint32_t tile(int x, int y) const;

    void setRepeat(bool x, bool y) {
        repeatX_ = x;
        repeatY_ = y;
    }
    bool repeatX() const { return repeatX_; }
    bool repeatY() const { return repeatY_; }

    // The grid's own rectangle, repeated or not.
    std::optional<Rect> bounds(int index) const override;
    void draw(int index, Canvas& canvas) const override;

  private:
    std::shared_ptr<const Texture> texture_;
    std::vector<Rect> tiles_;
    std::vector<std::uint32_t> cells_;
    int columns_ = 0, rows_ = 0;
    float cellWidth_ = 0, cellHeight_ = 0;
    bool repeatX_ = false, repeatY_ = false;
};

}  // namespace engine
