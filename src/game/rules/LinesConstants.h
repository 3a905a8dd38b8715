#pragma once

// The rules' vocabulary: board size, square values, engine states, history events
// and the display constants the rules hand to the piece sprites.

namespace game {

inline constexpr int BOARD_ROWS = 9;
inline constexpr int BOARD_COLS = 9;
inline constexpr int BOARD_SQUARES = BOARD_ROWS * BOARD_COLS;
inline constexpr int NEXT_PIECES = 3;
inline constexpr int MAX_PIECE_TYPES = 7;
inline constexpr int REQUIRE_5_PIECES_LEVEL = 5;

inline constexpr int SPECIAL_PIECE_MULTI_DESTROY = 20;
inline constexpr int SPECIAL_PIECE_MULTI_COLOR = 30;
inline constexpr int SPECIAL_PIECE_BOMB = 40;
inline constexpr int SPECIAL_PIECE_MEGA_BOMB = 50;

inline constexpr int GAME_MODE_CLASSIC = 0;
inline constexpr int GAME_MODE_ARCADE = 1;

// The length of a line that clears: four in arcade mode below REQUIRE_5_PIECES_LEVEL, else five.
constexpr int minPiecesToClear(int gameMode, int level) {
  return gameMode == GAME_MODE_ARCADE && level < REQUIRE_5_PIECES_LEVEL ? 4 : 5;
}

enum LinesState : int {
  LINES_STATE_INIT = 0,
  LINES_STATE_NORMAL = 1,
  LINES_STATE_MOVING = 2,
  LINES_STATE_DESTROYING = 3,
  LINES_STATE_SPAWNING = 4,
  LINES_STATE_GAME_OVER = 5,
  LINES_STATE_UNDOING = 6,
};

enum HistoryEventType : int {
  HISTORY_EVENT_TYPE_SPAWNED_PIECES = 1,
  HISTORY_EVENT_TYPE_MOVED = 2,
  HISTORY_EVENT_TYPE_CLEAR_PIECES = 3,
  HISTORY_EVENT_TYPE_EXPLODE_PIECES = 4,
  HISTORY_EVENT_TYPE_DESTROY_PIECES = 5,
  HISTORY_EVENT_TYPE_TIMED_PIECES = 6,
};

inline constexpr double PIECE_SCALE_X = 0.72;
inline constexpr double PIECE_SCALE_Y = 0.72;
inline constexpr double NEXT_PIECE_SCALE_X = 0.3;
inline constexpr double NEXT_PIECE_SCALE_Y = 0.3;
inline constexpr int PIECE_PRIORITY = 20;
inline constexpr int PIECE_BADGE_PRIORITY = 22;
inline constexpr int NEXT_PIECE_PRIOIRITY = 15;
inline constexpr int DOT_PRIORITY = 17;
// The dragged ghost passes over the pieces and their badges; a sprite's own priority would put
// it under the board image.
inline constexpr int GHOST_PRIORITY = 23;

// Piece counts at and above which the slot rule stops drawing random squares.
inline constexpr int CROWDED_BOARD_PIECES = BOARD_SQUARES - 20;

inline constexpr int COUNTDOWN_START = 9;

const char* linesStateName(int state);

inline constexpr bool isNormalPieceValue(int value) { return value >= 1 && value <= MAX_PIECE_TYPES; }

}  // namespace game
