#include "game/rules/LinesPathSearch.h"

#include <array>
#include <cstdint>
#include <cstdlib>

namespace game {
namespace {

constexpr int kOpen = 1;
constexpr int kClosed = 2;
constexpr int kNoChoice = BOARD_ROWS * BOARD_ROWS;

// g is kept as `value`, the field the search compares and the trace-back reads.
struct SearchNode {
  int h;
  int f;
  int value;
};

constexpr int squareOf(int row, int col) { return row * BOARD_COLS + col; }

// Left, right, up, down: the order in which neighbours are tried and traced back.
constexpr std::array<int, 4> kRowStep = {0, 0, -1, 1};
constexpr std::array<int, 4> kColStep = {-1, 1, 0, 0};

}  // namespace

std::optional<PathRecord> findShortestPath(const Board& board, int r1, int c1, int r2, int c2) {
  if (!isOnBoard(r1, c1) || !isOnBoard(r2, c2)) return std::nullopt;
  const int estimate = std::abs(r1 - r2) + std::abs(c1 - c2);
  if (estimate == 0) return std::nullopt;

  std::array<SearchNode, BOARD_SQUARES> nodes;  // read only where status says so
  std::array<std::uint8_t, BOARD_SQUARES> status{};
  // The open list in insertion order; a removal keeps the order of the others.
  std::array<int, BOARD_SQUARES> open;
  int openCount = 0;

  const int start = squareOf(r1, c1);
  const int target = squareOf(r2, c2);
  nodes[start] = {estimate, estimate, 0};
  status[start] = kOpen;
  open[openCount++] = start;

  bool reached = false;
  for (int pick = 0; pick < BOARD_SQUARES && openCount > 0; ++pick) {
    int chosenAt = -1;
    int lowest = kNoChoice;
    for (int i = 0; i < openCount; ++i) {
      if (nodes[open[i]].f < lowest) {
        lowest = nodes[open[i]].f;
        chosenAt = i;
      }
    }
    if (chosenAt < 0) break;
    const int current = open[chosenAt];
    for (int i = chosenAt + 1; i < openCount; ++i) open[i - 1] = open[i];
    --openCount;
    status[current] = kClosed;
    if (current == target) {
      reached = true;
      break;
    }
    const int row = current / BOARD_COLS;
    const int col = current % BOARD_COLS;
    for (int d = 0; d < 4; ++d) {
      const int nr = row + kRowStep[d];
      const int nc = col + kColStep[d];
      if (!isOnBoard(nr, nc) || board[nr][nc].value > 0) continue;
      const int square = squareOf(nr, nc);
      if (status[square] == kClosed) continue;
      const int g = nodes[current].value + 1;
      if (status[square] == kOpen) {
        if (g < nodes[square].value) nodes[square] = {nodes[square].h, g + nodes[square].h, g};
        continue;
      }
      const int h = std::abs(nr - r2) + std::abs(nc - c2);
      nodes[square] = {h, g + h, g};
      status[square] = kOpen;
      open[openCount++] = square;
    }
  }
  if (!reached) return std::nullopt;

  PathRecord path;
  path.row1 = r1;
  path.col1 = c1;
  path.row2 = r2;
  path.col2 = c2;
  auto stepCount = [&](int row, int col) {
    const int square = squareOf(row, col);
    return status[square] == kClosed ? nodes[square].value : -1;
  };
  int row = r2;
  int col = c2;
  while (row != r1 || col != c1) {
    const int wanted = stepCount(row, col) - 1;
    path.nodes.add(PathNode{row, col});
    bool stepped = false;
    for (int d = 0; d < 4 && !stepped; ++d) {
      const int nr = row + kRowStep[d];
      const int nc = col + kColStep[d];
      if (isOnBoard(nr, nc) && stepCount(nr, nc) == wanted) {
        row = nr;
        col = nc;
        stepped = true;
      }
    }
    if (!stepped) return std::nullopt;
  }
  return path;
}

}  // namespace game
