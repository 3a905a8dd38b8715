/*
 * Feeds touch events to the engine and checks whether they end as a tap, a drag, a double tap or
 * nothing. A touch belongs to the finger that began it until that finger lifts or releaseTouch
 * drops it. Moving the finger starts a drag, which shows a ghost of the piece and a trail of
 * arrows along the shortest path; lifting it then moves the piece or sends the ghost sliding home.
 * The engines run on the frame clock, so a test can see the MOVING state and must step frames
 * until the piece arrives.
 */
#include <gtest/gtest.h>

#include "LinesEngineFixture.h"

namespace game {
namespace {

using test::EngineFixture;

// The centre of a square in touch units on the 1024x768 profile.
TouchEvent at(int row, int col, int idx = 1, int tapCount = 1) {
  // Squares are 66.5 units apart and (0,0) is centred on (-145, -266), with y growing down the
  // rows. Square (2,1) gives x = -145 + 66.5 = -78.5 and y = -266 + 133 = -133.
  return {idx, -145 + 66.5 * col, -266 + 66.5 * row, tapCount};
}

// The bottom row has closed pockets: (8,0) and (8,1) behind the 1s and the 2, and (8,3) between
// the 2, the 1 above it and the stone at (8,4). Tests use them as free squares that no path
// reaches, so changing these rows changes what those tests prove.
const test::Picture kBoard = {"1.......a", ".4.......", "..c......", "...B.....", "......e..",
                              ".........", ".........", "1111.....", "..2.5...."};

// The sprite a "createPiece ..." call made.
std::string madeSprite(const std::string& call) { return call.substr(call.rfind(' ') + 1); }

class BoardInput : public testing::Test {
 protected:
  void SetUp() override {
    // A countdown of 0 makes the piece at (8,4) a stone. The final false keeps the engine on the
    // frame clock.
    f.start({.gameMode = GAME_MODE_ARCADE, .picture = kBoard, .timed = {{{8, 4}, 0}}}, false);
  }
  void tap(int row, int col, int idx = 1) {
    f.engine.processTouchesDown(at(row, col, idx));
    f.engine.processTouchesUp(at(row, col, idx));
  }
  void drag(std::initializer_list<TouchEvent> moves, TouchEvent up) {
    // The list must not be empty. Its first event serves both as the touch-down and as the first
    // move, so the drag begins on the piece's own square.
    f.engine.processTouchesDown(*moves.begin());
    for (const TouchEvent& move : moves) f.engine.processTouchesMove(move);
    f.engine.processTouchesUp(up);
  }
  EngineFixture f;
};

TEST(BoardGeometry, TouchesMapToSquaresWithEdgesIncluded) {
  const BoardGeometry geometry = defaultBoardGeometry();
  struct Case {
    double x, y;
    PieceIndex square;
    bool inside;
  };
  // Half a square is 33.25, so the board spans x from -178.25 to 420.25 and y from -299.25 to
  // 299.25. The index alone proves nothing: the right edge counts as inside yet yields column 9,
  // which does not exist, and x = -190 is outside yet rounds to column 0. Callers need both the
  // area test and a bounds check.
  const Case cases[] = {
      {-145, -266, {0, 0}, true},
      {-145 + 66.5 * 8, -266 + 66.5 * 8, {8, 8}, true},
      {-178.25, -299.25, {0, 0}, true},
      {-178.25 + 9 * 66.5, -266, {0, 9}, true},
      {-190, -266, {0, 0}, false},
      {-145, 330, {9, 0}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(getPieceIndex(geometry, c.x, c.y), c.square) << c.x << "," << c.y;
    EXPECT_EQ(isInBoardTouchArea(geometry, c.x, c.y), c.inside) << c.x << "," << c.y;
  }
}

TEST_F(BoardInput, TapsSelectDeselectAndMoveTheSelection) {
  tap(0, 0);
  ASSERT_TRUE(f.engine.isSelecting());
  EXPECT_EQ(f.ports.log.count("gameAudio.playSelectPieceSound"), 1);
  // Deselecting is silent, so the count stays at 1. Selecting again and then switching to (1,1)
  // each play the sound, which gives 3.
  tap(0, 0);
  EXPECT_FALSE(f.engine.isSelecting());
  EXPECT_EQ(f.ports.log.count("gameAudio.playSelectPieceSound"), 1);
  tap(0, 0);
  tap(1, 1);
  ASSERT_TRUE(f.engine.isSelecting());
  EXPECT_EQ(f.engine.selectedCell(), &f.engine.cellAt(1, 1));
  EXPECT_EQ(f.ports.log.count("gameAudio.playSelectPieceSound"), 3);
}

TEST_F(BoardInput, AStoneIsNeverSelected) {
  tap(8, 4);
  EXPECT_FALSE(f.engine.isSelecting());
  EXPECT_EQ(f.ports.log.count("gameAudio.playSelectPieceSound"), 0);
}

TEST_F(BoardInput, ATapOnAReachableSquareMovesTheSelectedPiece) {
  tap(1, 1);
  tap(5, 5);
  EXPECT_EQ(f.engine.state(), LINES_STATE_MOVING);
  EXPECT_FALSE(f.engine.isSelecting());
  ASSERT_GT(f.stepUntilReady(), 0);
  EXPECT_EQ(f.engine.board()[5][5].value, 4);
}

TEST_F(BoardInput, ATapWhereNoPathLeadsKeepsTheSelectionQuietly) {
  // (8,0) and (8,1) are walled in by the row of 1s above them and the 2 beside.
  tap(1, 1);
  // Selecting (1,1) has just played a sound. It is cleared so that the check below sees only what
  // the failed tap does, which, unlike a failed drag, is silent.
  f.ports.log.clear();
  tap(8, 0);
  EXPECT_TRUE(f.engine.isSelecting());
  EXPECT_EQ(f.engine.selectedCell(), &f.engine.cellAt(1, 1));
  EXPECT_EQ(f.engine.state(), LINES_STATE_NORMAL);
  EXPECT_EQ(f.ports.log.countPrefix("gameAudio"), 0);
}

TEST_F(BoardInput, ATouchThatEndsOnAnotherSquareDoesNothing) {
  f.engine.processTouchesDown(at(0, 0));
  // The tap needs both ends on one square. The finger is still let go, otherwise the next touch
  // would be ignored.
  f.engine.processTouchesUp(at(0, 1));
  EXPECT_FALSE(f.engine.isSelecting());
  EXPECT_EQ(f.engine.touchFingerId(), -1);
}

TEST_F(BoardInput, ASecondFingerIsIgnored) {
  f.engine.processTouchesDown(at(0, 0, 1));
  f.engine.processTouchesDown(at(1, 1, 2));
  f.engine.processTouchesMove(at(5, 5, 2));
  f.engine.processTouchesUp(at(1, 1, 2));
  // Finger 2 has gone down, moved and lifted, yet finger 1 still owns the touch, and its own
  // release completes the tap on (0,0).
  EXPECT_FALSE(f.engine.isSelecting());
  EXPECT_EQ(f.engine.touchFingerId(), 1);
  f.engine.processTouchesUp(at(0, 0, 1));
  EXPECT_TRUE(f.engine.isSelecting());
  EXPECT_EQ(f.engine.selectedCell(), &f.engine.cellAt(0, 0));
}

TEST_F(BoardInput, ADragShowsTheGhostAndTheArrowsAndMovesAlongThem) {
  f.engine.processTouchesDown(at(0, 0));
  // A move event on the starting square is enough to begin the drag and create the ghost, before
  // there is any path.
  f.engine.processTouchesMove(at(0, 0));
  ASSERT_TRUE(f.engine.isDragging());
  ASSERT_TRUE(f.engine.draggingPiece());
  const std::string ghost = madeSprite(f.ports.log.last("createPiece 1 0"));
  EXPECT_EQ(f.ports.log.count(ghost + " setPriority " + std::to_string(GHOST_PRIORITY)), 1);
  f.engine.processTouchesMove(at(2, 1));
  ASSERT_TRUE(f.engine.shortestPath().has_value());
  EXPECT_EQ(f.engine.draggedIndex(), (PieceIndex{2, 1}));
  // The 4 at (1,1) blocks the direct way, so the path is (1,0), (2,0), (2,1): one arrow for each
  // step, the start square having none.
  EXPECT_EQ(f.ports.arrowsMade, 3);
  f.ports.log.clear();
  // One square further the whole trail is rebuilt, not extended: arrows 1 to 3 go and 4 to 7 are
  // made, from the target back towards the start.
  f.engine.processTouchesMove(at(2, 2));
  // Target, then straight right, the corner from above to the right, then straight down.
  const std::vector<std::string> arrows = {"createArrow arrow-3.png arrow4", "createArrow arrow-1.png arrow5",
                                           "createArrow arrow-2.png arrow6", "createArrow arrow-1.png arrow7"};
  std::vector<std::string> made;
  for (const std::string& call : f.ports.log.calls())
    if (call.rfind("createArrow", 0) == 0) made.push_back(call);
  EXPECT_EQ(made, arrows);
  // Arrow n is sprite 1000 + n. Arrow 5 at (2,1) points right at 90 degrees, arrow 6 at (2,0) is
  // the mirrored corner, and arrow 7 at (1,0) points down at 180.
  EXPECT_EQ(f.ports.log.count("sprite1005 setRotation 90"), 1);
  EXPECT_EQ(f.ports.log.count("sprite1006 setRotation 90"), 1);
  EXPECT_EQ(f.ports.log.count("sprite1006 setFlip 1 0"), 1);
  EXPECT_EQ(f.ports.log.count("sprite1007 setRotation 180"), 1);
  EXPECT_EQ(f.ports.log.count("sprite1003 destroy"), 1);
  f.engine.processTouchesUp(at(2, 2));
  EXPECT_EQ(f.engine.state(), LINES_STATE_MOVING);
  EXPECT_FALSE(f.engine.isSelecting());
  EXPECT_FALSE(f.engine.draggingPiece());
  ASSERT_GT(f.stepUntilReady(), 0);
  EXPECT_EQ(f.engine.board()[2][2].value, 1);
}

TEST_F(BoardInput, ADragReleasedOffTheBoardSlidesTheGhostBack) {
  drag({at(0, 0), at(3, 0)}, TouchEvent{1, -300, -266, 1});
  EXPECT_EQ(f.ports.log.count("gameAudio.playWrongMovingSound"), 1);
  EXPECT_TRUE(f.engine.isSelecting());
  EXPECT_EQ(f.engine.state(), LINES_STATE_NORMAL);
  // The ghost is no longer the drag's: it slides home on its own.
  EXPECT_FALSE(f.engine.draggingPiece());
  EXPECT_FALSE(f.engine.shortestPath().has_value());
  ASSERT_EQ(f.engine.returningGhosts(), 1);
  const std::string ghost = madeSprite(f.ports.log.last("createPiece 1 0"));
  // From 199.5 units below, at speed 0.2: 0.1 s.
  EngineFixture::stepFrames(5);
  // At 60 frames to the second 0.1 s is six frames, so the ghost is still there after five and is
  // destroyed on the sixth.
  EXPECT_EQ(f.engine.returningGhosts(), 1);
  EXPECT_EQ(f.ports.log.count(ghost + " destroy"), 0);
  EngineFixture::stepFrames(1);
  EXPECT_EQ(f.engine.returningGhosts(), 0);
  EXPECT_EQ(f.ports.log.count(ghost + " destroy"), 1);
  EXPECT_EQ(f.engine.board()[0][0].value, 1);
}

TEST_F(BoardInput, ATapWhileTheGhostSlidesBackIsATap) {
  // Towards (0,3), let go just above the board: the drag fails and the ghost slides home.
  drag({at(0, 0), at(0, 3)}, TouchEvent{1, -145 + 66.5 * 3, -310, 1});
  ASSERT_TRUE(f.engine.isSelecting());
  ASSERT_EQ(f.engine.returningGhosts(), 1);
  // The tap moves the selected piece where it was tapped, not along the old drag's path.
  tap(6, 6);
  EXPECT_EQ(f.engine.state(), LINES_STATE_MOVING);
  ASSERT_GT(f.stepUntilReady(), 0);
  EXPECT_EQ(f.engine.board()[6][6].value, 1);
  EXPECT_EQ(f.engine.board()[0][3].value, 0);
  EXPECT_EQ(f.engine.returningGhosts(), 0);
}

TEST_F(BoardInput, ADragWhileAGhostSlidesBackMakesItsOwnGhost) {
  drag({at(0, 0), at(0, 3)}, TouchEvent{1, -145 + 66.5 * 3, -310, 1});
  const std::string first = madeSprite(f.ports.log.last("createPiece 1 0"));
  f.engine.processTouchesDown(at(1, 1));
  f.engine.processTouchesMove(at(1, 2));
  ASSERT_TRUE(f.engine.draggingPiece());
  const std::string second = madeSprite(f.ports.log.last("createPiece 4 0"));
  EXPECT_NE(second, first);
  EXPECT_EQ(f.engine.selectedCell(), &f.engine.cellAt(1, 1));
  // The first ghost still goes home and away on its own time; the new one follows the finger.
  EngineFixture::stepFrames(12);
  // Twelve frames are twice what the first ghost needs for its three squares.
  EXPECT_EQ(f.ports.log.count(first + " destroy"), 1);
  EXPECT_EQ(f.ports.log.count(second + " destroy"), 0);
  EXPECT_TRUE(f.engine.draggingPiece());
  f.engine.processTouchesUp(at(1, 2));
  ASSERT_GT(f.stepUntilReady(), 0);
  EXPECT_EQ(f.engine.board()[1][2].value, 4);
}

TEST_F(BoardInput, ReleasingTheTouchEndsTheDragAndKeepsTheSelection) {
  // The finger's touch-up never comes: a dialog opened over the board while it was held.
  f.engine.processTouchesDown(at(0, 0));
  f.engine.processTouchesMove(at(0, 0));
  f.engine.processTouchesMove(at(0, 2));
  ASSERT_TRUE(f.engine.draggingPiece());
  ASSERT_EQ(f.ports.arrowsMade, 2);
  const std::string ghost = madeSprite(f.ports.log.last("createPiece 1 0"));
  // Unlike a failed drop, this destroys the ghost at once, with no slide and no sound, because the
  // player did nothing wrong. The two arrows for (0,1) and (0,2) go with it.
  f.engine.releaseTouch();
  EXPECT_EQ(f.engine.touchFingerId(), -1);
  EXPECT_FALSE(f.engine.isDragging());
  EXPECT_FALSE(f.engine.draggingPiece());
  EXPECT_FALSE(f.engine.shortestPath().has_value());
  EXPECT_EQ(f.ports.log.count(ghost + " destroy"), 1);
  for (int arrow = 1001; arrow <= 1002; ++arrow)
    EXPECT_EQ(f.ports.log.count("sprite" + std::to_string(arrow) + " destroy"), 1) << arrow;
  EXPECT_TRUE(f.engine.isSelecting());
  EXPECT_EQ(f.ports.log.count("gameAudio.playWrongMovingSound"), 0);
  // The board answers the next finger.
  tap(1, 1);
  EXPECT_EQ(f.engine.selectedCell(), &f.engine.cellAt(1, 1));
  tap(5, 5);
  EXPECT_EQ(f.engine.state(), LINES_STATE_MOVING);
}

TEST_F(BoardInput, ADragEndingWhereNoPathLeadsDoesNotMove) {
  // Passing over (0,3) gives the drag a valid path first. Entering the closed pocket at (8,3) has
  // to discard it, or the release would still move the piece.
  drag({at(0, 0), at(0, 3), at(8, 3)}, at(8, 3));
  EXPECT_EQ(f.ports.log.count("gameAudio.playWrongMovingSound"), 1);
  EXPECT_EQ(f.engine.state(), LINES_STATE_NORMAL);
  EXPECT_EQ(f.engine.board()[0][0].value, 1);
}

TEST_F(BoardInput, DoubleTaps) {
  // On a normal piece: the first tap selects, the second's release deselects.
  tap(0, 0);
  f.engine.processTouchesDown(at(0, 0, 1, 2));
  f.engine.processTouchesUp(at(0, 0, 1, 2));
  EXPECT_FALSE(f.engine.isSelecting());
  // On a bomb: it goes off and the selection ends.
  tap(1, 1);
  // The bomb goes off on the second touch-down, without waiting for the release. The engine
  // therefore lets go of the finger itself, and no touch-up is sent here.
  f.engine.processTouchesDown(at(3, 3, 1, 2));
  EXPECT_FALSE(f.engine.isSelecting());
  EXPECT_EQ(f.engine.state(), LINES_STATE_DESTROYING);
  EXPECT_EQ(f.engine.touchFingerId(), -1);
}

TEST_F(BoardInput, ADraggedMultiDestroyPieceHasAGhostOfItsColour) {
  EngineFixture g;
  g.start({.gameMode = GAME_MODE_ARCADE, .picture = {"D.......a", ".........", "..c......", ".........", "......e..",
                                                     ".........", ".........", ".........", "........."},
           .colours = {{{0, 0}, 6}}},
          false);
  // The logged call carries value and then colour. Plain pieces are made with colour 0, so
  // "createPiece 20 6" shows that the ghost took its colour from the dragged piece.
  g.engine.processTouchesDown(at(0, 0));
  g.engine.processTouchesMove(at(0, 1));
  EXPECT_EQ(g.ports.log.countPrefix("createPiece 20 6"), 1);
}

}  // namespace
}  // namespace game
