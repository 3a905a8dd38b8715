#pragma once

#include <memory>

#include "game/rules/GameHandlerPort.h"
#include "game/rules/LinesEngine.h"
#include "kit/KVNTimer.h"

namespace engine {
class Action;
}

namespace sv {
class Layer;
}

namespace game {

// What the game screen hands to the rules engine beside its layers: the piece sprites of its
// board layer (borrowed; they live with the screen) and the board's geometry. Without a touch
// conversion the board layer's own (`boardTouchConversion`) is used.
struct GameScreenSetup {
  PieceSpriteFactory* pieceSprites = nullptr;
  LinesEngineOptions engine = defaultLinesEngineOptions();
};

// The only way into and out of a game: opens the game screen and the menu, sets up a game
// screen, starts, continues, retries, saves and ends games, pauses the engine behind the pause
// dialog, opens the help screen and decides when the reward offers are due.
class GameHandler final : public GameHandlerPort {
 public:
  GameHandler() = default;
  ~GameHandler() override;
  GameHandler(const GameHandler&) = delete;
  GameHandler& operator=(const GameHandler&) = delete;

  // Sets up a new game screen: the first background, the layers' scale, the HUD, the rules engine.
  void init(int mode, const std::shared_ptr<sv::Layer>& bgLayer, const std::shared_ptr<sv::Layer>& layer,
            const std::shared_ptr<sv::Layer>& controlLayer, GameScreenSetup setup = {});

  void newGame() override;
  void continueGame() override;
  void retryGame() override;
  void retryGameAfter(double seconds) override;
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

  // The scale of the board and control layers about the view's centre: 1.14, 1.05 or 1.
  static double layerScale();

 private:
  void countStart();
  void openPauseDialog();
  void cancelRetry();

  bool isGameRunning_ = false;
  bool isEnginePaused_ = false;
  std::shared_ptr<engine::Action> pauseThread_;
  kit::KVNTimer::Record retryTimer_;
};

GameHandler& gameHandler();

}  // namespace game
