/*
 * Empties a square and strips its piece's sprite of effect and badge before letting the sprite go.
 */
#include "game/rules/LinesCell.h"

namespace game {

void destroyPieceSprite(Piece& piece) {
  if (!piece.sprite) return;
  piece.sprite->removeFollowedParticle();
  if (piece.hasBadge) piece.sprite->removeBadge();
  piece.hasBadge = false;
  piece.sprite.reset();
}

void Cell::reset() {
  value = 0;
  cascadePending = false;
  if (piece) destroyPieceSprite(*piece);
  piece.reset();
}

}  // namespace game
