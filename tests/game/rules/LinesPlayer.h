/*
 * Chooses moves for an automatic player, so that a game can be driven without fixed input. It
 * collects the selectable and the special pieces, sometimes answers with a double tap, and
 * otherwise scores the reachable squares of a few shuffled pieces by the run each move would make.
 * The board is only read here; carrying out the returned action is left to the caller.
 */
#pragma once

#include <algorithm>
#include <array>
#include <optional>
#include <random>
#include <vector>

#include "game/rules/LinesEngine.h"

namespace game::test {

struct Action {
  PieceIndex from;
  PieceIndex to;
  bool doubleTap = false;
};

// Plays like a player who builds lines: now and then sets a special piece off, else moves
// a piece to where it makes the longest run of its colour, among a few pieces tried.
class Player {
 public:
  // The seed makes choices repeatable with one standard library; shuffle and
  // uniform_int_distribution may draw differently in another.
  explicit Player(std::uint32_t seed) : random_(seed) {}

  // The result is empty when no selectable piece has a square to go to and no double tap was
  // drawn.
  std::optional<Action> choose(LE& engine) {
    std::vector<PieceIndex> pieces, specials;
    for (const auto& row : engine.board())
      for (const Cell& cell : row) {
        if (engine.canSelectPiece({cell.row, cell.col})) pieces.push_back({cell.row, cell.col});
        if (cell.isBomb() || cell.isMultiDestroy()) specials.push_back({cell.row, cell.col});
      }
    // One time in five, and the draw is made only if there is a special piece.
    if (!specials.empty() && pick(5) == 0) {
      const PieceIndex s = specials[pick(static_cast<int>(specials.size()))];
      return Action{s, s, true};
    }
    std::shuffle(pieces.begin(), pieces.end(), random_);
    std::optional<Action> best;
    int bestRun = -1;
    int tried = 0;
    for (PieceIndex from : pieces) {
      const std::vector<PieceIndex> reachable = reachableFrom(engine.board(), from);
      // Blocked pieces do not count towards the eight tried.
      if (reachable.empty()) continue;
      for (PieceIndex to : reachable) {
        // The random part stays below 8, so it settles ties but never beats a longer run: a run of
        // 4 scores 32 to 39, a run of 5 at least 40.
        const int run = runAt(engine.board(), from, to) * 8 + pick(8);
        if (run > bestRun) {
          bestRun = run;
          best = Action{from, to};
        }
      }
      if (++tried == 8) break;
    }
    return best;
  }

 private:
  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

  // A breadth-first flood over empty and reserved squares. The start is marked as seen and so is
  // not among the results.
  static std::vector<PieceIndex> reachableFrom(const Board& board, PieceIndex from) {
    std::array<bool, BOARD_SQUARES> seen{};
    std::vector<PieceIndex> queue{from}, reached;
    seen[from.row * BOARD_COLS + from.col] = true;
    for (std::size_t i = 0; i < queue.size(); ++i) {
      // A copy, because push_back may move the queue's storage.
      const PieceIndex at = queue[i];
      const PieceIndex around[] = {{at.row, at.col - 1}, {at.row, at.col + 1}, {at.row - 1, at.col}, {at.row + 1, at.col}};
      for (PieceIndex n : around) {
        if (!isOnBoard(n.row, n.col) || board[n.row][n.col].value > 0 || seen[n.row * BOARD_COLS + n.col]) continue;
        seen[n.row * BOARD_COLS + n.col] = true;
        queue.push_back(n);
        reached.push_back(n);
      }
    }
    return reached;
  }

  // The longest run of the moved piece's colour (multi-colour pieces joining) through the target.
  static int runAt(const Board& board, PieceIndex from, PieceIndex to) {
    const int value = board[from.row][from.col].value;
    auto joins = [&](int r, int c) {
      // The board still shows the piece on its old square, which must not count as its own
      // neighbour.
      if (!isOnBoard(r, c) || (r == from.row && c == from.col)) return false;
      const int v = board[r][c].value;
      return v > 0 && (v == value || v == SPECIAL_PIECE_MULTI_COLOR);
    };
    int longest = 1;
    // Four directions, each walked both ways from the target, which itself counts as 1.
    for (auto [dr, dc] : {std::pair{0, 1}, std::pair{1, 0}, std::pair{1, 1}, std::pair{1, -1}}) {
      int run = 1;
      for (int k = 1; joins(to.row + dr * k, to.col + dc * k); ++k) ++run;
      for (int k = 1; joins(to.row - dr * k, to.col - dc * k); ++k) ++run;
      longest = std::max(longest, run);
    }
    return longest;
  }

  std::mt19937 random_;
};

}  // namespace game::test
