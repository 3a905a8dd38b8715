#include "game/rules/LinesPathSearch.h"

#include <array>
#include <cstdint>
#include <cstdlib>

namespace game {
namespace {

// The board with a ring of blocked squares around it, so that a step needs no bounds check.
constexpr int kSide = BOARD_COLS + 2;
constexpr int kPaddedRows = BOARD_ROWS + 2;
constexpr int kPadded = kSide * kPaddedRows;
constexpr int kNoChoice = BOARD_ROWS * BOARD_ROWS;
// g stays below the squares' count and h below the two sides.
constexpr int kMaxF = BOARD_SQUARES + BOARD_ROWS + BOARD_COLS;
constexpr std::uint8_t kNone = 0xFF;

enum Status : std::uint8_t { kUnseen, kOpen, kClosed, kBlocked };

constexpr int squareOf(int row, int col) { return (row + 1) * kSide + col + 1; }

// Left, right, up, down: the order in which neighbours are tried and traced back.
constexpr std::array<int, 4> kStep = {-1, 1, -kSide, kSide};

// Every square unseen but the blocked ring.
constexpr std::array<std::uint8_t, kPadded> kFreshStatus = [] {
  std::array<std::uint8_t, kPadded> s{};
  for (int i = 0; i < kPadded; ++i) {
    const int row = i / kSide, col = i % kSide;
    s[i] = row == 0 || col == 0 || row == kPaddedRows - 1 || col == kSide - 1 ? kBlocked : kUnseen;
  }
  return s;
}();

// The open list: the order in which nodes entered it, kept as one chain per f, so that the node
// the search picks (the first to have entered among those of the lowest f) heads its chain.
class OpenList {
 public:
  explicit OpenList(int lowest) : lowest_(lowest) {
    head_.fill(kNone);
    tail_.fill(kNone);
  }
  bool empty() const { return count_ == 0; }
  void add(int square, int f) {
    order_[square] = entered_++;
    f_[square] = static_cast<std::uint8_t>(f);
    append(square, f);
    ++count_;
  }
  // The first-entered node of the lowest f, taken out; kNone when that f is too high to pick.
  int takeFirst() {
    while (head_[lowest_] == kNone) ++lowest_;
    if (lowest_ >= kNoChoice) return kNone;
    const int square = head_[lowest_];
    head_[lowest_] = next_[square];
    if (head_[lowest_] == kNone) tail_[lowest_] = kNone;
    --count_;
    return square;
  }
  // A lower f for an open node, which keeps its place in the order of entry.
  void lower(int square, int f) {
    unlink(square);
    f_[square] = static_cast<std::uint8_t>(f);
    std::uint8_t* link = &head_[f];
    while (*link != kNone && order_[*link] < order_[square]) link = &next_[*link];
    next_[square] = *link;
    if (*link == kNone) tail_[f] = static_cast<std::uint8_t>(square);
    *link = static_cast<std::uint8_t>(square);
  }
  int f(int square) const { return f_[square]; }

 private:
  void append(int square, int f) {
    next_[square] = kNone;
    if (tail_[f] == kNone)
      head_[f] = static_cast<std::uint8_t>(square);
    else
      next_[tail_[f]] = static_cast<std::uint8_t>(square);
    tail_[f] = static_cast<std::uint8_t>(square);
  }
  void unlink(int square) {
    const int f = f_[square];
    std::uint8_t* link = &head_[f];
    std::uint8_t before = kNone;
    while (*link != square) {
      before = *link;
      link = &next_[*link];
    }
    *link = next_[square];
    if (tail_[f] == square) tail_[f] = before;
  }

  // The lowest f never falls below the last one picked: the estimate drops by a step at most.
  int lowest_;
  int count_ = 0;
  std::uint8_t entered_ = 0;
  std::array<std::uint8_t, kMaxF + 1> head_, tail_;
  std::array<std::uint8_t, kPadded> next_, order_, f_;
};

}  // namespace

std::optional<PathRecord> findShortestPath(const Board& board, int r1, int c1, int r2, int c2) {
  if (!isOnBoard(r1, c1) || !isOnBoard(r2, c2)) return std::nullopt;
  const int estimate = std::abs(r1 - r2) + std::abs(c1 - c2);
  if (estimate == 0) return std::nullopt;

  // A square's status is learnt from the board the first time a step reaches it.
  std::array<std::uint8_t, kPadded> status = kFreshStatus;
  std::array<std::int8_t, kPadded> g;  // steps from the start; read only where status says so
  OpenList open(estimate);

  const int start = squareOf(r1, c1);
  const int target = squareOf(r2, c2);
  g[start] = 0;
  status[start] = kOpen;
  open.add(start, estimate);

  bool reached = false;
  for (int pick = 0; pick < BOARD_SQUARES && !open.empty(); ++pick) {
    const int current = open.takeFirst();
    if (current == kNone) break;
    status[current] = kClosed;
    if (current == target) {
      reached = true;
      break;
    }
    const int next = g[current] + 1;
    for (int d = 0; d < 4; ++d) {
      const int square = current + kStep[d];
      std::uint8_t& s = status[square];
      if (s == kUnseen) {
        const int row = square / kSide - 1;
        const int col = square % kSide - 1;
        if (board[row][col].value > 0) {
          s = kBlocked;
          continue;
        }
        g[square] = static_cast<std::int8_t>(next);
        s = kOpen;
        open.add(square, next + std::abs(row - r2) + std::abs(col - c2));
      } else if (s == kOpen && next < g[square]) {
        // A shorter way to an open square lowers its f by as much.
        open.lower(square, open.f(square) - (g[square] - next));
        g[square] = static_cast<std::int8_t>(next);
      }
    }
  }
  if (!reached) return std::nullopt;

  PathRecord path;
  path.row1 = r1;
  path.col1 = c1;
  path.row2 = r2;
  path.col2 = c2;
  path.nodes.reserve(g[target]);
  int at = target;
  while (at != start) {
    const int wanted = g[at] - 1;
    path.nodes.add(PathNode{at / kSide - 1, at % kSide - 1});
    int from = -1;
    for (int d = 0; d < 4 && from < 0; ++d)
      if (status[at + kStep[d]] == kClosed && g[at + kStep[d]] == wanted) from = at + kStep[d];
    if (from < 0) return std::nullopt;
    at = from;
  }
  return path;
}

}  // namespace game
