/*
 * Checks when things happen, down to the frame. Each fixture starts with false, so a move or
 * double tap only begins the work and the test steps the frames itself. framesUntil counts the
 * frames to a change of state, while the recorded sprite and port calls show what had been done by
 * then. Sixty frames make a second and a delay ends on a whole frame, so 0.04 s is over in the
 * third. The last test compares two runs to show that idle animation leaves the game's own random
 * draws alone.
 */
#include <gtest/gtest.h>

#include "LinesEngineFixture.h"

namespace game {
namespace {

using test::EngineFixture;
using test::GameSetup;

// The frame (counted from 1 after the action) at which `done` first holds; -1 if never.
template <typename Done>
int framesUntil(Done done, int limit = 200) {
  // The condition is tested after a step, so one that holds from the outset gives 1, not 0. The
  // steps are not undone, which lets calls in a row measure one stage after another.
  for (int frame = 1; frame <= limit; ++frame) {
    EngineFixture::stepFrames(1);
    if (done()) return frame;
  }
  return -1;
}

TEST(Timing, APieceTravelsRunByRun) {
  EngineFixture f;
  f.start({.picture = {"1.......a", ".........", "..c......", ".........", "......e..", ".........", ".........",
                       ".........", "........."}},
          false);
  ASSERT_TRUE(f.move({0, 0}, {2, 2}));
  EXPECT_EQ(f.engine.state(), LINES_STATE_MOVING);
  // Down column 0 (133 units: 0.08 s), then along row 2.
  EXPECT_EQ(f.ports.log.countPrefix("sprite1 moveTo"), 1);
  // Squares are 66.5 units apart, with column 0 at x -145 and row 0 at y -266. Two rows down is
  // therefore y -133, and two columns along is x -12.
  EXPECT_EQ(f.ports.log.last("sprite1 moveTo"), "sprite1 moveTo -145 -133 0.08");
  EngineFixture::stepFrames(4);
  EXPECT_EQ(f.ports.log.countPrefix("sprite1 moveTo"), 1);
  // 0.08 s is just under five frames, so the fifth ends the first run and starts the second in the
  // same step.
  EngineFixture::stepFrames(1);
  EXPECT_EQ(f.ports.log.countPrefix("sprite1 moveTo"), 2);
  EXPECT_EQ(f.ports.log.last("sprite1 moveTo"), "sprite1 moveTo -12 -133 0.08");
  // The board still has the piece on its starting square while the sprite travels. It changes only
  // when the last run is over.
  EXPECT_EQ(f.engine.board()[0][0].value, 1);
  EngineFixture::stepFrames(4);
  EXPECT_EQ(f.engine.state(), LINES_STATE_MOVING);
  EngineFixture::stepFrames(1);
  EXPECT_EQ(f.engine.state(), LINES_STATE_SPAWNING);
  EXPECT_EQ(f.engine.board()[0][0].value, 0);
  EXPECT_EQ(f.engine.board()[2][2].value, 1);
}

TEST(Timing, AStraightPathOfEightSquaresIsOneRun) {
  EngineFixture f;
  f.start({.picture = {"1........", "a........", "..c......", ".........", "......e..", ".........", ".........",
                       ".........", "........."}},
          false);
  ASSERT_TRUE(f.move({0, 0}, {0, 8}));
  ASSERT_GT(f.stepUntilReady(), 0);
  // 532 units at speed 0.25: 0.3325 s, shown as 0.33.
  EXPECT_EQ(f.ports.log.countPrefix("sprite1 moveTo"), 1);
  // Eight squares of 66.5 units take x from -145 to 387 in a single call; a call per square would
  // make the piece stop and start.
  EXPECT_EQ(f.ports.log.last("sprite1 moveTo"), "sprite1 moveTo 387 -266 0.33");
  EXPECT_EQ(f.engine.board()[0][8].value, 1);
}

TEST(Timing, ALineGoesPieceByPieceAndTheEngineIdlesAfterTheLast) {
  EngineFixture f;
  f.start({.picture = {"a........", ".........", ".........", ".........", "4444.....", "....4....", ".........",
                       ".........", "........."}},
          false);
  ASSERT_TRUE(f.move({5, 4}, {4, 4}));
  // One square: 66.5 units, 0.04 s, reached in the third frame.
  EXPECT_EQ(framesUntil([&] { return f.engine.state() != LINES_STATE_MOVING; }), 3);
  EXPECT_EQ(f.engine.state(), LINES_STATE_DESTROYING);
  const auto effects = [&] { return f.ports.log.countPrefix("particleHelper.createPieceDestroyEffect"); };
  // The removals come three frames apart, the first one three frames after the line is found.
  for (int removed = 1; removed <= 5; ++removed) {
    EXPECT_EQ(framesUntil([&] { return effects() == removed; }), 3) << removed;
  }
  EXPECT_EQ(f.engine.state(), LINES_STATE_DESTROYING);
  // The engine waits one more interval after the fifth removal, so a line of five keeps it busy
  // for 5 * 3 + 3 = 18 frames.
  EXPECT_EQ(framesUntil([&] { return f.engine.isStateReady(); }), 3);
  EXPECT_EQ(f.engine.score(), 10);
}

TEST(Timing, NextPiecesGrowForASecondAndLandTogether) {
  EngineFixture f;
  f.start({.picture = {"1.......a", ".........", "..c......", ".........", "......e..", ".........", ".........",
                       ".........", "........."}},
          false);
  ASSERT_TRUE(f.move({0, 0}, {0, 1}));
  ASSERT_EQ(framesUntil([&] { return f.engine.state() == LINES_STATE_SPAWNING; }), 3);
  EXPECT_EQ(f.ports.log.countPrefix("gameAudio.playSingleBlockDropSound"), 1);
  EXPECT_EQ(f.ports.log.countPrefix("createPiece"), 0);
  // One frame short of the full second nothing has landed, and the count is still the single moved
  // piece. The next frame lands the three together and announces three more.
  EngineFixture::stepFrames(59);
  EXPECT_EQ(f.engine.state(), LINES_STATE_SPAWNING);
  EXPECT_EQ(f.engine.piecesCount(), 1);
  EngineFixture::stepFrames(1);
  EXPECT_TRUE(f.engine.isStateReady());
  EXPECT_EQ(f.engine.piecesCount(), 4);
  EXPECT_EQ(f.engine.nextPiecesList().length(), 3);
  EXPECT_EQ(f.ports.log.countPrefix("createPiece"), 3);
}

TEST(Timing, ALandingThatClearsKeepsTheEngineBusyUntilTheLastRemoval) {
  EngineFixture f;
  f.start({.picture = {"1........", ".........", "2222b....", ".........", ".....e...", ".........", ".........",
                       ".........", "........."}},
          false);
  ASSERT_TRUE(f.move({0, 0}, {0, 1}));
  // Three frames of travel, then sixty of growth. The announced 2 lands at (2,4) and completes the
  // row of five.
  ASSERT_EQ(framesUntil([&] { return f.engine.state() == LINES_STATE_DESTROYING; }), 3 + 60);
  // The board is already cleared when the removals begin, so a reader of the board in this state
  // sees the result and not the pieces still being shown.
  EXPECT_EQ(f.engine.board()[2][4].value, 0);
  EXPECT_EQ(f.engine.board()[4][5].value, 5);
  EXPECT_EQ(f.engine.nextPiecesList().length(), 3);
  EXPECT_EQ(framesUntil([&] { return f.engine.isStateReady(); }), 18);
  EXPECT_EQ(f.ports.log.countPrefix("particleHelper.createPieceDestroyEffect"), 5);
}

TEST(Timing, CascadesAndMultiDestroyEndAtTheirOwnTimes) {
  struct Case {
    const char* name;
    test::Picture picture;
    PieceIndex tap;
    int idleFrame;
  };
  const Case cases[] = {
      {"bomb", {"a........", ".........", ".........", "...123...", "...4B....", "...567...", ".........", ".........",
                "........."}, {4, 4}, 9},
      {"cascade", {"a........", ".........", ".........", "...123...", "...4BB1..", "...567...", ".........",
                   ".........", "........."}, {4, 4}, 21},
      // (4,5) and (5,5) both go off from (4,4); (4,5) reaches (5,5) too, which goes off only once.
      {"branched cascade", {"a........", ".........", ".........", "...123...", "...4BB1..", "...56B...", ".........",
                            ".........", "........."}, {4, 4}, 21},
      {"multi-destroy", {"a........", ".........", "3........", ".........", "....D....", ".........", ".........",
                         ".........", "......3.."}, {4, 4}, 6},
  };
  // One bomb is done after 9 frames. A bomb it sets off starts at frame 12 and needs its own 9,
  // which gives 21. In the branched case two bombs start together at frame 12, so the end does not
  // move.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EngineFixture f;
    f.start({.gameMode = GAME_MODE_ARCADE, .picture = c.picture, .colours = {{{4, 4}, 3}}}, false);
    ASSERT_TRUE(f.engine.processDoubleTap(c.tap));
    EXPECT_EQ(f.engine.state(), LINES_STATE_DESTROYING);
    EXPECT_EQ(framesUntil([&] { return f.engine.isStateReady(); }), c.idleFrame);
    EXPECT_EQ(f.engine.histories().length(), 1);
  }
}

TEST(Timing, ASecondBombGoesOffAfterAFifthOfASecond) {
  EngineFixture f;
  f.start({.gameMode = GAME_MODE_ARCADE,
           .picture = {"a........", ".........", ".........", ".........", "...BB....", ".........", ".........",
                       ".........", "........."}},
          false);
  ASSERT_TRUE(f.engine.processDoubleTap({4, 3}));
  EXPECT_EQ(f.ports.log.count("gameAudio.playSpiecalPieceExplosion"), 1);
  // The undo step is stored only when the last bomb of the chain goes off, so the history stays
  // empty for the 12 frames between the two explosions.
  EXPECT_EQ(f.engine.histories().length(), 0);
  EXPECT_EQ(framesUntil([&] { return f.ports.log.count("gameAudio.playSpiecalPieceExplosion") == 2; }), 12);
  EXPECT_EQ(f.engine.histories().length(), 1);
  EXPECT_EQ(f.engine.moves(), 1);
}

TEST(Timing, APausedMoveResumesWhereItStopped) {
  EngineFixture f;
  f.start({.picture = {"a........", ".........", ".........", ".........", "4444.....", "....4....", ".........",
                       ".........", "........."}},
          false);
  ASSERT_TRUE(f.move({5, 4}, {4, 4}));
  // The move needs three frames. Two are used before the action tree is set aside, the hundred
  // that follow do not count, and one frame after the restore finishes it.
  EngineFixture::stepFrames(2);
  engine::actionTree().setAside();
  EngineFixture::stepFrames(100);
  EXPECT_EQ(f.engine.state(), LINES_STATE_MOVING);
  engine::actionTree().restore();
  EngineFixture::stepFrames(1);
  EXPECT_EQ(f.engine.state(), LINES_STATE_DESTROYING);
}

TEST(Timing, LeavingTheGameCancelsItsTimers) {
  EngineFixture f;
  f.start({.picture = {"1.......a", ".........", "..c......", ".........", "......e..", ".........", ".........",
                       ".........", "........."}},
          false);
  ASSERT_TRUE(f.move({0, 0}, {0, 1}));
  // The move takes 3 of these frames, so the game is left while the next pieces are still growing.
  EngineFixture::stepFrames(10);
  f.engine.endGame();
  EXPECT_EQ(f.engine.state(), LINES_STATE_INIT);
  // Two seconds outlast the growth that was cut off. A timer left running would land pieces or
  // change the state in this time.
  EngineFixture::stepFrames(120);
  EXPECT_EQ(f.engine.state(), LINES_STATE_INIT);
  EXPECT_EQ(f.engine.piecesCount(), 0);
  EXPECT_EQ(f.engine.pendingWork(), 0);
  // The growing pieces went with the one on the board.
  int destroyed = 0;
  // Sprites that were still growing are not counted as pieces, so a zero piece count alone would
  // not show that they are gone. Comparing destroy calls with sprites made does.
  for (const std::string& call : f.ports.log.calls()) destroyed += call.ends_with(" destroy") ? 1 : 0;
  EXPECT_EQ(destroyed, f.ports.spritesMade);
  EXPECT_EQ(f.engine.spawningPiecesList().length(), 0);
  EXPECT_EQ(f.ports.log.count("musicManager.stop"), 1);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

TEST(IdleAnimation, PlaysOnNormalPiecesWithItsOwnRandomNumbers) {
  const test::Picture picture = {"1234567..", "1234567..", "1234567..", "1234567..", "1234567..",
                                 "1234567..", "1234567..", "1234567.a", "1234567.."};
  std::string nextAfterIdle, nextWithoutIdle;
  // Both runs make the same move, one of them after ten seconds of idling. If the animation took
  // numbers from the game's source, the draws after the move would shift and the two dumps would
  // differ.
  for (bool idle : {true, false}) {
    test::EngineFixture f;
    f.start({.picture = picture}, false);
    f.engine.startLoop();
    if (idle) test::EngineFixture::stepFrames(600);
    if (idle) {
      int frames = 0;
      for (const std::string& call : f.ports.log.calls()) frames += call.find("setFrame") != std::string::npos ? 1 : 0;
      // Without this check the comparison could pass simply because no animation had played.
      EXPECT_GT(frames, 10);
      for (const std::string& call : f.ports.log.calls()) {
        if (call.find("setFrame") == std::string::npos) continue;
        EXPECT_TRUE(call.find("monster-white-4") == std::string::npos) << call;
      }
    }
    // The move forms no line, so next pieces land and new ones are drawn, which is where a shifted
    // random source would show.
    ASSERT_TRUE(f.move({0, 6}, {0, 7}));
    ASSERT_GT(f.stepUntilReady(), 0);
    (idle ? nextAfterIdle : nextWithoutIdle) = f.engine.dumpState();
  }
  EXPECT_EQ(nextAfterIdle, nextWithoutIdle);
}

}  // namespace
}  // namespace game
