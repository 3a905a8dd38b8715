#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "game/rules/LinesConstants.h"
#include "game/rules/LinesPieceSprite.h"
#include "kit/KVNList.h"

namespace game {

// A square {row, col}; also what paths and lines list.
struct PieceIndex {
  int row = 0;
  int col = 0;
  bool operator==(const PieceIndex&) const = default;
};

// One piece on the board or announced as a next piece. For a next piece `value` is
// minus its piece value; for a piece on the board the square's value rules.
struct Piece {
  int value = 0;
  int row = 0;
  int col = 0;
  bool movable = false;
  bool isTimedPiece = false;
  int timedValue = 0;
  bool hasBadge = false;
  int colorValue = 0;
  std::unique_ptr<PieceSprite> sprite;
};

using PieceRef = std::shared_ptr<Piece>;

// A board square.
class Cell {
 public:
  int row = 0;
  int col = 0;
  int value = 0;
  PieceRef piece;
  // The path squares still to travel while the piece moves, and the square reached.
  kit::KVNList<PieceIndex> nodes;
  int moveRow = 0;
  int moveCol = 0;
  int idleAnimFrame = 0;
  std::uint64_t idleAnimTimer = 0;
  // A bomb here is due to go off in a cascade.
  bool cascadePending = false;

  bool holdsPiece() const { return value > 0; }
  bool isFreeForPath() const { return value <= 0; }
  bool isBomb() const { return value == SPECIAL_PIECE_BOMB || value == SPECIAL_PIECE_MEGA_BOMB; }
  bool isMultiDestroy() const { return value == SPECIAL_PIECE_MULTI_DESTROY; }

  // Value 0; a piece standing here goes with its badge and its effect.
  void reset();
};

using Board = std::array<std::array<Cell, BOARD_COLS>, BOARD_ROWS>;

inline bool isOnBoard(int row, int col) { return row >= 0 && row < BOARD_ROWS && col >= 0 && col < BOARD_COLS; }

// Takes a piece's sprite off the board: effect first, then badge, then the sprite.
void destroyPieceSprite(Piece& piece);

}  // namespace game
