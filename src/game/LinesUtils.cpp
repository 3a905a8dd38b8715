#include "game/LinesUtils.h"

#include <cmath>

namespace game {

BoardGeometry defaultBoardGeometry() { return BoardGeometry{}; }

BoardPosition setupBoardPosition(const BoardGeometry& geometry) {
  BoardPosition position{};
  for (int r = 0; r < BOARD_ROWS; ++r)
    for (int c = 0; c < BOARD_COLS; ++c)
      position[r][c] = {geometry.leftMargin + c * geometry.cellWidth, geometry.topMargin + r * geometry.cellHeight};
  return position;
}

double moveDuration(const BoardGeometry& geometry, PiecePos from, PiecePos to, double speed) {
  const double distance = std::hypot(to.x - from.x, to.y - from.y);
  return std::round(distance / geometry.moveUnits * speed * 100.0) / 100.0;
}

PieceIndex getPieceIndex(const BoardGeometry& geometry, double x, double y) {
  const double left = geometry.leftMargin / geometry.globalScaleX;
  const double width = geometry.cellWidth / geometry.globalScaleX;
  const double top = geometry.topMargin / geometry.globalScaleY;
  const double height = geometry.cellHeight / geometry.globalScaleY;
  return {static_cast<int>(std::floor(std::abs(top - height / 2 - y) / height)),
          static_cast<int>(std::floor(std::abs(left - width / 2 - x) / width))};
}

bool isInBoardTouchArea(const BoardGeometry& geometry, double x, double y) {
  const double minX = (geometry.leftMargin - geometry.cellWidth / 2) / geometry.globalScaleX;
  const double minY = (geometry.topMargin - geometry.cellHeight / 2) / geometry.globalScaleY;
  const double maxX = minX + BOARD_COLS * geometry.cellWidth / geometry.globalScaleX;
  const double maxY = minY + BOARD_ROWS * geometry.cellHeight / geometry.globalScaleY;
  return minX <= x && x <= maxX && minY <= y && y <= maxY;
}

const char* getNormalPieceGfxName(int value) {
  static constexpr std::array<const char*, MAX_PIECE_TYPES> names = {
      "monster-white", "monster-cyan", "monster-green", "monster-red", "monster-blue", "monster-purple", "monster-orange"};
  return isNormalPieceValue(value) ? names[value - 1] : nullptr;
}

}  // namespace game
