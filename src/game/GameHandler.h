#pragma once

#include <memory>

#include "game/GameHandlerPort.h"

namespace sv {
class Layer;
}

namespace game {

// The only way into and out of a game: opens the game screen and the menu, sets up a game
// screen, starts, continues, retries, saves and ends games, pauses the engine behind the pause
// dialog, opens the help screen and decides when the reward offers are due.
class GameHandler final : public GameHandlerPort {
 public:
  // Sets up a new game screen: the first background, the layers' scale, the HUD, the rules engine.
  void init(int mode, const std::shared_ptr<sv::Layer>& bgLayer, const std::shared_ptr<sv::Layer>& layer,
            const std::shared_ptr<sv::Layer>& controlLayer);

  void newGame() override;
  void continueGame() override;
  void retryGame() override;
  void saveGame() override;
  void endGame(bool save) override;
  void pauseGame() override;
  void resumeGame() override;
  void showHelp() override;
  bool canContinue(int mode) override;
  void openGameScene(int mode, bool newGame) override;
  void openMenuScene(bool isPlaying) override;
  std::vector<RewardOffer> checkRewards() override;
  void showRewardScene(const std::vector<RewardOffer>& rewards) override;
  bool isEnginePaused() const override { return isEnginePaused_; }
  bool isGameRunning() const { return isGameRunning_; }

 private:
  bool isGameRunning_ = false;
  bool isEnginePaused_ = false;
};

GameHandler& gameHandler();

}  // namespace game
