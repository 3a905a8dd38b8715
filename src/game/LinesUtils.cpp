/*
 * Ties board cells to screen positions in both directions. The profile decides cell size and
 * margins; setupBoardPosition turns them into the place of each cell, and getPieceIndex turns a
 * touch back into a cell. The margins mark the centre of the first cell, not the board's corner,
 * so the touch functions step back half a cell.
 */
#include "game/LinesUtils.h"

#include <cmath>

#include "kit/KVN.h"
#include "kit/Utils.h"
#include "sv/display/Layer.h"

namespace game {

BoardGeometry defaultBoardGeometry() { return BoardGeometry{}; }

// The tall profiles change only the margins and keep the default cell size. Move units and global
// scales are set for every profile.
BoardGeometry boardGeometryForProfile() {
  BoardGeometry geometry = defaultBoardGeometry();
  if (kit::isGfx_16_9_640()) {
    geometry.cellWidth = geometry.cellHeight = 33.4;
    geometry.leftMargin = -68;
    geometry.topMargin = -131;
  } else if (kit::isGfx_3_2_320() || kit::isGfxiPhoneRetina()) {
    geometry.cellWidth = geometry.cellHeight = 31.5;
    geometry.leftMargin = -61;
    geometry.topMargin = -124;
  } else if (kit::isGfx_16_10_800() || kit::isGfx_16_10_1600() || kit::isGfx_16_9_1440() || kit::isGfx_16_9_720()) {
    geometry.leftMargin = -134;
    geometry.topMargin = -267;
  }
  geometry.moveUnits = kit::iPhoneAdjust(400);
  geometry.globalScaleX = kit::GLOBAL_SCALE_X;
  geometry.globalScaleY = kit::GLOBAL_SCALE_Y;
  return geometry;
}

// The layer is held weakly, so a stored conversion does not keep a closed screen's layer alive;
// once it has gone, the kit gets a null layer.
std::function<PiecePos(double x, double y)> boardTouchConversion(std::weak_ptr<sv::Layer> boardLayer) {
  return [boardLayer = std::move(boardLayer)](double x, double y) {
    const std::shared_ptr<sv::Layer> layer = boardLayer.lock();
    return PiecePos{kit::convertTouchPosX(x, layer.get()), kit::convertTouchPosY(y, layer.get())};
  };
}

// With cells of 33.4 and margins of -68 and -131, row 2, column 3 lies at x = -68 + 3 * 33.4 =
// 32.2 and y = -131 + 2 * 33.4 = -64.2.
BoardPosition setupBoardPosition(const BoardGeometry& geometry) {
  BoardPosition position{};
  for (int r = 0; r < BOARD_ROWS; ++r)
    for (int c = 0; c < BOARD_COLS; ++c)
      position[r][c] = {geometry.leftMargin + c * geometry.cellWidth, geometry.topMargin + r * geometry.cellHeight};
  return position;
}

// `speed` is the seconds taken per moveUnits, so a larger value is slower. The result is rounded
// to hundredths: distance 100, moveUnits 400 and speed 0.5 give 0.125, which becomes 0.13.
double moveDuration(const BoardGeometry& geometry, PiecePos from, PiecePos to, double speed) {
  const double distance = std::hypot(to.x - from.x, to.y - from.y);
  return std::round(distance / geometry.moveUnits * speed * 100.0) / 100.0;
}

// Row first, then column. With a margin of -68, cells of 33.4 and scale 1 the left edge is -84.7,
// so x = 0 gives 84.7 / 33.4 = 2.54, column 2. The distance is absolute, so the index alone does
// not show that a point lies off the board.
PieceIndex getPieceIndex(const BoardGeometry& geometry, double x, double y) {
  const double left = geometry.leftMargin / geometry.globalScaleX;
  const double width = geometry.cellWidth / geometry.globalScaleX;
  const double top = geometry.topMargin / geometry.globalScaleY;
  const double height = geometry.cellHeight / geometry.globalScaleY;
  return {static_cast<int>(std::floor(std::abs(top - height / 2 - y) / height)),
          static_cast<int>(std::floor(std::abs(left - width / 2 - x) / width))};
}

// Dividing by the global scale brings the board into the units of the touch. Points on the border
// count as inside.
bool isInBoardTouchArea(const BoardGeometry& geometry, double x, double y) {
  const double minX = (geometry.leftMargin - geometry.cellWidth / 2) / geometry.globalScaleX;
  const double minY = (geometry.topMargin - geometry.cellHeight / 2) / geometry.globalScaleY;
  const double maxX = minX + BOARD_COLS * geometry.cellWidth / geometry.globalScaleX;
  const double maxY = minY + BOARD_ROWS * geometry.cellHeight / geometry.globalScaleY;
  return minX <= x && x <= maxX && minY <= y && y <= maxY;
}

// Values start at 1, so value 1 takes entry 0. Null tells the caller that the value is no normal
// piece.
const char* getNormalPieceGfxName(int value) {
  static constexpr std::array<const char*, MAX_PIECE_TYPES> names = {
      "monster-white", "monster-cyan", "monster-green", "monster-red", "monster-blue", "monster-purple", "monster-orange"};
  return isNormalPieceValue(value) ? names[value - 1] : nullptr;
}

}  // namespace game
