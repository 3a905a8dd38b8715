/*
 * Stores tile numbers row by row and draws the cells that can be seen through the canvas's clip
 * rectangle. draw() maps the clip's corners back into the prop's plane, turns their box into a
 * range of cell indices, and limits that range to the grid on axes that don't repeat. On a
 * repeating axis the indices run on past the grid, and wrap() finds the stored cell for them.
 * Indices inside draw() count from 0, while setTile() and tile() count from 1.
 */
#include "engine/scene/TileGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/graphics/Canvas.h"
#include "engine/graphics/Texture.h"

namespace engine {
namespace {

// Far more cells than any window shows; a grid shrunk to specks stops here instead of
// filling the frame with millions of quads.
constexpr long long kMaxDrawnCells = 1 << 20;

// The % operator keeps the sign of i, so a negative remainder is moved up by n: with n = 5, -1
// gives 4 and -5 gives 0. n must be above 0, which draw() ensures by returning early for an empty
// grid.
long long wrap(long long i, long long n) {
    const long long r = i % n;
    return r < 0 ? r + n : r;
}

}  // namespace

void TileGrid::setSize(int columns, int rows, float cellWidth, float cellHeight) {
    // Negative counts become 0, so the cell count can't turn huge in the unsigned product below,
    // and the other methods need to test only for 0.
    columns_ = std::max(0, columns);
    rows_ = std::max(0, rows);
    cellWidth_ = cellWidth;
    cellHeight_ = cellHeight;
    cells_.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), 0);
}

void TileGrid::setTile(int x, int y, std::uint32_t tile) {
    if (x < 1 || x > columns_ || y < 1 || y > rows_) return;
    cells_[static_cast<std::size_t>(y - 1) * static_cast<std::size_t>(columns_) +
           static_cast<std::size_t>(x - 1)] = tile;
}

std::uint32_t TileGrid::tile(int x, int y) const {
    if (x < 1 || x > columns_ || y < 1 || y > rows_) return 0;
    return cells_[static_cast<std::size_t>(y - 1) * static_cast<std::size_t>(columns_) +
                  static_cast<std::size_t>(x - 1)];
}

std::optional<Rect> TileGrid::bounds(int) const {
    if (columns_ == 0 || rows_ == 0) return std::nullopt;
    return Rect{0, 0, columns_ * cellWidth_, rows_ * cellHeight_};
}

void TileGrid::draw(int, Canvas& canvas) const {
    // Written as !(size > 0) so that NaN is refused along with zero and negative sizes; the cell
    // size is a divisor below.
    if (!texture_ || texture_->released() || columns_ == 0 || rows_ == 0 || !(cellWidth_ > 0) ||
        !(cellHeight_ > 0))
        return;
    // The part of the prop's plane that the clip rectangle shows.
    long long x0 = 0, x1 = columns_ - 1, y0 = 0, y1 = rows_ - 1;
    const auto& clip = canvas.clip();
    const auto inverse = canvas.toWindow().inverse();
    // Without a clip, or with a transform that can't be inverted, the range stays at the grid's
    // own cells, even on a repeating axis.
    if (clip && inverse) {
        const Vec2 corners[4] = {
            inverse->apply({static_cast<float>(clip->x), static_cast<float>(clip->y)}),
            inverse->apply({static_cast<float>(clip->x + clip->w), static_cast<float>(clip->y)}),
            inverse->apply({static_cast<float>(clip->x + clip->w), static_cast<float>(clip->y + clip->h)}),
            inverse->apply({static_cast<float>(clip->x), static_cast<float>(clip->y + clip->h)})};
        // Under a rotation the clip becomes a tilted shape in the prop's plane, so the box around
        // all four corners is taken. It may include some cells outside the view but leaves out
        // none inside it.
        float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
        for (const Vec2& c : corners) {
            minX = std::fmin(minX, c.x);
            maxX = std::fmax(maxX, c.x);
            minY = std::fmin(minY, c.y);
            maxY = std::fmax(maxY, c.y);
        }
        // The cells the half-open span [lo, hi) meets: one that only touches its far edge is out.
        const auto first = [](float v, float size) {
            // Clamped before the cast, because converting a double that long long can't hold is
            // undefined. The limit also leaves room for the additions and subtractions on these
            // indices.
            return static_cast<long long>(std::clamp(std::floor(static_cast<double>(v) / size), -1e15, 1e15));
        };
        const auto last = [](float v, float size) {
            return static_cast<long long>(std::clamp(std::ceil(static_cast<double>(v) / size), -1e15, 1e15)) -
                   1;
        };
        // With cells 32 wide and a view from 40 to 96, first gives floor(1.25) = 1 and last gives
        // ceil(3) - 1 = 2. Cell 3 starts at 96 and is left out.
        const long long vx0 = first(minX, cellWidth_), vx1 = last(maxX, cellWidth_);
        const long long vy0 = first(minY, cellHeight_), vy1 = last(maxY, cellHeight_);
        if (repeatX_) {
            x0 = vx0;
            x1 = vx1;
        } else {
            x0 = std::max(x0, vx0);
            x1 = std::min(x1, vx1);
        }
        if (repeatY_) {
            y0 = vy0;
            y1 = vy1;
        } else {
            y0 = std::max(y0, vy0);
            y1 = std::min(y1, vy1);
        }
    }
    if (x1 < x0 || y1 < y0) return;
    // Dividing the limit avoids multiplying two large counts, which could overflow. For 1024 rows
    // the limit allows 1024 columns; past it nothing is drawn at all.
    if ((x1 - x0 + 1) > kMaxDrawnCells / (y1 - y0 + 1)) return;

    const std::uint32_t rgba = canvas.vertexColor(canvas.color());
    const std::shared_ptr<const Texture>& texture = texture_;
    for (long long y = y0; y <= y1; ++y) {
        const long long row = repeatY_ ? wrap(y, rows_) : y;
        // Positions use the unwrapped index, so repeats lie side by side. The bottom of one row
        // and the top of the next come from the same product, which leaves no gap between them.
        const float top = static_cast<float>(y) * cellHeight_,
                    bottom = static_cast<float>(y + 1) * cellHeight_;
        for (long long x = x0; x <= x1; ++x) {
            const long long column = repeatX_ ? wrap(x, columns_) : x;
            const std::uint32_t t = cells_[static_cast<std::size_t>(row * columns_ + column)];
            // Tile numbers are stored unchecked, so one past the current tile list must be caught
            // here before it is used as an index.
            if (t == 0 || t > tiles_.size()) continue;
            const Rect& uv = tiles_[t - 1];
            const float left = static_cast<float>(x) * cellWidth_,
                        right = static_cast<float>(x + 1) * cellWidth_;
            const Vec2 pos[4] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
            const Vec2 tex[4] = {{uv.x0, uv.y0}, {uv.x1, uv.y0}, {uv.x1, uv.y1}, {uv.x0, uv.y1}};
            canvas.quad(texture, pos, tex, rgba);
        }
    }
}

}  // namespace engine
