/*
 * Plays short scenes of a lines game on small text boards and checks the rules: lines and points,
 * combo, levels, next pieces, countdown pieces, special pieces and undo. A test draws nine rows,
 * starts an EngineFixture with them, moves or double-taps, then compares the engine's counters and
 * board with worked numbers and the recorded port calls with expected counts. In a picture a digit
 * is a piece, a lower-case letter an announced next piece, kept on the board as a negative value,
 * and B, L, M and D are special pieces. Where a result hangs on chance, the random source gets a
 * script.
 */
#include <gtest/gtest.h>

#include "LinesEngineFixture.h"

namespace game {
namespace {

using test::EngineFixture;
using test::Picture;
using test::GameSetup;

// A board with no two neighbours of one colour in any direction, so no line anywhere.
char patternAt(int r, int c) { return static_cast<char>('1' + (r * 3 + c) % 7); }

// The picture holds bare pointers into the static strings, which is why they outlive the call. The
// next call rewrites the same strings, so a test that edits the board first copies the rows into
// its own array and then points the picture at the copies.
Picture fullPattern() {
  static std::array<std::string, BOARD_ROWS> rows;
  Picture picture{};
  for (int r = 0; r < BOARD_ROWS; ++r) {
    // The strings survive from call to call; without this a second call would append nine more
    // characters to each row.
    rows[r].clear();
    for (int c = 0; c < BOARD_COLS; ++c) rows[r] += patternAt(r, c);
    picture[r] = rows[r].c_str();
  }
  return picture;
}

// ---- scores and awards --------------------------------------------------------------

struct ClearCase {
  const char* name;
  int gameMode;
  int level;
  Picture picture;
  PieceIndex from;
  PieceIndex to;
  // Classic lines give 10 for five pieces and 5 for each one beyond. Arcade lines count the same
  // way from four pieces, and from five at level 5, so six arcade pieces at level 1 give 10 + 2 *
  // 5 = 20.
  int points;
  int special;  // value announced on the target, 0 for none
};

// GoogleTest finds this overload through the namespace of the type and prints the name in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const ClearCase& c, std::ostream* os) { *os << c.name; }

class ClearingMove : public testing::TestWithParam<ClearCase> {};

TEST_P(ClearingMove, ScoresTheLineAndAwardsTheSpecialPiece) {
  const ClearCase& c = GetParam();
  EngineFixture f;
  f.start({.gameMode = c.gameMode, .picture = c.picture, .level = c.level});
  const int before = f.engine.piecesCount();
  ASSERT_TRUE(f.move(c.from, c.to));
  EXPECT_TRUE(f.engine.isStateReady());
  EXPECT_EQ(f.engine.score(), c.points);
  EXPECT_EQ(f.engine.levelScore(), c.points);
  EXPECT_EQ(f.engine.combo(), 1);
  EXPECT_EQ(f.engine.moves(), 1);
  // A move that clears a line brings in no next pieces, so the drop in the count is exactly the
  // number of pieces removed.
  const int cleared = before - f.engine.piecesCount();
  EXPECT_GE(cleared, 4);
  EXPECT_EQ(f.engine.piecesCount(), test::countPieces(f.engine));
  // One sound covers the whole line, while the destroy effect is made once for each removed piece.
  // A piece shared by two crossing lines must therefore give one effect, not two.
  EXPECT_EQ(f.ports.log.count("gameAudio.playEffectSound"), 1);
  EXPECT_EQ(f.ports.log.countPrefix("particleHelper.createPieceDestroyEffect"), cleared);
  const Cell& target = f.engine.board()[c.to.row][c.to.col];
  if (c.special == 0) {
    EXPECT_EQ(target.value, 0);
    EXPECT_EQ(f.ports.log.count("gameAudio.playSpecialPieceAppearSound"), 0);
  } else {
    EXPECT_EQ(target.value, -c.special);
    // An award is not a piece yet. It joins the end of the next pieces list and its square holds
    // the negated kind, so the piece count leaves it out.
    const PieceRef announced = f.engine.nextPiecesList().getLast();
    ASSERT_TRUE(announced);
    EXPECT_EQ(announced->value, -c.special);
    EXPECT_EQ(announced->row, c.to.row);
    EXPECT_EQ(announced->col, c.to.col);
    EXPECT_EQ(f.ports.log.count("gameAudio.playSpecialPieceAppearSound"), 1);
  }
}

// Only pointers are stored, so a row passed in must outlive the picture. The 'a' in the corner
// announces one next piece far from row 4, and the 4 at (8,8) is the usual mover.
Picture withRow(const char* row4, const char* row8 = "........4") {
  return {"a........", ".........", ".........", ".........", row4, ".........", ".........", ".........", row8};
}

// In ClassicCrossing the move to (4,4) completes a row and a diagonal of five that share the moved
// piece, so 10 + 10 = 20 for nine pieces, while nine in a single line give 10 + 4 * 5 = 30. The
// last arcade case adds 20 for a row of six and 15 for a diagonal of five; the six earns the one
// award and the five adds none.
INSTANTIATE_TEST_SUITE_P(
    Lines, ClearingMove,
    testing::Values(
        ClearCase{"ClassicFive", GAME_MODE_CLASSIC, 1, withRow("4444....."), {8, 8}, {4, 4}, 10, 0},
        ClearCase{"ClassicSix", GAME_MODE_CLASSIC, 1, withRow("44444...."), {8, 8}, {4, 5}, 15, 0},
        ClearCase{"ClassicNineAwardsNothing", GAME_MODE_CLASSIC, 1, withRow("4444.4444"), {8, 8}, {4, 4}, 30, 0},
        ClearCase{"ClassicCrossing", GAME_MODE_CLASSIC, 1,
                  {"a........", ".........", "..4......", "...4.....", "..44.44..", ".....4...", "......4..",
                   ".........", "........4"},
                  {8, 8}, {4, 4}, 20, 0},
        ClearCase{"ArcadeFour", GAME_MODE_ARCADE, 1, withRow("444......"), {8, 8}, {4, 3}, 10, 0},
        ClearCase{"ArcadeFive", GAME_MODE_ARCADE, 4, withRow("4444....."), {8, 8}, {4, 4}, 15, 0},
        ClearCase{"ArcadeFourNeedsFiveFromLevel5", GAME_MODE_ARCADE, 5, withRow("4444....."), {8, 8}, {4, 4}, 10, 0},
        ClearCase{"ArcadeSixGivesMultiColour", GAME_MODE_ARCADE, 1, withRow("44444...."), {8, 8}, {4, 5}, 20,
                  SPECIAL_PIECE_MULTI_COLOR},
        ClearCase{"ArcadeSevenGivesBomb", GAME_MODE_ARCADE, 1, withRow("444444..."), {8, 8}, {4, 6}, 25,
                  SPECIAL_PIECE_BOMB},
        ClearCase{"ArcadeEightGivesMultiDestroy", GAME_MODE_ARCADE, 1, withRow("4444444.."), {8, 8}, {4, 7}, 30,
                  SPECIAL_PIECE_MULTI_DESTROY},
        ClearCase{"ArcadeNineGivesLargeBomb", GAME_MODE_ARCADE, 1, withRow("44444444."), {8, 8}, {4, 8}, 35,
                  SPECIAL_PIECE_MEGA_BOMB},
        ClearCase{"ArcadeFiveCrossingSixGivesOneMultiColour", GAME_MODE_ARCADE, 1,
                  {"a........", ".........", "..4......", "...4.....", "..44.444.", ".....4...", "......4..",
                   ".........", "........4"},
                  {8, 8}, {4, 4}, 35, SPECIAL_PIECE_MULTI_COLOR}),
    [](const testing::TestParamInfo<ClearCase>& p) { return p.param.name; });

// Eight in a row earn a multi-destroy piece. In the first case the script draws 6, but the line
// holds 4s and the award takes 4. The other lines are made of special pieces only and have no
// colour to give, so the drawn 6 or 2 is used.
TEST(MultiDestroyAward, TakesTheLinesColourOrADrawnOneWhenTheLineHasNone) {
  struct Case {
    const char* row4;
    char mover;
    int drawn;
    int colour;
  };
  for (const Case& c : {Case{"4M44444..", '4', 6, 4}, Case{"MMMMMMM..", 'M', 6, 6}, Case{"MMMMMMM..", 'L', 2, 2}}) {
    SCOPED_TRACE(c.row4);
    EngineFixture f;
    // The picture keeps just the pointer, so the row needs a named string that lives past the call
    // to start.
    const std::string row8 = std::string("........") + c.mover;
    f.start({.gameMode = GAME_MODE_ARCADE, .picture = withRow(c.row4, row8.c_str())});
    // Set after start, so that the value is still there for the draw made during the move.
    f.random->script = {c.drawn};
    ASSERT_TRUE(f.move({8, 8}, {4, 7}));
    const PieceRef announced = f.engine.nextPiecesList().getLast();
    ASSERT_TRUE(announced);
    EXPECT_EQ(announced->value, -SPECIAL_PIECE_MULTI_DESTROY);
    EXPECT_EQ(announced->colorValue, c.colour);
  }
}

// ---- combo and levels ---------------------------------------------------------------

TEST(Combo, CountsClearsInARowAndMultipliesTheirPoints) {
  EngineFixture f;
  f.start({.picture = {"a........", ".........", "4444.....", ".........", "55555....", ".........", ".........",
                       "........1", "......4.5"}});
  // Five 4s give 10 at combo 1, which shows no combo effect. The next move clears six 5s, worth
  // 15, and combo 2 doubles that to 30. Clearing moves add no pieces, so the board stays as drawn
  // up to the third move.
  ASSERT_TRUE(f.move({8, 6}, {2, 4}));
  EXPECT_EQ(f.engine.score(), 10);
  EXPECT_EQ(f.ports.log.countPrefix("gameBoard.createComboEffect"), 0);
  ASSERT_TRUE(f.move({8, 8}, {4, 5}));
  EXPECT_EQ(f.engine.combo(), 2);
  EXPECT_EQ(f.engine.score(), 10 + 15 * 2);
  EXPECT_EQ(f.ports.log.count("gameBoard.createComboEffect 2"), 1);
  f.ports.log.clear();
  // The 1 forms no line in row 7, and a single move without a line is enough to drop the combo to
  // 0.
  ASSERT_TRUE(f.move({7, 8}, {7, 0}));
  EXPECT_EQ(f.engine.combo(), 0);
  EXPECT_EQ(f.ports.log.count("gameBoard.hideComboEffect"), 1);
}

TEST(Combo, ASpecialPieceSetOffEndsTheCombo) {
  EngineFixture f;
  f.start({.gameMode = GAME_MODE_ARCADE,
           .picture = {"a........", ".........", "444......", ".........", "B........", "1........", "555......",
                       ".........", "......4.5"}});
  ASSERT_TRUE(f.move({8, 6}, {2, 3}));
  ASSERT_EQ(f.engine.combo(), 1);
  // The 1 at (5,0) is the only piece next to the bomb, so the explosion gives 10 + 5. It adds
  // nothing to the combo and takes it back to 0.
  ASSERT_TRUE(f.engine.processDoubleTap({4, 0}));
  EXPECT_EQ(f.engine.combo(), 0);
  EXPECT_EQ(f.ports.log.count("gameBoard.hideComboEffect"), 1);
  ASSERT_TRUE(f.move({8, 8}, {6, 3}));
  EXPECT_EQ(f.engine.combo(), 1);
  // The last line of four counts once. Had the combo lived through the explosion, it would be at 2
  // here, giving 20 and showing an effect.
  EXPECT_EQ(f.engine.score(), 10 + (10 + 5) + 10);
  EXPECT_EQ(f.ports.log.countPrefix("gameBoard.createComboEffect"), 0);
}

TEST(Levels, RequiredScores) {
  // The steps are uneven at the start: level 5 still asks for 300 and level 6 for 350, but from 10
  // on the rise falls on the multiple of five itself, as with 14 at 400 and 15 at 450.
  const std::pair<int, int> table[] = {{1, 300}, {5, 300}, {6, 350}, {9, 350}, {10, 400}, {14, 400}, {15, 450}, {20, 500}};
  for (auto [level, required] : table) EXPECT_EQ(LE::getRequiredScoresForLevel(level), required) << level;
}

TEST(Levels, OneGainRaisesOneLevelAndDropsTheRest) {
  EngineFixture f;
  f.start({.picture = {"a........", ".........", "4444.....", ".........", "5555.....", ".........", ".........",
                       ".........", "......4.5"},
           .levelScore = 280});
  ASSERT_TRUE(f.move({8, 6}, {2, 4}));
  EXPECT_EQ(f.engine.levelScore(), 290);
  // This line gives 10 * 2 because it is the second clear in a row. 290 + 20 = 310 passes the 300
  // needed, and the 10 left over are not carried into level 2.
  ASSERT_TRUE(f.move({8, 8}, {4, 4}));
  EXPECT_EQ(f.engine.level(), 2);
  EXPECT_EQ(f.engine.levelScore(), 0);
  EXPECT_EQ(f.engine.requiredScores(), 300);
  EXPECT_EQ(f.ports.log.count("gameBoard.levelUp"), 1);
  EXPECT_EQ(f.ports.log.count("gameAudio.playLevelUpSound"), 1);
  EXPECT_EQ(f.ports.log.count("gameBoard.showMatch5Dialog"), 0);
}

TEST(Levels, ArcadeLevel5AsksForLinesOfFive) {
  EngineFixture f;
  f.start({.gameMode = GAME_MODE_ARCADE,
           .picture = {"a........", ".........", "444......", ".........", "555......", ".........", ".........",
                       ".........", "......4.5"},
           .level = 4,
           .levelScore = 295});
  EXPECT_FALSE(f.engine.isClear5());
  // 295 + 10 passes 300 and reaches level 5, where a line needs five pieces instead of four. The
  // same shape is then built with 5s, but the fourth one stays on the board and the score does not
  // move.
  ASSERT_TRUE(f.move({8, 6}, {2, 3}));
  EXPECT_EQ(f.engine.level(), 5);
  EXPECT_EQ(f.ports.log.count("gameBoard.showMatch5Dialog"), 1);
  EXPECT_TRUE(f.engine.isClear5());
  ASSERT_TRUE(f.move({8, 8}, {4, 3}));
  EXPECT_EQ(f.engine.board()[4][3].value, 5);
  EXPECT_EQ(f.engine.score(), 10);
}

TEST(Levels, RetryKeepsTheLevelReached) {
  EngineFixture f;
  f.start({.picture = withRow("1........"), .level = 7, .score = 120, .moves = 40});
  f.engine.gameOver();
  EXPECT_EQ(f.engine.state(), LINES_STATE_GAME_OVER);
  // Score and moves go back to 0 while the level stays, so the score required is still the 350 of
  // level 7. The new board has three pieces placed and three announced.
  f.engine.retry();
  EXPECT_EQ(f.engine.level(), 7);
  EXPECT_EQ(f.engine.requiredScores(), 350);
  EXPECT_EQ(f.engine.score(), 0);
  EXPECT_EQ(f.engine.moves(), 0);
  EXPECT_EQ(f.engine.piecesCount(), 3);
  EXPECT_EQ(f.engine.nextPiecesList().length(), 3);
  EXPECT_TRUE(f.engine.isStateReady());
}

// ---- next pieces, the slot rule and the end of the game ---------------------------

TEST(SlotRule, NearAFullBoardTakesTheFreeSquaresFromTheBottomRight) {
  Picture picture = fullPattern();
  std::array<std::string, BOARD_ROWS> rows;
  for (int r = 0; r < BOARD_ROWS; ++r) rows[r] = picture[r];
  rows[8][7] = '.';
  rows[2][3] = '.';
  for (int r = 0; r < BOARD_ROWS; ++r) picture[r] = rows[r].c_str();
  EngineFixture f;
  // The picture announces nothing, so the engine chooses the squares during start. With two
  // squares free it announces two pieces instead of three, and the one nearer the bottom right
  // comes first in the list, whose index starts at 1.
  f.start({.picture = picture});
  ASSERT_EQ(f.engine.nextPiecesList().length(), 2);
  EXPECT_EQ(f.engine.nextPiecesList().objectAtIndex(1)->row, 8);
  EXPECT_EQ(f.engine.nextPiecesList().objectAtIndex(1)->col, 7);
  EXPECT_EQ(f.engine.nextPiecesList().objectAtIndex(2)->row, 2);
  EXPECT_EQ(f.engine.nextPiecesList().objectAtIndex(2)->col, 3);
}

TEST(SlotRule, EndsWhenReservationsFillEveryFreeSquare) {
  // 60 pieces and 21 reserved squares: no square of value 0 anywhere.
  std::array<std::string, BOARD_ROWS> rows;
  Picture picture{};
  for (int r = 0; r < BOARD_ROWS; ++r) {
    for (int c = 0; c < BOARD_COLS; ++c) rows[r] += r * BOARD_COLS + c < 60 ? patternAt(r, c) : 'c';
    picture[r] = rows[r].c_str();
  }
  EngineFixture f;
  f.start({.picture = picture});
  const PieceIndex slot = f.engine.getRandomPieceIndexSlot();
  // With no free square the answer is the row and column just past the board. A caller has to
  // check for this pair before using it as an index.
  EXPECT_EQ(slot, (PieceIndex{BOARD_ROWS, BOARD_COLS}));
}

TEST(SlotRule, DrawsUniformlyAmongTheFreeSquares) {
  EngineFixture f;
  f.start({.picture = withRow("1........")});
  std::map<std::pair<int, int>, int> hits;
  // The picture occupies (0,0), (4,0) and (8,8), which leaves 81 - 3 = 78 squares. 7800 draws give
  // about 100 hits per square with a standard deviation near 10, so a margin of 45 passes a
  // uniform draw and still catches a clear bias.
  for (int i = 0; i < 7800; ++i) {
    const PieceIndex slot = f.engine.getRandomPieceIndexSlot();
    ASSERT_EQ(f.engine.board()[slot.row][slot.col].value, 0);
    ++hits[{slot.row, slot.col}];
  }
  EXPECT_EQ(hits.size(), 78u);
  for (const auto& [square, n] : hits) EXPECT_NEAR(n, 100, 45);
}

TEST(Spawn, AMoveOntoAnAnnouncedSquareOnAFullBoardEndsTheGame) {
  // 78 pieces, three announced, no empty square: the announced piece jumps to the square
  // the moved piece left, the three land and fill the board.
  Picture picture = fullPattern();
  std::array<std::string, BOARD_ROWS> rows;
  for (int r = 0; r < BOARD_ROWS; ++r) rows[r] = picture[r];
  // patternAt(0, 0) is '1', so this letter is 'a', the same colour as the piece about to move. The
  // letters at (5,5) and (7,2) take the colour the pattern has there, so those landings complete
  // no line that would keep the game going.
  rows[0][1] = static_cast<char>('a' + (patternAt(0, 0) - '1'));
  rows[5][5] = static_cast<char>('a' + (patternAt(5, 5) - '1'));
  rows[7][2] = static_cast<char>('a' + (patternAt(7, 2) - '1'));
  for (int r = 0; r < BOARD_ROWS; ++r) picture[r] = rows[r].c_str();
  EngineFixture f;
  f.start({.picture = picture});
  ASSERT_EQ(f.engine.piecesCount(), 78);
  ASSERT_TRUE(f.move({0, 0}, {0, 1}));
  EXPECT_EQ(f.engine.state(), LINES_STATE_GAME_OVER);
  EXPECT_EQ(f.engine.piecesCount(), 81);
  // The announced 1 jumped here when the moved 1 took its square, so the corner shows the same
  // colour as before.
  EXPECT_EQ(f.engine.board()[0][0].value, patternAt(0, 0) - '0');
  EXPECT_EQ(f.ports.log.count("gameBoard.gameOver"), 1);
  EXPECT_EQ(f.ports.log.count("GameData.saveGame 0 1"), 1);
  // The finished game keeps no undo steps, so the last move cannot be taken back.
  EXPECT_EQ(f.engine.histories().length(), 0);
}

TEST(Spawn, ALandingThatClearsALineOnAFullBoardKeepsTheGameGoing) {
  // The last square fills with a piece that completes a line of five.
  Picture picture = fullPattern();
  std::array<std::string, BOARD_ROWS> rows;
  for (int r = 0; r < BOARD_ROWS; ++r) rows[r] = picture[r];
  rows[8] = "4444d5671";
  rows[7][8] = '.';
  // The moved piece must not form a line at (7,8). A clearing move would leave the announced 4
  // waiting, and the landing under test would not happen.
  rows[6][8] = '2';
  for (int r = 0; r < BOARD_ROWS; ++r) picture[r] = rows[r].c_str();
  EngineFixture f;
  f.start({.picture = picture});
  // 81 squares less the empty one at (7,8) and the announced 4 at (8,4).
  ASSERT_EQ(f.engine.piecesCount(), 79);
  ASSERT_TRUE(f.move({6, 8}, {7, 8}));
  EXPECT_TRUE(f.engine.isStateReady());
  // The 4 lands as piece 80 and joins the four to its left, and those five go. That leaves six
  // free squares, enough for three new announcements.
  EXPECT_EQ(f.engine.piecesCount(), 80 - 5);
  EXPECT_EQ(f.engine.score(), 10);
  EXPECT_EQ(f.engine.nextPiecesList().length(), 3);
}

// ---- countdown pieces ---------------------------------------------------------------

struct CountdownCase {
  int movesBefore;
  int chance;
  int existing;  // countdown pieces already on the board
  int expectedNew;
};

void PrintTo(const CountdownCase& c, std::ostream* os) { *os << "moves " << c.movesBefore << " chance " << c.chance << " existing " << c.existing; }

class CountdownLimit : public testing::TestWithParam<CountdownCase> {};

TEST_P(CountdownLimit, GrowsWithTheMoves) {
  const CountdownCase& c = GetParam();
  EngineFixture f;
  GameSetup setup{.gameMode = GAME_MODE_ARCADE,
              .picture = {"1.......a", ".........", "..c......", ".........", "......e..", ".........", ".........",
                          ".........", "5.6.7...."},
              .moves = c.movesBefore};
  const PieceIndex existing[] = {{8, 0}, {8, 2}, {8, 4}};
  for (int i = 0; i < c.existing; ++i) setup.timed[{existing[i].row, existing[i].col}] = 5;
  f.start(setup);
  // All three values are the same, so the result does not depend on which landing piece uses which
  // draw. Setting them after start leaves them for the move.
  f.random->script = {c.chance, c.chance, c.chance};
  ASSERT_TRUE(f.move({0, 0}, {1, 0}));
  EXPECT_EQ(f.engine.timedPiecesList().length(), c.existing + c.expectedNew);
}

// The number allowed on the board is 0 with 9 moves made before, 1 from 10, 2 from 499 and 3 from
// 999. Pieces already counting take up that room: at 499 with one present one more is added, at
// 998 with two none is. Room alone is not enough, since a draw of 9 makes a countdown piece and a
// draw of 10 does not.
INSTANTIATE_TEST_SUITE_P(Moves, CountdownLimit,
                         testing::Values(CountdownCase{9, 1, 0, 0}, CountdownCase{10, 1, 0, 1},
                                         CountdownCase{10, 9, 0, 1}, CountdownCase{10, 10, 0, 0},
                                         CountdownCase{498, 1, 0, 1}, CountdownCase{498, 1, 1, 0},
                                         CountdownCase{499, 1, 0, 2}, CountdownCase{499, 1, 1, 1},
                                         CountdownCase{998, 1, 2, 0}, CountdownCase{999, 1, 0, 3},
                                         CountdownCase{999, 1, 2, 1}));

TEST(Countdown, TicksOnMovesWithoutALineAndTurnsToStone) {
  EngineFixture f;
  f.start({.gameMode = GAME_MODE_ARCADE,
           .picture = {"3.......a", ".........", "..c......", ".........", "......e..", ".........", ".........",
                       ".........", "........2"},
           .moves = 3,
           .timed = {{{0, 0}, 1}}});
  // The reference is taken once and read after the moves, because the engine changes this same
  // piece object as it ticks.
  const PieceRef timed = f.engine.timedPiecesList().objectAtIndex(1);
  ASSERT_TRUE(timed);
  // This move takes the count from 1 to 0. From then on the piece is a stone: it can be neither
  // selected nor moved.
  ASSERT_TRUE(f.move({8, 8}, {7, 8}));
  EXPECT_EQ(timed->timedValue, 0);
  EXPECT_FALSE(timed->movable);
  EXPECT_FALSE(f.engine.canSelectPiece({0, 0}));
  EXPECT_FALSE(f.move({0, 0}, {0, 1}));
  for (int i = 0; i < 2; ++i) {
    const PieceIndex from = i == 0 ? PieceIndex{7, 8} : PieceIndex{6, 8};
    ASSERT_TRUE(f.move(from, {from.row - 1, from.col}));
  }
  // The count keeps falling below zero with the two further moves, but the badge is not redrawn
  // with a negative number and still shows 0.
  EXPECT_EQ(timed->timedValue, -2);
  EXPECT_EQ(f.ports.log.countPrefix("sprite1 showBadge -"), 0);
  EXPECT_EQ(f.ports.log.last("sprite1 showBadge"), "sprite1 showBadge 0");
}

TEST(Countdown, AClearingMoveDoesNotTick) {
  EngineFixture f;
  f.start({.gameMode = GAME_MODE_ARCADE, .picture = withRow("444......"), .timed = {{{4, 0}, 4}}});
  ASSERT_TRUE(f.move({8, 8}, {7, 8}));
  ASSERT_EQ(f.engine.timedPiecesList().length(), 1);
  EXPECT_EQ(f.engine.timedPiecesList().objectAtIndex(1)->timedValue, 3);
}

// ---- special pieces ---------------------------------------------------------------

TEST(Bomb, ACascadeIsOneMoveAndOneUndoStep) {
  EngineFixture f;
  f.start({.gameMode = GAME_MODE_ARCADE,
           .picture = {"a........", ".........", ".........", "...123...", "...4BB1..", "...567...", ".........",
                       ".........", "........."}});
  const test::Snapshot before = test::snapshotOf(f.engine);
  // The bomb at (4,5) lies in reach of the tapped one, so it goes off too instead of scoring 5 as
  // an ordinary piece. That leaves only the 1 at (4,6) for it: 45 + 15 = 60. Both explosions count
  // as one move, so one undo has to restore the whole board.
  ASSERT_TRUE(f.engine.processDoubleTap({4, 4}));
  EXPECT_TRUE(f.engine.isStateReady());
  EXPECT_EQ(f.engine.moves(), 1);
  EXPECT_EQ(f.engine.piecesCount(), 0);
  // The first removes seven pieces, the second the one left beside it.
  EXPECT_EQ(f.engine.score(), (10 + 7 * 5) + (10 + 1 * 5));
  EXPECT_EQ(f.ports.log.count("gameAudio.playSpiecalPieceExplosion"), 2);
  EXPECT_EQ(f.ports.log.count("gameAudio.playEffectSound"), 2);
  EXPECT_EQ(f.engine.histories().length(), 1);
  f.engine.undo();
  EXPECT_EQ(test::snapshotOf(f.engine), before);
}

TEST(Bomb, NeighbourhoodsOfTheTwoSizes) {
  struct Case {
    const char* name;
    PieceIndex bomb;
    char kind;
    int removed;
  };
  // A small bomb takes the eight squares around it, or three in a corner. A large one reaches two
  // squares but not the four outer corners, so 25 - 1 - 4 = 20. At (0,4) only the rows below
  // remain: 4 in its own row, 5 in the next and 3 in the last make 12.
  for (const Case& c : {Case{"corner", {0, 0}, 'B', 3}, Case{"centre", {4, 4}, 'B', 8}, Case{"large", {4, 4}, 'L', 20},
                        Case{"large at the edge", {0, 4}, 'L', 12}}) {
    SCOPED_TRACE(c.name);
    Picture picture = fullPattern();
    std::array<std::string, BOARD_ROWS> rows;
    for (int r = 0; r < BOARD_ROWS; ++r) rows[r] = picture[r];
    rows[c.bomb.row][c.bomb.col] = c.kind;
    // One announced square brings the board to 80 pieces, and it lies outside the reach of the
    // four bombs tried here.
    rows[8][8] = 'a';
    for (int r = 0; r < BOARD_ROWS; ++r) picture[r] = rows[r].c_str();
    EngineFixture f;
    f.start({.gameMode = GAME_MODE_ARCADE, .picture = picture});
    ASSERT_TRUE(f.engine.processDoubleTap(c.bomb));
    // The bomb leaves the board as well, hence the extra 1, but it earns no points itself.
    EXPECT_EQ(f.engine.piecesCount(), 80 - 1 - c.removed);
    EXPECT_EQ(f.engine.score(), 10 + 5 * c.removed);
  }
}

TEST(MultiDestroy, RemovesOrdinaryPiecesOfItsColourOnly) {
  EngineFixture f;
  f.start({.gameMode = GAME_MODE_ARCADE,
           .picture = {"a...4....", ".4.......", "...M..4..", "....D....", ".M.....B.", "....4....", ".........",
                       "...5....4", "........."},
           .timed = {{{7, 8}, 0}},
           .colours = {{{3, 4}, 4}}});
  const test::Snapshot before = test::snapshotOf(f.engine);
  ASSERT_TRUE(f.engine.processDoubleTap({3, 4}));
  EXPECT_TRUE(f.engine.isStateReady());
  // Five 4s go, at (0,4), (1,1), (2,6), (5,4) and (7,8), so 10 + 5 * 5 = 35. The one at (7,8) has
  // already turned to stone and goes like the others, which also empties the timed list.
  EXPECT_EQ(f.engine.score(), 35);
  EXPECT_EQ(f.engine.combo(), 0);
  EXPECT_EQ(f.engine.board()[2][3].value, SPECIAL_PIECE_MULTI_COLOR);
  EXPECT_EQ(f.engine.board()[4][1].value, SPECIAL_PIECE_MULTI_COLOR);
  EXPECT_EQ(f.engine.board()[4][7].value, SPECIAL_PIECE_BOMB);
  EXPECT_EQ(f.engine.board()[7][3].value, 5);
  EXPECT_EQ(f.engine.timedPiecesList().length(), 0);
  EXPECT_EQ(f.ports.log.count("gameAudio.playSpiecalPieceScore"), 1);
  f.engine.undo();
  EXPECT_EQ(test::snapshotOf(f.engine), before);
  // A second tap can only give 35 again if undo brought back the special piece with its colour and
  // took the first 35 points away.
  EXPECT_TRUE(f.engine.processDoubleTap({3, 4}));
  EXPECT_EQ(f.engine.score(), 35);
}

TEST(DoubleTap, SetsOffOnlyBombsAndMultiDestroyPiecesWhenIdle) {
  EngineFixture f;
  f.start({.gameMode = GAME_MODE_ARCADE,
           .picture = {"1M.......", ".........", ".........", ".........", ".........", ".........", ".........",
                       ".........", "........."}});
  f.engine.nextSpecialPiece(5, 5, SPECIAL_PIECE_BOMB, 1);
  // In order: an ordinary piece, a multi-colour piece, a bomb that is only announced, a square off
  // to the side, and a row past the edge of the board. A refused tap must not count as a move.
  for (PieceIndex index : {PieceIndex{0, 0}, PieceIndex{0, 1}, PieceIndex{5, 5}, PieceIndex{3, 3}, PieceIndex{9, 0}})
    EXPECT_FALSE(f.engine.processDoubleTap(index)) << index.row << "," << index.col;
  EXPECT_EQ(f.engine.moves(), 0);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

TEST(MovedSpecials, ABombIsNeverTestedAfterAMoveALargeBombIs) {
  struct Case {
    char mover;
    int cleared;
  };
  // Level 5 needs five in a line, so the four M pieces are no line until the mover joins them. The
  // L completes the five for 10 points, while the B in the same place clears nothing and scores
  // nothing.
  for (const Case& c : {Case{'B', 0}, Case{'L', 5}}) {
    SCOPED_TRACE(c.mover);
    test::EngineFixture f;
    const std::string row8 = std::string("........") + c.mover;
    f.start({.gameMode = GAME_MODE_ARCADE,
             .picture = {"a........", ".........", ".........", ".........", ".....MMMM", ".........", ".........",
                         ".........", row8.c_str()},
             .level = 5});
    ASSERT_TRUE(f.move({8, 8}, {4, 4}));
    EXPECT_EQ(f.ports.log.countPrefix("particleHelper.createPieceDestroyEffect"), c.cleared);
    EXPECT_EQ(f.engine.score(), c.cleared == 0 ? 0 : 10);
  }
}

TEST(AnnouncedTarget, AClearingMoveLeavesTheNextPieceAnnouncedThere) {
  test::EngineFixture f;
  f.start({.picture = {".........", ".........", ".........", ".........", "4444f....", ".........", ".........",
                       ".........", "........4"}});
  ASSERT_TRUE(f.move({8, 8}, {4, 4}));
  // The letter f stands for 6. The five 4s go, yet the announcement under the target survives the
  // clear, and no new ones are added to the list.
  EXPECT_EQ(f.engine.board()[4][4].value, -6);
  ASSERT_EQ(f.engine.nextPiecesList().length(), 1);
  EXPECT_EQ(f.engine.nextPiecesList().objectAtIndex(1)->row, 4);
  EXPECT_EQ(f.engine.nextPiecesList().objectAtIndex(1)->col, 4);
}

TEST(AnnouncedTarget, AMoveWithoutALineSendsTheNextPieceElsewhereFirst) {
  test::EngineFixture f;
  f.start({.picture = {".........", ".........", ".........", ".........", "....f....", ".........", ".........",
                       ".........", "........4"}});
  ASSERT_TRUE(f.move({8, 8}, {4, 4}));
  EXPECT_EQ(f.engine.board()[4][4].value, 4);
  // Announced pieces have negative values, so counting cells equal to 6 finds the landed piece
  // alone and shows that it was neither lost nor doubled.
  int sixes = 0;
  for (const auto& row : f.engine.board())
    for (const Cell& cell : row) sixes += cell.value == 6 ? 1 : 0;
  EXPECT_EQ(sixes, 1);
  // The announced piece (the first sprite made) jumps before it grows.
  const auto& calls = f.ports.log.calls();
  // rfind with position 0 can match only at the start of the string, which makes it a prefix test.
  // The calls are kept in order, so comparing the two iterators compares times.
  const auto jump = std::find_if(calls.begin(), calls.end(), [](const std::string& c) { return c.rfind("sprite1 setLocation", 0) == 0; });
  const auto grow = std::find_if(calls.begin(), calls.end(), [](const std::string& c) { return c.rfind("sprite1 growTo", 0) == 0; });
  ASSERT_NE(jump, calls.end());
  ASSERT_NE(grow, calls.end());
  EXPECT_LT(jump, grow);
  EXPECT_EQ(f.engine.histories().getLast()->spawnedPieceEvent->nextNodesList.size(), 1u);
}

}  // namespace
}  // namespace game
