#pragma once

#include <array>

#include "game/rules/LinesConstants.h"

namespace game {

// One square of a saved game.
struct GameSaveSquare {
  int value = 0;
  int colorValue = 0;   // colour of a multi-destroy piece standing or announced here, else 0
  int timedValue = -1;  // count of a countdown piece standing here, never below 0, else -1
};

// The saved game of one mode (`gameSaveData`).
struct GameSaveData {
  bool gameOver = false;
  std::array<std::array<GameSaveSquare, BOARD_COLS>, BOARD_ROWS> gridData{};
  int gameMode = GAME_MODE_CLASSIC;
  int score = 0;
  int moves = 0;
  int level = 1;
  int levelScore = 0;
};

}  // namespace game
