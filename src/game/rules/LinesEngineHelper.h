#pragma once

#include <optional>

#include "game/rules/LinesCell.h"
#include "game/rules/LinesLineDetection.h"
#include "game/rules/LinesPathSearch.h"

namespace game {

// The two searches over the engine's board (`LEHelper`); they only read it.
class LEHelper {
 public:
  void init(const Board& board) { board_ = &board; }
  std::optional<PathRecord> findShortestPath(int r1, int c1, int r2, int c2) const {
    return game::findShortestPath(*board_, r1, c1, r2, c2);
  }
  std::optional<LineRecord> canClearLine(int row, int col, int minPiecesToClear) const {
    return game::canClearLine(*board_, row, col, minPiecesToClear);
  }

 private:
  const Board* board_ = nullptr;
};

}  // namespace game
