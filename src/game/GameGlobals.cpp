/*
 * Holds the one shared GameGlobals record, built on first use.
 */
#include "game/GameGlobals.h"

namespace game {

GameGlobals& globals() {
  static GameGlobals g;
  return g;
}

void resetGlobals() { globals() = GameGlobals{}; }

}  // namespace game
