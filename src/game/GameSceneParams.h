#pragma once

#include <functional>
#include <vector>

#include "game/rules/LinesConstants.h"
#include "game/rules/RewardOffer.h"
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

// The opening parameters of the help screen: what to call once it has closed (the game's opener
// passes nothing).
struct HelpSceneParams : sv::SceneParams {
  std::function<void()> onCloseCallback;
};

}  // namespace game
