/*
 * Plays actions on an engine with scripted random numbers, undoes them and checks that the game
 * returns to where it was. The parameterised suite compares a snapshot from before the action with
 * one from after the undo, while the later tests look at single effects such as logged events,
 * score against level score, reused piece objects and sprite state. A fixture holds the engine,
 * its logged ports and the random script, and start has to run before the first action. An undo
 * takes effect once the action has settled, since a busy engine ignores it.
 */
#include <gtest/gtest.h>

#include "LinesEngineFixture.h"

namespace game {
namespace {

using test::EngineFixture;
using test::GameSetup;
using test::snapshotOf;

// One starting position and one action on it. Setup fields that a case leaves out keep their
// defaults.
struct UndoCase {
  const char* name;
  GameSetup setup;
  PieceIndex from;
  PieceIndex to;  // the same square: a double tap on `from`
  std::deque<int> script;
};

// gtest finds this overload by the argument's namespace and prints the case name instead of the
// struct's raw bytes.
void PrintTo(const UndoCase& c, std::ostream* os) { *os << c.name; }

class UndoGivesBack : public testing::TestWithParam<UndoCase> {};

TEST_P(UndoGivesBack, TheStateBeforeTheAction) {
  const UndoCase& c = GetParam();
  EngineFixture f;
  f.start(c.setup);
  // Set after the start, so the script serves the draws of the action and not those made while the
  // game was set up.
  f.random->script = c.script;
  const test::Snapshot before = snapshotOf(f.engine);
  // Taken now because the dump is wanted in the failure message, when the engine has long since
  // changed.
  const std::string dumpBefore = f.engine.dumpState();
  // Equal squares mean a double tap on a special piece; anything else is an ordinary move.
  const bool acted = c.from == c.to ? f.engine.processDoubleTap(c.from) : f.move(c.from, c.to);
  ASSERT_TRUE(acted);
  // Undo is refused while the engine is busy, so an action still running would make the checks
  // below fail for the wrong reason.
  ASSERT_TRUE(f.engine.isStateReady()) << f.engine.dumpState();
  // Without this an action that changed nothing would pass, as the undo would have nothing to give
  // back.
  ASSERT_NE(snapshotOf(f.engine), before);
  f.engine.undo();
  EXPECT_TRUE(f.engine.isStateReady());
  EXPECT_EQ(snapshotOf(f.engine), before) << "before:\n" << dumpBefore << "after undo:\n" << f.engine.dumpState();
  // The engine keeps its piece count apart from the board, so the count is compared with the
  // pieces actually found on the squares.
  EXPECT_EQ(f.engine.piecesCount(), test::countPieces(f.engine));
  // One action leaves one history entry, and the undo has to use it up.
  EXPECT_EQ(f.engine.histories().length(), 0);
}

// In a picture a digit is a landed piece, a dot an empty square and a lower-case letter an
// announced piece that lands as the matching number, a as 1 and c as 3. In
// TwoLandingsEachClearALine the 1 moves to (0, 1), then b lands at (2, 4) to complete five 2s and
// c at (4, 4) to complete five 3s, so one undo must reverse the move, the landings and two clears.
// The lambda makes the case name part of the test name, so names must be unique and hold no
// spaces.
INSTANTIATE_TEST_SUITE_P(
    Actions, UndoGivesBack,
    testing::Values(
        UndoCase{"MoveWithoutALine",
                 {.gameMode = GAME_MODE_ARCADE,
                  .picture = {"1.......a", ".........", "..c......", ".........", "......e..", ".........",
                              ".........", ".........", "5........"},
                  .moves = 20,
                  .timed = {{{8, 0}, 3}}},
                 {0, 0},
                 {1, 1},
                 {}},
        UndoCase{"MoveOntoAnAnnouncedSquareWithoutALine",
                 {.picture = {"1.a......", ".........", "....c....", ".........", "......e..", ".........",
                              ".........", ".........", "........."}},
                 {0, 0},
                 {0, 2},
                 {}},
        UndoCase{"ClearingMoveOntoAnAnnouncedSquare",
                 {.picture = {"a........", ".........", ".........", ".........", "4444f....", ".........",
                              ".........", ".........", "........4"}},
                 {8, 8},
                 {4, 4},
                 {}},
        UndoCase{"ArcadeLineAwardMovesTheAnnouncedPieceAside",
                 {.gameMode = GAME_MODE_ARCADE,
                  .picture = {"a........", ".........", ".........", ".........", "44444f...", ".........",
                              ".........", ".........", "........4"}},
                 {8, 8},
                 {4, 5},
                 {}},
        UndoCase{"TwoLandingsEachClearALine",
                 {.picture = {"1........", ".........", "2222b....", ".........", "3333c....", ".........",
                              ".........", ".........", "........."}},
                 {0, 0},
                 {0, 1},
                 {}},
        UndoCase{"ArcadeLandingsClearAndAwardSpecials",
                 {.gameMode = GAME_MODE_ARCADE,
                  .picture = {"1........", ".........", "22222b...", ".........", "333333c..", ".........",
                              ".........", "......a..", "........."}},
                 {0, 0},
                 {0, 1},
                 {}},
        UndoCase{"LandedPiecesThatGotCountdowns",
                 {.gameMode = GAME_MODE_ARCADE,
                  .picture = {"1.a......", ".........", "....c....", ".........", "......e..", ".........",
                              ".........", ".........", "........."},
                  .moves = 999},
                 {0, 0},
                 {0, 2},
                 {0, 1, 1, 1}},
        UndoCase{"StoneTicksBelowZero",
                 {.gameMode = GAME_MODE_ARCADE,
                  .picture = {"1.......a", ".........", "..c......", ".........", "......e..", ".........",
                              ".........", ".........", "5........"},
                  .timed = {{{8, 0}, 0}}},
                 {0, 0},
                 {1, 0},
                 {}},
        UndoCase{"ExplosionOfAMultiDestroyPieceAndAStone",
                 {.gameMode = GAME_MODE_ARCADE,
                  .picture = {"a........", ".........", ".........", "...D2....", "...BM....", "...6B....",
                              ".........", ".........", "........."},
                  .timed = {{{3, 4}, 0}},
                  .colours = {{{3, 3}, 3}}},
                 {4, 3},
                 {4, 3},
                 {}},
        UndoCase{"MultiDestroy",
                 {.gameMode = GAME_MODE_ARCADE,
                  .picture = {"a..3.....", "...3.....", "D........", ".........", "....3....", ".........",
                              ".........", ".........", "........3"},
                  .colours = {{{2, 0}, 3}}},
                 {2, 0},
                 {2, 0},
                 {}}),
    [](const testing::TestParamInfo<UndoCase>& p) { return p.param.name; });

// The logged UNDO event tells an accepted undo from a refused one: refused calls leave no event
// behind.
TEST(Undo, RefusedWithoutHistoryAndWhileBusy) {
  EngineFixture f;
  f.start({.picture = {"1.......a", ".........", "..c......", ".........", "......e..", ".........", ".........",
                       ".........", "........."}},
          false);
  f.engine.undo();
  EXPECT_EQ(f.ports.log.countPrefix("analytics.logEvent UNDO"), 0);
  ASSERT_TRUE(f.move({0, 0}, {0, 1}));
  // Undo is tried before each of 40 frames, so it meets the move at many different stages.
  for (int frame = 0; frame < 40; ++frame) {
    f.engine.undo();
    EngineFixture::stepFrames(1);
  }
  EXPECT_EQ(f.ports.log.countPrefix("analytics.logEvent UNDO"), 0);
  // A wait above 0 shows that the engine was still busy when the loop ended, so none of the undos
  // above met a ready engine.
  ASSERT_GT(f.stepUntilReady(), 0);
  f.engine.undo();
  // The refused calls must not have used up the history: this first accepted undo still finds the
  // move.
  EXPECT_EQ(f.ports.log.count("analytics.logEvent UNDO 1 moves=1"), 1);
  EXPECT_EQ(f.engine.board()[0][0].value, 1);
}

// Two moves in a row each complete a line: the first makes five 4s in row 2, the second six 5s in
// row 4. The score stands at 40 and falls to 10, so the second line was worth 30 and the first 10.
// The level score keeps its 40, which means that the two totals may differ after an undo.
TEST(Undo, TakesPointsOffTheScoreOnlyAndEndsTheCombo) {
  EngineFixture f;
  f.start({.picture = {"a........", ".........", "4444.....", ".........", "55555....", ".........", ".........",
                       ".........", "......4.5"}});
  ASSERT_TRUE(f.move({8, 6}, {2, 4}));
  ASSERT_TRUE(f.move({8, 8}, {4, 5}));
  ASSERT_EQ(f.engine.score(), 40);
  ASSERT_EQ(f.engine.levelScore(), 40);
  // Cleared so that the counts below see the undo's calls and not those of the two moves.
  f.ports.log.clear();
  f.engine.undo();
  EXPECT_EQ(f.engine.score(), 10);
  EXPECT_EQ(f.engine.levelScore(), 40);
  EXPECT_EQ(f.engine.level(), 1);
  EXPECT_EQ(f.engine.combo(), 0);
  EXPECT_EQ(f.ports.log.count("gameBoard.hideComboEffect"), 1);
  EXPECT_EQ(f.ports.log.count("gameBoard.updateScore 10"), 1);
}

// With the script 1, 50, 50 one landed piece gets a countdown; with 50, 50, 50 none does. Playing
// the same move under both scripts shows whether a countdown from the first landing survives the
// undo and comes back with the second.
TEST(Undo, ALandedPieceTurnedBackIntoANextPieceLosesItsCountdown) {
  EngineFixture f;
  f.start({.gameMode = GAME_MODE_ARCADE,
           .picture = {"1.......a", ".........", "..c......", ".........", "......e..", ".........", ".........",
                       ".........", "........."},
           .moves = 20});
  f.random->script = {1, 50, 50};
  ASSERT_TRUE(f.move({0, 0}, {1, 0}));
  ASSERT_EQ(f.engine.timedPiecesList().length(), 1);
  f.engine.undo();
  EXPECT_EQ(f.engine.timedPiecesList().length(), 0);
  f.random->script = {50, 50, 50};
  ASSERT_TRUE(f.move({0, 0}, {1, 0}));
  EXPECT_EQ(f.engine.timedPiecesList().length(), 0);
  // The list alone is not enough: a piece could be gone from it and still carry its own countdown
  // flag.
  for (const auto& row : f.engine.board()) {
    for (const Cell& cell : row) {
      if (cell.piece) {
        EXPECT_FALSE(cell.piece->isTimedPiece);
      }
    }
  }
}

// What a piece shows: at its square's centre, its scale, priority, effect and badge.
void expectLook(const LE& engine, const PieceRef& piece, double scale, int priority, bool particle, int badge,
                bool stoned) {
  // A failed ASSERT leaves only this helper, so the calling test goes on with its next check.
  ASSERT_TRUE(piece && piece->sprite);
  // Comes after the null check because the message reads the piece.
  SCOPED_TRACE(testing::Message() << "piece at " << piece->row << "," << piece->col);
  const test::FakeSprite& look = test::lookOf(piece);
  const PiecePos& centre = engine.boardPosition()[piece->row][piece->col];
  EXPECT_EQ(look.x, centre.x);
  EXPECT_EQ(look.y, centre.y);
  // Compared exactly, so a scale that an animation left just short of its end value fails.
  EXPECT_EQ(look.scale, scale);
  EXPECT_EQ(look.priority, priority);
  EXPECT_EQ(look.particleVisible, particle);
  EXPECT_EQ(look.badge, badge);
  EXPECT_EQ(look.stoned, stoned);
}

TEST(Undo, LandedPiecesAreSmallNextPiecesAgainAndRestoredPiecesLookAsBefore) {
  EngineFixture f;
  f.start({.gameMode = GAME_MODE_ARCADE,
           .picture = {"1.......a", ".........", "..c......", ".........", "......e..", ".........", ".........",
                       ".........", "5.......3"},
           .moves = 20,
           .timed = {{{8, 0}, 0}, {{8, 8}, 4}}});
  f.random->script = {50, 50, 50};
  ASSERT_TRUE(f.move({0, 0}, {1, 1}));
  // Proves that the announced c really landed as a 3; otherwise the undo would have no landed
  // piece to shrink.
  ASSERT_EQ(f.engine.board()[2][2].value, 3);
  f.engine.undo();
  // An empty list would let the loop below pass without checking anything.
  ASSERT_EQ(f.engine.nextPiecesList().length(), 3);
  for (const PieceRef& next : f.engine.nextPiecesList())
    expectLook(f.engine, next, NEXT_PIECE_SCALE_X, NEXT_PIECE_PRIOIRITY, false, -1, false);
  expectLook(f.engine, f.engine.board()[0][0].piece, PIECE_SCALE_X, PIECE_PRIORITY, true, -1, false);
  // The stone ticked to -1 and back to 0; the countdown from 3 back to 4.
  expectLook(f.engine, f.engine.board()[8][0].piece, PIECE_SCALE_X, PIECE_PRIORITY, true, 0, true);
  expectLook(f.engine, f.engine.board()[8][8].piece, PIECE_SCALE_X, PIECE_PRIORITY, true, 4, false);

  EngineFixture g;
  g.start({.gameMode = GAME_MODE_ARCADE, .picture = {"a........", ".........", ".........", ".........", "444......",
                                                     ".........", ".........", ".........", "........4"},
           .timed = {{{4, 0}, 2}}});
  // The 4 from (8, 8) makes a run of four with a countdown piece at its start, so the undo must
  // bring back that piece's badge of 2 along with the plain looks of the others.
  ASSERT_TRUE(g.move({8, 8}, {4, 3}));
  g.engine.undo();
  expectLook(g.engine, g.engine.board()[4][0].piece, PIECE_SCALE_X, PIECE_PRIORITY, true, 2, false);
  EXPECT_TRUE(g.engine.board()[4][0].piece->movable);
  for (int c = 1; c <= 2; ++c)
    expectLook(g.engine, g.engine.board()[4][c].piece, PIECE_SCALE_X, PIECE_PRIORITY, true, -1, false);
  expectLook(g.engine, g.engine.board()[8][8].piece, PIECE_SCALE_X, PIECE_PRIORITY, true, -1, false);
  // The target square has to lose both its value and its piece, as the two are stored separately.
  EXPECT_EQ(g.engine.board()[4][3].value, 0);
  EXPECT_FALSE(g.engine.board()[4][3].piece);
}

TEST(Undo, ALandedSpecialPieceKeepsItsEffectForItsNextLanding) {
  EngineFixture f;
  f.start({.gameMode = GAME_MODE_ARCADE,
           .picture = {"1.......a", ".........", "..c......", ".........", "......e..", ".........", ".........",
                       ".........", "........."}});
  f.engine.nextSpecialPiece(5, 5, SPECIAL_PIECE_MULTI_COLOR, 1);
  ASSERT_TRUE(f.move({0, 0}, {1, 0}));
  // Holding the reference allows the checks below to compare identity: the undo must reuse this
  // very object, not build a similar one.
  const PieceRef special = f.engine.board()[5][5].piece;
  ASSERT_TRUE(special);
  f.engine.undo();
  ASSERT_EQ(f.engine.nextPiecesList().getLast(), special);
  EXPECT_FALSE(test::lookOf(special).particleVisible);
  ASSERT_TRUE(f.move({0, 0}, {1, 0}));
  ASSERT_EQ(f.engine.board()[5][5].piece, special);
  EXPECT_TRUE(test::lookOf(special).particleVisible);
  // The effect may be hidden by the undo but not removed, as the same piece shows it again on its
  // second landing.
  EXPECT_FALSE(test::lookOf(special).particleRemoved);
}

// Two moves are followed by three undos. The third finds no history and must change nothing, so
// the board, score and move count stay at the values the game was continued with, and two UNDO
// events are logged.
TEST(Undo, BackToTheStartOfAContinuedGameOnly) {
  EngineFixture f;
  f.start({.picture = {"1.......a", ".........", "..c......", ".........", "......e..", ".........", ".........",
                       ".........", "........."},
           .score = 50,
           .moves = 7});
  const test::Snapshot start = snapshotOf(f.engine);
  ASSERT_TRUE(f.move({0, 0}, {1, 0}));
  ASSERT_TRUE(f.move({1, 0}, {2, 0}));
  f.engine.undo();
  f.engine.undo();
  f.engine.undo();
  EXPECT_EQ(snapshotOf(f.engine), start);
  EXPECT_EQ(f.ports.log.countPrefix("analytics.logEvent UNDO"), 2);
}

}  // namespace
}  // namespace game
