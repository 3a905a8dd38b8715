/*
 * Checks which squares the line detection reports around one origin square, in which order, and
 * how long it counts the line on each axis. Each case builds a board from a picture, asks
 * canClearLine for a line of at least the given minimum through the origin, and compares the
 * complete result or expects none.
 */
#include <gtest/gtest.h>

#include <vector>

#include "BoardPicture.h"
#include "game/rules/LinesLineDetection.h"

namespace game {
namespace {

using test::boardFrom;
using test::Picture;

// The row goes in at index 4 with the rest of the board empty, so a character's position in the
// string is its column and lines can arise along that row alone.
Picture row4(const char* row) {
  return {".........", ".........", ".........", ".........", row, ".........", ".........", ".........", "........."};
}

// rowNodes has one entry for each axis that holds a line, and the entry leaves the origin out:
// five in a row give 4.
struct LineCase {
  const char* name;
  Picture picture;
  PieceIndex origin;
  int minimum;
  std::vector<PieceIndex> nodes;  // empty: no line
  std::vector<int> rowNodes;
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class LineDetection : public testing::TestWithParam<LineCase> {};

TEST_P(LineDetection, ListsTheSquaresInOrderAndCountsEachAxis) {
  const LineCase& c = GetParam();
  const Board board = boardFrom(c.picture);
  const auto line = canClearLine(board, c.origin.row, c.origin.col, c.minimum);
  if (c.nodes.empty()) {
    EXPECT_FALSE(line.has_value());
    return;
  }
  ASSERT_TRUE(line.has_value());
  // An exact list comparison, so a changed order or a square listed twice fails as well as a wrong
  // square.
  EXPECT_EQ(line->nodes.elements(), c.nodes);
  EXPECT_EQ(line->rowNodes, c.rowNodes);
  EXPECT_EQ(line->rowsCount, static_cast<int>(c.rowNodes.size()));
}

// The origin comes first, then each side from its far end inwards: for ..44444.. from column 4
// that is 4, 2, 3, 6, 5. Rows precede columns, and the diagonal falling to the right precedes the
// other. A multi-colour M can belong to two runs on one axis: 44MMM55 lists all seven squares, but
// the axis counts once with 4, since either colour makes a run of five with the three Ms.
// Announced pieces, such as d, break a line.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineDetection,
    testing::Values(
        LineCase{"FiveFromTheMiddle", row4("..44444.."), {4, 4}, 5, {{4, 4}, {4, 2}, {4, 3}, {4, 6}, {4, 5}}, {4}},
        LineCase{"FiveFromTheEnd", row4("..44444.."), {4, 6}, 5, {{4, 6}, {4, 2}, {4, 3}, {4, 4}, {4, 5}}, {4}},
        LineCase{"Crossing",
                 {".........", ".........", "....4....", "....4....", "..44444..", "....4....", "....4....",
                  ".........", "........."},
                 {4, 4},
                 5,
                 {{4, 4}, {4, 2}, {4, 3}, {4, 6}, {4, 5}, {2, 4}, {3, 4}, {6, 4}, {5, 4}},
                 {4, 4}},
        LineCase{"MultiColourInside", row4("..44M44.."), {4, 6}, 5, {{4, 6}, {4, 2}, {4, 3}, {4, 4}, {4, 5}}, {4}},
        LineCase{"FourStopsAtAnotherColour", row4(".44M45..."), {4, 4}, 4, {{4, 4}, {4, 1}, {4, 2}, {4, 3}}, {3}},
        LineCase{"MultiColourOriginJoinsTwoColours", row4("4444M5555"), {4, 4}, 5,
                 {{4, 4}, {4, 0}, {4, 1}, {4, 2}, {4, 3}, {4, 8}, {4, 7}, {4, 6}, {4, 5}}, {4}},
        LineCase{"TwoLinesShareMultiColourPieces", row4("44MMM55.."), {4, 4}, 5,
                 {{4, 4}, {4, 0}, {4, 1}, {4, 2}, {4, 3}, {4, 6}, {4, 5}}, {4}},
        LineCase{"SharedPiecesListedOnce", row4("..MMM44.."), {4, 4}, 5, {{4, 4}, {4, 2}, {4, 3}, {4, 6}, {4, 5}}, {4}},
        LineCase{"MultiDestroyWithMultiColour", row4("....DMMMM"), {4, 4}, 5,
                 {{4, 4}, {4, 8}, {4, 7}, {4, 6}, {4, 5}}, {4}},
        LineCase{"BombWithMultiColour", row4("....BMMMM"), {4, 4}, 5, {{4, 4}, {4, 8}, {4, 7}, {4, 6}, {4, 5}}, {4}},
        LineCase{"LargeBombWithMultiColour", row4("....LMMMM"), {4, 4}, 5, {{4, 4}, {4, 8}, {4, 7}, {4, 6}, {4, 5}},
                 {4}},
        LineCase{"ReservedSquareBreaksTheLine", row4("..44d44.."), {4, 6}, 5, {}, {}},
        LineCase{"SixWithMinimumFour", row4(".444444.."), {4, 3}, 4,
                 {{4, 3}, {4, 1}, {4, 2}, {4, 6}, {4, 5}, {4, 4}}, {5}},
        LineCase{"EmptyOrigin", row4("..44.44.."), {4, 4}, 5, {}, {}},
        LineCase{"ReservedOrigin", row4("..44d44.."), {4, 4}, 5, {}, {}},
        LineCase{"DiagonalsInListingOrder",
                 {"4.......4", ".4.....4.", "..4...4..", "...4.4...", "....4....", ".........", ".........",
                  ".........", "........."},
                 {4, 4},
                 5,
                 {{4, 4}, {0, 0}, {1, 1}, {2, 2}, {3, 3}, {0, 8}, {1, 7}, {2, 6}, {3, 5}},
                 {4, 4}},
        LineCase{"FourIsNotFive", row4("..4444..."), {4, 2}, 5, {}, {}}),
    [](const testing::TestParamInfo<LineCase>& p) { return p.param.name; });

}  // namespace
}  // namespace game
