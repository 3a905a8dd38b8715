/*
 * Stateless helpers that turn squares into what the screen shows and touches back into squares.
 * The geometry's margins give the centre of square (0, 0), so setupBoardPosition() uses them as
 * they are, while the touch functions step back half a cell to reach the board's edge. Touch
 * coordinates are also divided by the global scale, which piece positions are not.
 */
#include "game/rules/LinesUtils.h"

#include <cmath>

namespace game {
namespace {

enum class Side { Left, Right, Above, Below };

// Meant for squares that share a row or a column; with different rows the column is ignored.
Side sideOf(PieceIndex from, PieceIndex to) {
  if (to.row == from.row) return to.col < from.col ? Side::Left : Side::Right;
  return to.row < from.row ? Side::Above : Side::Below;
}

}  // namespace

// Picks the arrow for one square of a path from its two neighbours. If these share a row or column
// the path runs straight, and the side it leaves by sets the rotation; otherwise the pair of sides
// selects a corner.
ArrowLook pathArrowFor(PieceIndex node, PieceIndex towardsTarget, PieceIndex towardsStart) {
  const Side leaves = sideOf(node, towardsTarget);
  const Side arrives = sideOf(node, towardsStart);
  const bool straight = towardsTarget.row == towardsStart.row || towardsTarget.col == towardsStart.col;
  if (straight) {
    switch (leaves) {
      case Side::Above: return {"arrow-1.png", 0, false, false};
      case Side::Below: return {"arrow-1.png", 180, false, false};
      case Side::Left: return {"arrow-1.png", -90, false, false};
      case Side::Right: return {"arrow-1.png", 90, false, false};
    }
  }
  struct Corner {
    Side arrives;
    Side leaves;
    ArrowLook look;
  };
  static constexpr Corner corners[] = {
      {Side::Left, Side::Above, {"arrow-2.png", 0, true, false}},
      {Side::Right, Side::Above, {"arrow-2.png", 0, false, false}},
      {Side::Left, Side::Below, {"arrow-2.png", 180, false, false}},
      {Side::Right, Side::Below, {"arrow-2.png", 180, true, false}},
      {Side::Above, Side::Left, {"arrow-2.png", -90, false, false}},
      {Side::Below, Side::Left, {"arrow-2.png", 90, false, true}},
      {Side::Above, Side::Right, {"arrow-2.png", 90, true, false}},
      {Side::Below, Side::Right, {"arrow-2.png", 90, false, false}},
  };
  for (const Corner& corner : corners)
    if (corner.arrives == arrives && corner.leaves == leaves) return corner.look;
  // Reached when no corner matches, as when two neighbours that are not in line still lie on the
  // same side of the node.
  return {"arrow-1.png", 0, false, false};
}

BoardGeometry defaultBoardGeometry() { return BoardGeometry{}; }

BoardPosition setupBoardPosition(const BoardGeometry& geometry) {
  BoardPosition position{};
  for (int r = 0; r < BOARD_ROWS; ++r)
    for (int c = 0; c < BOARD_COLS; ++c)
      position[r][c] = {geometry.leftMargin + c * geometry.cellWidth, geometry.topMargin + r * geometry.cellHeight};
  return position;
}

// The speed multiplies the time, so a larger value makes a slower move. The result is rounded to
// hundredths: a distance of 1.5 moveUnits at speed 0.25 gives 0.375, rounded to 0.38.
double moveDuration(const BoardGeometry& geometry, PiecePos from, PiecePos to, double speed) {
  const double distance = std::hypot(to.x - from.x, to.y - from.y);
  return std::round(distance / geometry.moveUnits * speed * 100.0) / 100.0;
}

// Gives the row first, though x comes first in the arguments. With scale 1, a left margin of 50
// and cells 40 wide, the board starts at 30, so x = 75 gives 45 / 40, column 1. The result is not
// checked against the board; isInBoardTouchArea() does that test.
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
  // Normal values start at 1, hence the shift by one; any other value gives nullptr, which callers
  // must expect.
  return isNormalPieceValue(value) ? names[value - 1] : nullptr;
}

}  // namespace game
