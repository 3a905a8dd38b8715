/*
 * Checks the shortest path search square by square, because among equally short paths one
 * particular path is expected. Hand-written cases fix the tie-breaking, a wall forces a detour,
 * and a plain reference search is compared with the real one on thousands of generated boards.
 * Paths run from the target back towards the start and leave the start out. Further cases cover
 * the requests that have no path.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <random>
#include <vector>

#include "BoardPicture.h"
#include "game/rules/LinesPathSearch.h"

namespace game {
namespace {

using test::boardFrom;
using test::kEmptyPicture;
using test::Picture;

std::vector<PieceIndex> nodesOf(const PathRecord& path) { return path.nodes.elements(); }

// The wall leaves row 8 as the one way between the left and right halves.
const Picture kWallInColumn4 = {"....1....", "....1....", "....1....", "....1....", "....1....",
                                "....1....", "....1....", "....1....", "........."};

struct PathCase {
  const char* name;
  Picture picture;
  PieceIndex from;
  PieceIndex to;
  std::vector<PieceIndex> nodes;
};

void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }

class ExactPath : public testing::TestWithParam<PathCase> {};

// From (0, 0) to (2, 2) there are six shortest ways; the expected one is traced back as (2, 2),
// (2, 1), (2, 0), (1, 0), because going left is tried before going up. A path therefore has as
// many nodes as steps.
TEST_P(ExactPath, FollowsTheSearchOrderAndTheTraceBackPreference) {
  const PathCase& c = GetParam();
  const Board board = boardFrom(c.picture);
  const auto path = findShortestPath(board, c.from.row, c.from.col, c.to.row, c.to.col);
  ASSERT_TRUE(path.has_value());
  EXPECT_EQ(path->row1, c.from.row);
  EXPECT_EQ(path->col1, c.from.col);
  EXPECT_EQ(path->row2, c.to.row);
  EXPECT_EQ(path->col2, c.to.col);
  EXPECT_EQ(nodesOf(*path), c.nodes);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, ExactPath,
    testing::Values(
        PathCase{"DownThenRight", kEmptyPicture, {0, 0}, {2, 2}, {{2, 2}, {2, 1}, {2, 0}, {1, 0}}},
        PathCase{"UpThenLeft", kEmptyPicture, {2, 2}, {0, 0}, {{0, 0}, {0, 1}, {0, 2}, {1, 2}}},
        PathCase{"Straight", kEmptyPicture, {4, 4}, {4, 7}, {{4, 7}, {4, 6}, {4, 5}}},
        PathCase{"OntoAReservedSquare",
                 {"..c......", ".........", ".........", ".........", ".........", ".........", ".........",
                  ".........", "........."},
                 {0, 0},
                 {0, 2},
                 {{0, 2}, {0, 1}}},
        PathCase{"ThroughReservedSquares",
                 {".a1......", "1b1......", "1.1......", "1.1......", "1.1......", "1.1......", "1.1......",
                  "1.1......", "1.1......"},
                 {8, 1},
                 {0, 0},
                 {{0, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}}}),
    [](const testing::TestParamInfo<PathCase>& p) { return p.param.name; });

TEST(PathSearch, GoesRoundAWallByTheBottomRow) {
  const Board board = boardFrom(kWallInColumn4);
  const auto path = findShortestPath(board, 0, 0, 0, 8);
  ASSERT_TRUE(path.has_value());
  const auto nodes = nodesOf(*path);
  // Eight steps down, eight to the right and eight up make 24, and the start is not among the
  // nodes.
  ASSERT_EQ(nodes.size(), 24u);
  EXPECT_EQ(nodes.front(), (PieceIndex{0, 8}));
  PieceIndex previous{0, 8};
  bool throughRow8 = false;
  for (std::size_t i = 1; i < nodes.size(); ++i) {
    EXPECT_EQ(std::abs(nodes[i].row - previous.row) + std::abs(nodes[i].col - previous.col), 1);
    // Reserved squares have values below 0 and may be crossed, so the limit is 0 and not equality
    // with it.
    EXPECT_LE(board[nodes[i].row][nodes[i].col].value, 0);
    throughRow8 = throughRow8 || nodes[i].row == 8;
    previous = nodes[i];
  }
  EXPECT_TRUE(throughRow8);
  // The last node must be a direct neighbour of the start at (0, 0), whose row and column add up
  // to 1.
  EXPECT_EQ(std::abs(previous.row) + std::abs(previous.col), 1);
}

// The search as plain lists, searched from the start for the lowest f and for membership, with
// the same trace-back: the paths a faster search must give unchanged.
std::optional<std::vector<PieceIndex>> pathOverPlainLists(const Board& board, int r1, int c1, int r2, int c2) {
  struct Node {
    int row, col, g, f;
  };
  // Steps go to the four direct neighbours, so the distance in rows plus columns never overstates
  // what is left.
  const auto estimate = [&](int r, int c) { return std::abs(r - r2) + std::abs(c - c2); };
  if (estimate(r1, c1) == 0) return std::nullopt;
  std::vector<Node> open{{r1, c1, 0, estimate(r1, c1)}}, closed;
  const auto find = [](std::vector<Node>& list, int r, int c) {
    return std::find_if(list.begin(), list.end(), [&](const Node& n) { return n.row == r && n.col == c; });
  };
  // Left, right, up, down. The order decides ties both in the search and in the trace-back, so
  // changing it changes the paths.
  const int steps[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
  // A pick closes one square and closed squares are not opened again, so BOARD_SQUARES picks are
  // enough.
  for (int pick = 0; pick < BOARD_SQUARES && !open.empty(); ++pick) {
    auto chosen = open.end();
    int lowest = BOARD_SQUARES;
    // The strict comparison lets the earliest entry win among equal f values, which makes the
    // order of the open list part of the result.
    for (auto it = open.begin(); it != open.end(); ++it)
      if (it->f < lowest) lowest = it->f, chosen = it;
    if (chosen == open.end()) break;
    // Copied first, since erase invalidates the iterator.
    const Node current = *chosen;
    open.erase(chosen);
    closed.push_back(current);
    if (current.row == r2 && current.col == c2) break;
    for (const auto& s : steps) {
      const int r = current.row + s[0], c = current.col + s[1];
      // The start enters the list without this test, so it may hold a piece; a target holding one
      // can never be reached.
      if (!isOnBoard(r, c) || board[r][c].value > 0 || find(closed, r, c) != closed.end()) continue;
      const int g = current.g + 1;
      if (auto known = find(open, r, c); known != open.end()) {
        // Overwritten in place, so the entry keeps its position for later ties.
        if (g < known->g) *known = {r, c, g, g + estimate(r, c)};
      } else {
        open.push_back({r, c, g, g + estimate(r, c)});
      }
    }
  }
  if (find(closed, r2, c2) == closed.end()) return std::nullopt;
  // Gives the step count of a closed square and -1 for others. The trace never looks for -1,
  // because a square other than the start has at least 1 step and so wants 0 or more.
  const auto stepsAt = [&](int r, int c) {
    auto it = find(closed, r, c);
    return isOnBoard(r, c) && it != closed.end() ? it->g : -1;
  };
  std::vector<PieceIndex> nodes;
  for (int r = r2, c = c2; r != r1 || c != c1;) {
    // Stops a trace that fails to reach the start from running for ever.
    if (nodes.size() > BOARD_SQUARES) return std::nullopt;
    nodes.push_back({r, c});
    const int wanted = stepsAt(r, c) - 1;
    for (const auto& s : steps)
      if (stepsAt(r + s[0], c + s[1]) == wanted) {
        // The break has to follow at once, or the remaining steps would be tried from the new
        // square.
        r += s[0], c += s[1];
        break;
      }
  }
  return nodes;
}

// Boards from nearly empty to nearly full, between squares of every kind (pieces, reserved and
// empty squares as start and target).
TEST(PathSearch, GivesThePathOfTheSearchOverPlainListsOnRandomBoards) {
  // The standard fixes the output of mt19937 for a seed, and the plain remainders below keep it
  // so, which makes a reported trial number repeatable everywhere.
  std::mt19937 random(4711u);
  int found = 0;
  for (int trial = 0; trial < 3000; ++trial) {
    Board board{};
    const int fill = static_cast<int>(random() % 75);
    for (int r = 0; r < BOARD_ROWS; ++r)
      for (int c = 0; c < BOARD_COLS; ++c) {
        const int roll = static_cast<int>(random() % 81);
        // With a fill of 10, roll 8 gives piece 2, roll 18 a reserved square and roll 20 an empty
        // one. Fill runs from 0 to 74 out of 81, so some squares can stay open even on the densest
        // boards.
        board[r][c].value = roll < fill ? 1 + roll % 7 : roll % 9 == 0 ? -3 : 0;
      }
    const int r1 = static_cast<int>(random() % 9), c1 = static_cast<int>(random() % 9);
    const int r2 = static_cast<int>(random() % 9), c2 = static_cast<int>(random() % 9);
    const auto want = pathOverPlainLists(board, r1, c1, r2, c2);
    const auto got = findShortestPath(board, r1, c1, r2, c2);
    ASSERT_EQ(got.has_value(), want.has_value()) << "trial " << trial;
    // Both searches agree that there is no path, so there are no nodes to compare.
    if (!got) continue;
    ++found;
    ASSERT_EQ(nodesOf(*got), *want) << "trial " << trial;
  }
  // Guards the test itself: if few boards had a path, the comparison of nodes would prove little.
  EXPECT_GT(found, 1000) << "most boards should have a path";
}

struct NoPathCase {
  const char* name;
  Picture picture;
  PieceIndex from;
  PieceIndex to;
};

void PrintTo(const NoPathCase& c, std::ostream* os) { *os << c.name; }

class NoPath : public testing::TestWithParam<NoPathCase> {};

TEST_P(NoPath, GivesNothing) {
  const NoPathCase& c = GetParam();
  const Board board = boardFrom(c.picture);
  EXPECT_FALSE(findShortestPath(board, c.from.row, c.from.col, c.to.row, c.to.col).has_value());
}

// StartEnclosed blocks just the four direct neighbours of (4, 4) and leaves the diagonal ones
// empty, so it also shows that diagonal steps are not allowed. A target equal to the start gives
// no path rather than an empty one.
INSTANTIATE_TEST_SUITE_P(
    Refusals, NoPath,
    testing::Values(NoPathCase{"SameSquare", kEmptyPicture, {3, 3}, {3, 3}},
                    NoPathCase{"TargetHoldsAPiece",
                               {".........", ".........", "..5......", ".........", ".........", ".........",
                                ".........", ".........", "........."},
                               {0, 0},
                               {2, 2}},
                    NoPathCase{"StartEnclosed",
                               {".........", ".........", ".........", "....2....", "...2.2...", "....2....",
                                ".........", ".........", "........."},
                               {4, 4},
                               {0, 0}},
                    NoPathCase{"TargetWalledOff",
                               {".......1.", ".......1.", ".......1.", ".......1.", ".......1.", ".......1.",
                                ".......1.", ".......1.", ".......1."},
                               {0, 0},
                               {4, 8}},
                    NoPathCase{"OffTheBoard", kEmptyPicture, {0, 0}, {9, 0}}),
    [](const testing::TestParamInfo<NoPathCase>& p) { return p.param.name; });

}  // namespace
}  // namespace game
