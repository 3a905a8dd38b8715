// Board input of the rules engine: taps, drags with the ghost piece and the path arrows,
// and double taps.
#include "game/rules/LinesEngine.h"

namespace game {
namespace {

constexpr double kGhostReturnSpeed = 0.2;

}  // namespace

PiecePos LE::convertTouch(const TouchEvent& event) const {
  return options_.convertTouchPos ? options_.convertTouchPos(event.x, event.y) : PiecePos{event.x, event.y};
}

void LE::processTouchesDown(const TouchEvent& event) {
  // One finger is followed at a time, and -1 means none. Other fingers are ignored until this one
  // is lifted or releaseTouch forgets it.
  if (touchFingerId_ > -1) return;
  const PiecePos at = convertTouch(event);
  // The finger is recorded even when it lands off the board, so its release is still matched and
  // frees the slot.
  touchFingerId_ = event.idx;
  const bool onBoard = isInBoardTouchArea(options_.geometry, at.x, at.y);
  if (event.tapCount >= 2) {
    if (onBoard && processDoubleTap(getPieceIndex(options_.geometry, at.x, at.y))) deselectPiece();
    return;
  }
  if (onBoard) touchIndex_ = getPieceIndex(options_.geometry, at.x, at.y);
}

void LE::processTouchesMove(const TouchEvent& event) {
  if (event.idx != touchFingerId_) return;
  if (canSelectPiece(touchIndex_)) {
    selectPiece();
    isDragging_ = true;
  }
  if (!isDragging_ || !selectedCell_) return;
  const PiecePos at = convertTouch(event);
  // The ghost is made on the first drag movement, so processTouchesUp can tell a drag from a tap
  // by whether it exists. The real piece stays on its square meanwhile.
  if (!draggingPiece_) {
    const int value = selectedCell_->value;
    const int colorValue = selectedCell_->piece ? selectedCell_->piece->colorValue : 0;
    draggingPiece_ = newPiece(value, colorValue);
    spriteOf(*draggingPiece_).setPriority(GHOST_PRIORITY);
  }
  // Sprites are placed in scaled coordinates, but squares are looked up in unscaled ones: with a
  // scale of 2, a touch at x 100 puts the ghost at 200 while getPieceIndex still gets 100.
  draggingPos_ = {at.x * options_.geometry.globalScaleX, at.y * options_.geometry.globalScaleY};
  spriteOf(*draggingPiece_).setLocation(draggingPos_.x, draggingPos_.y);

  const PieceIndex square = getPieceIndex(options_.geometry, at.x, at.y);
  if (square == draggedIndex_) return;
  shortestPath_ = canMovePiece(*selectedCell_, square);
  if (shortestPath_) {
    drawShortestPath();
    draggedIndex_ = square;
  } else {
    clearShortestPath();
  }
}

void LE::processTouchesUp(const TouchEvent& event) {
  if (event.idx != touchFingerId_) return;
  touchFingerId_ = -1;
  isDragging_ = false;
  const PiecePos at = convertTouch(event);
  const bool onBoard = isInBoardTouchArea(options_.geometry, at.x, at.y);
  if (draggingPiece_) {
    // The path and the ghost belong to this drag alone: neither outlives its release.
    std::optional<PathRecord> path = std::move(shortestPath_);
    // Moving from an optional leaves it engaged with a moved-from value, so it has to be reset to
    // read as having no path.
    shortestPath_.reset();
    if (onBoard && selectedCell_ && movePieceWithPath(*selectedCell_, path)) {
      deselectPiece();
      removeDraggingPiece();
    } else {
      // A failed drop keeps the selection, so the player can still tap a destination or drag
      // again.
      gameAudio().playWrongMovingSound();
      sendGhostHome();
    }
  } else if (onBoard && getPieceIndex(options_.geometry, at.x, at.y) == touchIndex_) {
    if (isSelecting_ && selectedCell_) {
      if (canSelectPiece(touchIndex_)) {
        if (selectedCell_->row == touchIndex_.row && selectedCell_->col == touchIndex_.col) {
          deselectPiece();
        } else {
          selectPiece();
          gameAudio().playSelectPieceSound();
        }
      } else if (movePiece(*selectedCell_, touchIndex_)) {
        deselectPiece();
      }
    } else if (canSelectPiece(touchIndex_)) {
      selectPiece();
      gameAudio().playSelectPieceSound();
    }
  }
  clearShortestPath();
  shortestPath_.reset();
  draggedIndex_ = {-1, -1};
}

void LE::drawShortestPath() {
  clearShortestPath();
  if (!shortestPath_ || !ports_.pieceSprites) return;
  const std::vector<PieceIndex>& nodes = shortestPath_->nodes.elements();
  const PieceIndex start{shortestPath_->row1, shortestPath_->col1};
  // Nodes run from the destination back towards the piece, without the starting square. For a move
  // from 0,0 to 0,2 they are 0,2 then 0,1: the first gets the fixed arrow frame, and the second is
  // shaped by its neighbours 0,2 and the start 0,0.
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    ArrowLook look{"arrow-3.png", 0, false, false};
    if (i > 0) look = pathArrowFor(nodes[i], nodes[i - 1], i + 1 < nodes.size() ? nodes[i + 1] : start);
    std::unique_ptr<PieceSprite> arrow = ports_.pieceSprites->createArrow(look.frame);
    const PiecePos& pos = boardPosition_[nodes[i].row][nodes[i].col];
    arrow->setLocation(pos.x, pos.y);
    arrow->setPriority(DOT_PRIORITY);
    arrow->setRotation(look.rotation);
    if (look.flipX || look.flipY) arrow->setFlip(look.flipX, look.flipY);
    pathDots_.push_back(std::move(arrow));
  }
}

// Removes only the arrows, which pathDots_ owns. shortestPath_ is left alone, which
// drawShortestPath relies on when it clears old arrows before drawing; callers ending a drag reset
// it themselves.
void LE::clearShortestPath() {
  while (!pathDots_.empty()) pathDots_.pop_back();
}

void LE::removeDraggingPiece() {
  if (!draggingPiece_) return;
  destroyPieceSprite(*draggingPiece_);
  draggingPiece_.reset();
}

// The ghost slides back to the selected piece on its own and goes when it gets there; the
// next drag makes a ghost of its own.
void LE::sendGhostHome() {
  PieceRef ghost = std::move(draggingPiece_);
  draggingPiece_.reset();
  // If nothing is selected any more, home is where the ghost already is, so it goes nowhere before
  // being removed.
  const PiecePos home = selectedCell_ ? boardPosition_[selectedCell_->row][selectedCell_->col] : draggingPos_;
  const double seconds = moveDuration(options_.geometry, draggingPos_, home, kGhostReturnSpeed);
  spriteOf(*ghost).moveTo(home.x, home.y, seconds);
  // The callback holds its own reference, keeping the ghost alive for the slide even after a new
  // drag fills draggingPiece_. It also drops the matching entry from returningGhosts_, found by
  // identity because several ghosts may be sliding at once.
  const LinesTimers::Id id = idleTimers_.start(seconds, [this, ghost] {
    destroyPieceSprite(*ghost);
    std::erase_if(returningGhosts_, [&](const ReturningGhost& g) { return g.piece == ghost; });
  });
  returningGhosts_.push_back({std::move(ghost), id});
}

void LE::removeReturningGhosts() {
  std::vector<ReturningGhost> ghosts;
  ghosts.swap(returningGhosts_);
  for (ReturningGhost& ghost : ghosts) {
    // Cancelling the timer first keeps its callback from destroying the same sprite a second time.
    idleTimers_.cancel(ghost.timer);
    destroyPieceSprite(*ghost.piece);
  }
}

void LE::releaseTouch() {
  touchFingerId_ = -1;
  isDragging_ = false;
  clearShortestPath();
  shortestPath_.reset();
  draggedIndex_ = {-1, -1};
  // The ghost vanishes at once here, with no slide home and no wrong-move sound. Ghosts already
  // returning from earlier drags are left to finish.
  removeDraggingPiece();
}

}  // namespace game
