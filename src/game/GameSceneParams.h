#pragma once

#include <vector>

#include "game/LinesConstants.h"
#include "game/RewardOffer.h"
#include "sv/display/SceneParams.h"

namespace game {

// The opening parameters of the game screen: a new game, or the saved game of the mode.
struct GameSceneParams : sv::SceneParams {
  bool newGame = true;
  int mode = GAME_MODE_CLASSIC;
};

// The opening parameters of the reward screen: the open offers.
struct RewardSceneParams : sv::SceneParams {
  std::vector<RewardOffer> rewards;
};

}  // namespace game
