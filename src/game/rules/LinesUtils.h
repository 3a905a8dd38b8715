#pragma once

#include <array>

#include "game/rules/LinesCell.h"
#include "game/rules/LinesConstants.h"

namespace game {

// Where the squares lie on the board layer, for one screen profile.
struct BoardGeometry {
  double cellWidth = 66.5;
  double cellHeight = 66.5;
  double leftMargin = -145;  // x of the centre of column 0
  double topMargin = -266;   // y of the centre of row 0
  double moveUnits = 400;    // layer units that a move at speed s crosses in s seconds
  double globalScaleX = 1;   // GLOBAL_SCALE_X, GLOBAL_SCALE_Y of the screen profile
  double globalScaleY = 1;
};

// The 1024x768 profile.
BoardGeometry defaultBoardGeometry();

struct PiecePos {
  double x = 0;
  double y = 0;
};

using BoardPosition = std::array<std::array<PiecePos, BOARD_COLS>, BOARD_ROWS>;

BoardPosition setupBoardPosition(const BoardGeometry& geometry);

// Seconds that `moveTo` takes between two points at a speed, rounded to two decimals.
double moveDuration(const BoardGeometry& geometry, PiecePos from, PiecePos to, double speed);

// The square under a point in touch units (view pixels from the screen centre); a point
// beyond the left or top edge mirrors across it, one on the right or bottom edge gives 9.
PieceIndex getPieceIndex(const BoardGeometry& geometry, double x, double y);

// Whether a point in touch units lies on the board, edges included.
bool isInBoardTouchArea(const BoardGeometry& geometry, double x, double y);

// The look of a path arrow: its frame, its rotation in degrees and its mirrors.
struct ArrowLook {
  const char* frame;
  double rotation;
  bool flipX;
  bool flipY;
};

// The arrow on a node of a path other than the target, from its neighbours towards the target
// and towards the start: a straight node turns with the direction of travel, a corner also
// flips.
ArrowLook pathArrowFor(PieceIndex node, PieceIndex towardsTarget, PieceIndex towardsStart);

// Frame base name of a normal piece, or nullptr.
const char* getNormalPieceGfxName(int value);

}  // namespace game
