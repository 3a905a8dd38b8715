/*
 * Drives the engine through new games, saves, continued games and refused input, then compares its
 * state with exact values. The fixture pairs the engine with recording ports: sounds, analytics
 * and score submissions are read back from f.ports.log, and the latest save from
 * f.ports.savedGame, which is also what continueGame loads. With true as the second argument of
 * init an action finishes inside the call; with false it advances only as the test steps frames,
 * 60 to the second.
 */
#include <gtest/gtest.h>

#include "LinesEngineFixture.h"

namespace game {
namespace {

using test::EngineFixture;
using test::GameSetup;

// A digit is a piece on the board, a dot a free square and a lowercase letter a piece announced
// for that square: 'a', 'c' and 'e' stand on the board as -1, -3 and -5.
const test::Picture kFewPieces = {"1.......a", ".........", "..c......", ".........", "......e..",
                                  ".........", ".........", ".........", "........."};

TEST(NewGame, OpensWithThreePiecesGrowingInAndThreeAnnounced) {
  EngineFixture f;
  f.init(GAME_MODE_CLASSIC, false);
  f.engine.newGame();
  EXPECT_EQ(f.engine.state(), LINES_STATE_SPAWNING);
  EXPECT_EQ(f.engine.spawningPiecesList().length(), 3);
  EXPECT_EQ(f.engine.requiredScores(), 300);
  // Growing in takes exactly 60 frames, and by then the next three pieces are announced as well.
  ASSERT_EQ(f.stepUntilReady(), 60);
  EXPECT_EQ(f.engine.piecesCount(), 3);
  EXPECT_EQ(f.engine.nextPiecesList().length(), 3);
  EXPECT_EQ(f.ports.log.count("analytics.logEvent NEW_GAME 0"), 1);
  EXPECT_EQ(f.ports.log.count("gameAudio.playLevelStartSound"), 1);
  EXPECT_EQ(f.ports.log.count("musicManager.playTracks"), 1);
}

TEST(NewGame, TheFirstGameOfAModeOpensTheHelpAfterASecond) {
  struct Case {
    int gameMode;
    const char* flag;
  };
  for (const Case& c : {Case{GAME_MODE_CLASSIC, "showedFirstHelp"}, Case{GAME_MODE_ARCADE, "showedMatch4Help"}}) {
    SCOPED_TRACE(c.flag);
    EngineFixture f;
    f.init(c.gameMode, false);
    f.engine.newGame();
    // The flag is set inside newGame, a second before the help appears, so another newGame finds
    // it set even if the help has not been shown yet.
    EXPECT_TRUE(f.ports.flags[c.flag]);
    EXPECT_EQ(f.ports.log.count("GameData.saveState"), 1);
    EngineFixture::stepFrames(59);
    EXPECT_EQ(f.ports.log.count("GameHandler.showHelp"), 0);
    EngineFixture::stepFrames(1);
    EXPECT_EQ(f.ports.log.count("GameHandler.showHelp"), 1);
    f.engine.newGame();
    f.engine.retry();
    // Twice the delay is enough to show that neither newGame nor retry scheduled the help a second
    // time.
    EngineFixture::stepFrames(120);
    EXPECT_EQ(f.ports.log.count("GameHandler.showHelp"), 1);
    EXPECT_EQ(f.ports.log.count("analytics.logEvent RETRY 0"), 1);
  }
}

TEST(SaveGame, RightAfterTheFirstPiecesLanded) {
  EngineFixture f;
  f.init(GAME_MODE_CLASSIC, true);
  f.ports.flags["showedFirstHelp"] = true;
  f.engine.newGame();
  f.engine.save();
  ASSERT_TRUE(f.ports.savedGame.has_value());
  const GameSaveData& data = *f.ports.savedGame;
  int pieces = 0, announced = 0;
  for (const auto& row : data.gridData)
    for (const GameSaveSquare& square : row) {
      // The sign tells the saved squares apart: above zero is a landed piece, below zero an
      // announced one, 0 a free square. A timedValue of -1 means the piece has no countdown.
      if (square.value > 0) {
        ++pieces;
        EXPECT_EQ(square.timedValue, -1);
      }
      announced += square.value < 0 ? 1 : 0;
      EXPECT_EQ(square.colorValue, 0);
    }
  EXPECT_EQ(pieces, 3);
  EXPECT_EQ(announced, 3);
  EXPECT_FALSE(data.gameOver);
  EXPECT_EQ(data.score, 0);
  EXPECT_EQ(f.ports.log.countPrefix("sgs.submitScore"), 0);
}

TEST(SaveGame, AStoneBelowZeroIsSavedAtZeroAndContinuesAsAStone) {
  EngineFixture f;
  f.start({.gameMode = GAME_MODE_ARCADE,
           .picture = {"1.......2", ".........", "..c......", ".........", "......e..", ".........", ".........",
                       ".........", "a........"},
           .score = 25,
           .timed = {{{0, 0}, 0}}});
  // Three moves without a line: the piece at (0,8) steps to a free neighbour each time.
  PieceIndex at{0, 8};
  // Each move lowers the countdown by one, so three moves take the stone from 0 to -3. A neighbour
  // with a value of 0 or less is empty or merely announced and can be stepped on. isOnBoard has to
  // come before the lookup, because row -1 or row 9 has no cell.
  for (int i = 0; i < 3; ++i) {
    std::optional<PieceIndex> to;
    for (PieceIndex n : {PieceIndex{at.row + 1, at.col}, PieceIndex{at.row, at.col - 1}, PieceIndex{at.row - 1, at.col}})
      if (!to && isOnBoard(n.row, n.col) && f.engine.board()[n.row][n.col].value <= 0) to = n;
    ASSERT_TRUE(to.has_value());
    ASSERT_TRUE(f.move(at, *to)) << f.engine.dumpState();
    at = *to;
  }
  ASSERT_EQ(f.engine.timedPiecesList().objectAtIndex(1)->timedValue, -3);
  f.engine.save();
  // In a save -1 stands for no countdown, so the stone's -3 is written as 0 to keep it a stone.
  EXPECT_EQ(f.ports.savedGame->gridData[0][0].timedValue, 0);
  EXPECT_EQ(f.ports.log.count("sgs.submitScore LEADERBOARD_ID_ARCADE 25"), 1);
  f.ports.log.clear();
  f.engine.continueGame();
  const Cell& stone = f.engine.board()[0][0];
  ASSERT_TRUE(stone.piece);
  EXPECT_TRUE(stone.piece->isTimedPiece);
  EXPECT_FALSE(stone.piece->movable);
  // Undo history is not carried over: a continued game starts with nothing to undo.
  EXPECT_EQ(f.engine.histories().length(), 0);
  EXPECT_EQ(f.ports.log.count("analytics.logEvent CONTINUE_GAME 1 level=1"), 1);
}

TEST(SaveGame, AnAnnouncedMultiDestroyPieceKeepsItsColour) {
  EngineFixture f;
  GameSaveData data = test::saveDataFrom({.gameMode = GAME_MODE_ARCADE, .picture = kFewPieces});
  // The numbers are value, colour and countdown. The negated value makes the piece an announced
  // one.
  data.gridData[6][6] = {-SPECIAL_PIECE_MULTI_DESTROY, 5, -1};
  f.init(GAME_MODE_ARCADE, true);
  f.ports.savedGame = data;
  f.engine.continueGame();
  f.engine.save();
  EXPECT_EQ(f.ports.savedGame->gridData[6][6].value, -SPECIAL_PIECE_MULTI_DESTROY);
  EXPECT_EQ(f.ports.savedGame->gridData[6][6].colorValue, 5);
  // A move that makes no line lets the announced pieces land, which turns the value at (6,6)
  // positive.
  ASSERT_TRUE(f.move({0, 0}, {0, 1}));
  EXPECT_EQ(f.engine.board()[6][6].value, SPECIAL_PIECE_MULTI_DESTROY);
  EXPECT_EQ(f.engine.board()[6][6].piece->colorValue, 5);
}

TEST(SaveGame, DuringAMoveOrASpawnTheSquaresAreSavedAsTheyStand) {
  EngineFixture f;
  f.start({.picture = kFewPieces}, false);
  ASSERT_TRUE(f.move({0, 0}, {0, 3}));
  EngineFixture::stepFrames(1);
  // One frame into the move the board is still unchanged, so the save has the 1 on its old square
  // and nothing on the target.
  f.engine.save();
  EXPECT_EQ(f.ports.savedGame->gridData[0][0].value, 1);
  EXPECT_EQ(f.ports.savedGame->gridData[0][3].value, 0);
  EngineFixture::stepFrames(20);
  ASSERT_EQ(f.engine.state(), LINES_STATE_SPAWNING);
  // Pieces still growing in are saved as announced. Continuing therefore leaves one piece on the
  // board, the moved 1, and three to come.
  f.engine.save();
  EXPECT_EQ(f.ports.savedGame->gridData[0][8].value, -1);
  EXPECT_EQ(f.ports.savedGame->gridData[2][2].value, -3);
  f.engine.continueGame();
  EXPECT_TRUE(f.engine.isStateReady());
  EXPECT_EQ(f.engine.nextPiecesList().length(), 3);
  EXPECT_EQ(f.engine.piecesCount(), 1);
}

TEST(SaveGame, AFullBoardEndsAtOnceOnContinue) {
  std::array<std::string, BOARD_ROWS> rows;
  test::Picture picture{};
  for (int r = 0; r < BOARD_ROWS; ++r) {
    // Neighbours never match: modulo 7 the value changes by 1 along a row, by 3 down a column and
    // by 4 or 2 along the diagonals. Row 0 starts 1 2 3 and row 1 starts 4 5 6, so the board is
    // full without any line.
    for (int c = 0; c < BOARD_COLS; ++c) rows[r] += static_cast<char>('1' + (r * 3 + c) % 7);
    // The picture keeps a pointer into the string, so it is taken once the row is complete, as
    // appending may move the characters.
    picture[r] = rows[r].c_str();
  }
  EngineFixture f;
  f.init(GAME_MODE_CLASSIC, true);
  f.ports.savedGame = test::saveDataFrom({.picture = picture, .level = 3, .score = 70});
  f.engine.continueGame();
  // No move is needed: continueGame itself finds the board full, ends the game, saves it as over
  // and submits the score.
  EXPECT_EQ(f.engine.state(), LINES_STATE_GAME_OVER);
  EXPECT_EQ(f.ports.log.count("gameBoard.gameOver"), 1);
  EXPECT_TRUE(f.ports.savedGame->gameOver);
  EXPECT_EQ(f.ports.log.count("analytics.logEvent GAME_OVER 1 level=3"), 1);
  EXPECT_EQ(f.ports.log.count("sgs.submitScore LEADERBOARD_ID_CLASSIC 70"), 1);
}

TEST(Input, WhatCanBeSelectedAndMoved) {
  EngineFixture f;
  f.start({.gameMode = GAME_MODE_ARCADE,
           .picture = {"12......a", "2........", ".........", ".........", "...B.....", ".........", ".........",
                       ".........", "........."},
           .timed = {{{0, 1}, 0}}});
  // (0,1) is a stone because its countdown is 0, (4,3) is a bomb, (0,8) is only announced, (5,5)
  // is empty and the last two lie off the board.
  const std::pair<PieceIndex, bool> selectable[] = {
      {{0, 0}, true}, {{0, 1}, false}, {{4, 3}, true}, {{0, 8}, false}, {{5, 5}, false}, {{9, 0}, false}, {{-1, 2}, false}};
  for (auto [index, expected] : selectable) EXPECT_EQ(f.engine.canSelectPiece(index), expected) << index.row << "," << index.col;

  f.engine.setTouchIndex({0, 0});
  ASSERT_NE(f.engine.selectPiece(), nullptr);
  EXPECT_TRUE(f.engine.isSelecting());
  EXPECT_EQ(f.ports.log.count("gameBoard.showSelectPiece -145 -266"), 1);
  // Walled in by the stone and the piece below it.
  EXPECT_FALSE(f.move({0, 0}, {3, 3}));
  // The free square (1,1) touches (0,0) only at a corner and is no way out, since paths run along
  // rows and columns. A missing path is refused as well.
  EXPECT_FALSE(f.engine.movePieceWithPath(f.engine.cellAt(0, 0), std::nullopt));
  EXPECT_TRUE(f.engine.isStateReady());
  // An occupied square is no target, while an announced one such as (0,8) counts as free.
  EXPECT_FALSE(f.engine.canMovePiece(f.engine.cellAt(4, 3), {0, 1}).has_value());
  EXPECT_TRUE(f.engine.canMovePiece(f.engine.cellAt(4, 3), {0, 8}).has_value());
  f.engine.deselectPiece();
  EXPECT_FALSE(f.engine.isSelecting());
  EXPECT_EQ(f.engine.touchIndex(), (PieceIndex{-1, -1}));
  EXPECT_EQ(f.ports.log.count("gameBoard.hideSelectPiece"), 1);
}

TEST(Input, NothingIsAcceptedWhileTheEngineIsBusy) {
  EngineFixture f;
  f.start({.picture = kFewPieces}, false);
  ASSERT_TRUE(f.move({0, 0}, {0, 3}));
  EXPECT_FALSE(f.engine.isStateReady());
  // (0,0) still holds its piece during the move, so it is the busy state that refuses the
  // selection.
  EXPECT_FALSE(f.engine.canSelectPiece({0, 0}));
  EXPECT_FALSE(f.move({2, 2}, {3, 3}));
  EXPECT_FALSE(f.engine.processDoubleTap({0, 0}));
}

TEST(DumpState, ShowsTheBoardTheNextPiecesAndTheCounters) {
  EngineFixture f;
  f.start({.gameMode = GAME_MODE_ARCADE,
           .picture = {"1.......a", ".........", "..c......", ".........", "......e..", ".........", ".........",
                       ".........", "D........"},
           .level = 2,
           .levelScore = 40,
           .score = 90,
           .moves = 12,
           .timed = {{{0, 0}, 4}},
           .colours = {{{8, 0}, 6}}});
  // The next and timed lists read as value@row,column. The multi-destroy piece shows as 20 without
  // its colour 6, so two dumps can match although such colours differ.
  EXPECT_EQ(f.engine.dumpState(),
            "state NORMAL\n"
            "   1   0   0   0   0   0   0   0  -1\n"
            "   0   0   0   0   0   0   0   0   0\n"
            "   0   0  -3   0   0   0   0   0   0\n"
            "   0   0   0   0   0   0   0   0   0\n"
            "   0   0   0   0   0   0  -5   0   0\n"
            "   0   0   0   0   0   0   0   0   0\n"
            "   0   0   0   0   0   0   0   0   0\n"
            "   0   0   0   0   0   0   0   0   0\n"
            "  20   0   0   0   0   0   0   0   0\n"
            "next 1@0,8 3@2,2 5@4,6\n"
            "timed 4@0,0\n"
            "score 90 level 2 levelScore 40 moves 12 combo 0\n");
}

}  // namespace
}  // namespace game
