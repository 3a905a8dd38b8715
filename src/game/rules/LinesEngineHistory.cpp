// The undo history of the rules engine: what each action changed, and how undo puts it back.
#include "game/rules/LinesEngine.h"

#include <cstdlib>

namespace game {

void LE::initHistoryManager() { resetHistory(); }

void LE::resetHistory() {
  histories_.clear();
  // With no current record, every logHistoryEvent overload drops its event until newHistoryMove
  // makes a fresh one.
  currentHistoryMove_.reset();
}

void LE::newHistoryMove() { currentHistoryMove_ = std::make_shared<HistoryMove>(); }

void LE::logHistoryEvent(const MovedEvent& event) {
  if (currentHistoryMove_) currentHistoryMove_->moveEvent = event;
}

// Files a removal by its type. One action can clear several lines, so those events are kept as a
// list, while a destroy event replaces the one before it.
void LE::logHistoryEvent(const RemovedPiecesEvent& event) {
  if (!currentHistoryMove_) return;
  HistoryMove& move = *currentHistoryMove_;
  switch (event.type) {
    case HISTORY_EVENT_TYPE_CLEAR_PIECES: move.clearPiecesEvents.push_back(event); break;
    case HISTORY_EVENT_TYPE_DESTROY_PIECES: move.destroyPiecesEvent = event; break;
    case HISTORY_EVENT_TYPE_EXPLODE_PIECES:
      // Later blasts of the same action are merged into the first, so undo restores them together:
      // blasts worth 4 and 6 points leave one event holding both sets of squares and a score of
      // 10.
      if (!move.explodePiecesEvent) {
        move.explodePiecesEvent = event;
      } else {
        auto& nodes = move.explodePiecesEvent->nodes;
        nodes.insert(nodes.end(), event.nodes.begin(), event.nodes.end());
        move.explodePiecesEvent->score += event.score;
      }
      break;
    default: break;
  }
}

void LE::logHistoryEvent(const SpawnedPiecesEvent& event) {
  // Only the first spawn of a record is kept; a later one in the same action is ignored.
  if (currentHistoryMove_ && !currentHistoryMove_->spawnedPieceEvent) currentHistoryMove_->spawnedPieceEvent = event;
}

void LE::logHistoryEvent(const TimedPiecesEvent&) {
  if (currentHistoryMove_) currentHistoryMove_->restoreTimedPieces = true;
}

void LE::saveHistory() {
  if (currentHistoryMove_ && histories_.indexOf(currentHistoryMove_) == 0) histories_.add(currentHistoryMove_);
}

void LE::undo() {
  // Undo starts only from the ready state, so no timed step is halfway through changing the
  // squares it rewrites.
  if (state_ != LINES_STATE_NORMAL || histories_.length() == 0) return;
  logAnalytics("UNDO", 1, {{"moves", std::to_string(moves_)}});
  setState(LINES_STATE_UNDOING);
  const HistoryMoveRef move = histories_.pop();
  --moves_;
  combo_ = 0;
  gameBoard().hideComboEffect();

  auto restore = [this](const RemovedPiecesEvent& event) {
    for (const HistoryPieceNode& node : event.nodes)
      placeBoardPiece(node.row, node.col, node.value, node.colorValue, node.isTimedPiece, node.timedValue);
    score_ -= event.score;
  };
  // Removed pieces go back first, because the steps below look for pieces on their squares: one
  // that moved or spawned and was then cleared has to be there again to be found.
  for (auto it = move->clearPiecesEvents.rbegin(); it != move->clearPiecesEvents.rend(); ++it) restore(*it);
  if (move->explodePiecesEvent) restore(*move->explodePiecesEvent);
  if (move->destroyPiecesEvent) restore(*move->destroyPiecesEvent);
  gameBoard().updateScore(score_);

  struct Moved {
    int value = 0;
    int colorValue = 0;
    bool isTimedPiece = false;
    int timedValue = 0;
  } moved;
  // The mover's value, colour and countdown are copied before takePieceOff empties the square. It
  // is put back on its old square only after the spawn is undone.
  if (const auto& event = move->moveEvent) {
    Cell& target = board_[event->row2][event->col2];
    moved.value = std::abs(target.value);
    if (target.piece) {
      moved.isTimedPiece = target.piece->isTimedPiece;
      moved.timedValue = target.piece->timedValue;
      moved.colorValue = target.piece->colorValue;
    }
    takePieceOff(target);
    for (const PieceRef& next : nextPiecesList_)
      if (next->row == event->row2 && next->col == event->col2) target.value = next->value;
  }

  if (const auto& event = move->spawnedPieceEvent) {
    // A negative value marks a square that only announces a next piece. These marks go before the
    // older announcements are written, or squares of the discarded list would stay marked.
    for (auto& row : board_)
      for (Cell& cell : row)
        if (cell.value < 0) cell.value = 0;
    for (const PieceRef& next : nextPiecesList_) destroyPieceSprite(*next);
    nextPiecesList_.clear();
    for (const HistoryNextNode& node : event->nextNodesList) {
      // The two positions differ when the piece landed away from its announced square. Announced
      // at 2,3 but landed at 5,1, it is taken off 5,1 and announced again at 2,3.
      if (node.newRow != node.row || node.newCol != node.col) takePieceOff(board_[node.newRow][node.newCol]);
      Cell& cell = board_[node.row][node.col];
      PieceRef piece = cell.piece;
      if (piece) {
        // Its effect is only stopped, as every next piece's is: it shows again when the piece lands.
        cell.piece.reset();
        // An announced piece does not count as being on the board, so turning a landed one back
        // lowers the count.
        if (cell.value > 0) --piecesCount_;
        if (piece->isTimedPiece) removeTimedBadgeForPiece(piece);
        piece->isTimedPiece = false;
        piece->timedValue = 0;
      } else {
        piece = newPiece(std::abs(node.value), node.colorValue);
      }
      makeNextPiece(*piece, node.row, node.col, node.value, node.colorValue);
      nextPiecesList_.add(piece);
    }
  }

  // This waits for the spawn to be undone, since a spawned piece may have landed on the square the
  // mover left.
  if (const auto& event = move->moveEvent)
    placeBoardPiece(event->row1, event->col1, moved.value, moved.colorValue, moved.isTimedPiece, moved.timedValue);

  if (move->restoreTimedPieces) {
    // Gives each countdown one step back. From 0 to 1 the piece can move again and loses its stone
    // look; from -2 to -1 it remains a stone and its badge is left alone.
    for (const PieceRef& timed : timedPiecesList_) {
      Piece& piece = *timed;
      ++piece.timedValue;
      piece.movable = piece.timedValue > 0;
      if (piece.timedValue >= 0) updateTimedBadge(piece, piece.timedValue, false);
      if (piece.timedValue > 0) spriteOf(piece).setStoned(false);
    }
  }
  setState(LINES_STATE_NORMAL);
}

}  // namespace game
