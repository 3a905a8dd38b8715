#pragma once

#include <optional>
#include <vector>

#include "game/rules/LinesCell.h"
#include "kit/KVNList.h"

namespace game {

using LineNode = PieceIndex;

// The squares that a piece's arrival clears, the origin first, and for each axis that
// forms a line (vertical, horizontal, first diagonal, second diagonal) the number of
// pieces in it besides the origin.
struct LineRecord {
  kit::KVNList<LineNode> nodes;
  int rowsCount = 0;
  std::vector<int> rowNodes;
};

// Lines through (row, col) of at least minPiecesToClear pieces, the origin included;
// multi-colour pieces join any line.
std::optional<LineRecord> canClearLine(const Board& board, int row, int col, int minPiecesToClear);

}  // namespace game
