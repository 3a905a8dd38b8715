#pragma once

#include <optional>

#include "game/rules/LinesCell.h"
#include "kit/KVNList.h"

namespace game {

using PathNode = PieceIndex;

// A path from (row1, col1) to (row2, col2): every square but the start, the target
// first and the square next to the start last.
struct PathRecord {
  int row1 = 0;
  int col1 = 0;
  int row2 = 0;
  int col2 = 0;
  kit::KVNList<PathNode> nodes;
};

// The A* search over orthogonal steps through squares of value 0 or below. Among
// equal estimates the square that was reached first is taken, and the trace-back
// prefers a predecessor to the left, then right, above, below; callers depend on
// which of several shortest paths that gives.
std::optional<PathRecord> findShortestPath(const Board& board, int r1, int c1, int r2, int c2);

}  // namespace game
