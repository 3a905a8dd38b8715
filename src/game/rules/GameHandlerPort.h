#pragma once

#include <vector>

#include "game/rules/RewardOffer.h"

namespace game {

// `GameHandler`, the only way into and out of a game, as the rules engine, the screens and the
// services call it. Every call does nothing by default, so a test records what it needs.
class GameHandlerPort {
 public:
  virtual ~GameHandlerPort() = default;
  virtual void newGame() {}
  virtual void continueGame() {}
  virtual void retryGame() {}
  // After `seconds`, `endGame(false)` then `retryGame()`; dropped when the game screen goes
  // first, so the retry never reaches a screen that has closed.
  virtual void retryGameAfter(double /*seconds*/) {}
  virtual void saveGame() {}
  virtual void endGame(bool /*save*/) {}
  virtual void pauseGame() {}
  virtual void resumeGame() {}
  virtual void showHelp() {}
  virtual bool canContinue(int /*mode*/) { return false; }
  virtual void openGameScene(int /*mode*/, bool /*newGame*/) {}
  // Without a game (`isPlaying` false) at start-up; leaving a game with true.
  virtual void openMenuScene(bool /*isPlaying*/) {}
  // The open offers when they are due, else none (empty).
  virtual std::vector<RewardOffer> checkRewards() { return {}; }
  virtual void showRewardScene(const std::vector<RewardOffer>& /*rewards*/) {}
  virtual bool isEnginePaused() const { return false; }
};

}  // namespace game
