#pragma once

#include <array>
#include <string>

#include "game/rules/LinesCell.h"

namespace game::test {

// A board drawn as nine rows of nine characters: '.' empty, '1'-'7' a colour, 'M'
// multi-colour, 'D' multi-destroy, 'B' bomb, 'L' large bomb, 'a'-'g' a square reserved
// by a next piece of colour 1-7.
inline int squareValue(char c) {
  switch (c) {
    case 'M': return SPECIAL_PIECE_MULTI_COLOR;
    case 'D': return SPECIAL_PIECE_MULTI_DESTROY;
    case 'B': return SPECIAL_PIECE_BOMB;
    case 'L': return SPECIAL_PIECE_MEGA_BOMB;
    default: break;
  }
  if (c >= '1' && c <= '7') return c - '0';
  if (c >= 'a' && c <= 'g') return -(c - 'a' + 1);
  return 0;
}

using Picture = std::array<const char*, BOARD_ROWS>;

inline Board boardFrom(const Picture& picture) {
  Board board{};
  for (int r = 0; r < BOARD_ROWS; ++r)
    for (int c = 0; c < BOARD_COLS; ++c) {
      board[r][c].row = r;
      board[r][c].col = c;
      board[r][c].value = squareValue(picture[r][c]);
    }
  return board;
}

inline const Picture kEmptyPicture = {".........", ".........", ".........", ".........", ".........",
                                      ".........", ".........", ".........", "........."};

}  // namespace game::test
