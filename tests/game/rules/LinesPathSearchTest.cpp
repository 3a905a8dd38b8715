#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "BoardPicture.h"
#include "game/rules/LinesPathSearch.h"

namespace game {
namespace {

using test::boardFrom;
using test::kEmptyPicture;
using test::Picture;

std::vector<PieceIndex> nodesOf(const PathRecord& path) { return path.nodes.elements(); }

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
  ASSERT_EQ(nodes.size(), 24u);
  EXPECT_EQ(nodes.front(), (PieceIndex{0, 8}));
  PieceIndex previous{0, 8};
  bool throughRow8 = false;
  for (std::size_t i = 1; i < nodes.size(); ++i) {
    EXPECT_EQ(std::abs(nodes[i].row - previous.row) + std::abs(nodes[i].col - previous.col), 1);
    EXPECT_LE(board[nodes[i].row][nodes[i].col].value, 0);
    throughRow8 = throughRow8 || nodes[i].row == 8;
    previous = nodes[i];
  }
  EXPECT_TRUE(throughRow8);
  EXPECT_EQ(std::abs(previous.row) + std::abs(previous.col), 1);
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
