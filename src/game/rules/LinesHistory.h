#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "game/rules/LinesConstants.h"

namespace game {

// A piece taken off the board by an action, as it stood.
struct HistoryPieceNode {
  int row = 0;
  int col = 0;
  int value = 0;
  bool isTimedPiece = false;
  int timedValue = 0;
  int colorValue = 0;
};

// A next piece as it stood, and the square it was moved aside to (its own when it stayed).
struct HistoryNextNode {
  int row = 0;
  int col = 0;
  int newRow = 0;
  int newCol = 0;
  int value = 0;  // negative, as announced
  int colorValue = 0;
};

struct SpawnedPiecesEvent {
  static constexpr int type = HISTORY_EVENT_TYPE_SPAWNED_PIECES;
  std::vector<HistoryNextNode> nextNodesList;
};

struct MovedEvent {
  static constexpr int type = HISTORY_EVENT_TYPE_MOVED;
  int row1 = 0;
  int col1 = 0;
  int row2 = 0;
  int col2 = 0;
};

// A clear, an explosion (each bomb followed by what it removed) or a multi-destroy.
struct RemovedPiecesEvent {
  int type = HISTORY_EVENT_TYPE_CLEAR_PIECES;
  std::vector<HistoryPieceNode> nodes;
  int score = 0;
};

struct TimedPiecesEvent {
  static constexpr int type = HISTORY_EVENT_TYPE_TIMED_PIECES;
};

// The record of one player action. The landings after a move can clear several times,
// so every clear is kept; the next pieces are kept as they stood before the action, the
// first snapshot, since a later one is taken after they have landed.
struct HistoryMove {
  std::optional<MovedEvent> moveEvent;
  std::vector<RemovedPiecesEvent> clearPiecesEvents;
  std::optional<SpawnedPiecesEvent> spawnedPieceEvent;
  std::optional<RemovedPiecesEvent> explodePiecesEvent;
  std::optional<RemovedPiecesEvent> destroyPiecesEvent;
  bool restoreTimedPieces = false;
};

using HistoryMoveRef = std::shared_ptr<HistoryMove>;

}  // namespace game
