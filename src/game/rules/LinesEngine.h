#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/rules/GameSaveData.h"
#include "game/rules/LinesCell.h"
#include "game/rules/LinesConstants.h"
#include "game/rules/LinesEngineHelper.h"
#include "game/rules/LinesEnginePorts.h"
#include "game/rules/LinesHistory.h"
#include "game/rules/LinesTimers.h"
#include "game/rules/LinesUtils.h"
#include "game/rules/RulesRandom.h"
#include "kit/KVNList.h"

namespace game {

// A touch as the game scene hands it over: finger, screen position, taps in a row.
struct TouchEvent {
  int idx = 1;
  double x = 0;
  double y = 0;
  int tapCount = 1;
};

struct LinesEngineOptions {
  // Instant: every timed step runs at once, each public action returning with the
  // engine idle (or the game over). On the clock, steps advance with the frames.
  bool instant = false;
  // A game screen gives boardGeometryForProfile(), boardTouchConversion(its board layer) and,
  // as the ports' pieceSprites, a BoardPieceSpriteFactory on that layer.
  BoardGeometry geometry = defaultBoardGeometry();
  std::shared_ptr<RulesRandom> rulesRandom;         // the rules' draws; seeded 1 when absent
  std::shared_ptr<RulesRandom> presentationRandom;  // idle animation; seeded 2 when absent
  // Screen pixels to touch units with the board layer (`convertTouchPosX`, `convertTouchPosY`);
  // unchanged when absent.
  std::function<PiecePos(double x, double y)> convertTouchPos;
};

LinesEngineOptions defaultLinesEngineOptions();

// The rules engine (`LE`): the board, the next pieces, the state machine, score, combo
// and levels, the arcade special and countdown pieces, and the undo history.
class LE {
 public:
  LE();
  ~LE();
  LE(const LE&) = delete;
  LE& operator=(const LE&) = delete;

  void init(int gameMode, LinesEnginePorts ports = {}, LinesEngineOptions options = defaultLinesEngineOptions());
  // The engine outlives every game screen. Called when the screen goes: cancels every timer and
  // the idle loop, ends any drag, destroys every piece sprite (while the ports still live) and
  // forgets the ports, so nothing calls into the screen's HUD, sprites or effects afterwards.
  // The rules' state stays as it is, to be saved; the next `init` starts afresh.
  void detach();

  // A game.
  void resetBoard(bool create);
  void newGame();
  void retry();
  void endGame();
  void gameOver();
  void save();
  void submitScore();
  void continueGame();

  void setState(int state);
  int state() const { return state_; }
  bool isStateReady() const { return state_ == LINES_STATE_NORMAL; }

  // Lines and score.
  void calcMinPiecesToClear();
  bool isClear5();
  std::optional<LineRecord> canClearLine(int row, int col);
  void pieceMoved(int r1, int c1, int r2, int c2);
  void clearLine(const LineRecord& line);
  static int getRequiredScoresForLevel(int level);
  void updateScoreProgress(int points, bool checkLevelUp);
  void newLevel();
  void levelUp();

  // Next pieces, spawning, countdowns.
  PieceIndex getRandomPieceIndexSlot();
  PieceRef nextPiece(int row, int col, int value, int colorValue);
  void nextPieces();
  void nextSpecialPiece(int row, int col, int value, int destroyedValue);
  void checkNextPieceOverlapped(int row, int col);
  void spawnPieces();
  void pieceDidSpawn(const PieceRef& piece);
  void createTimedBadgeForPiece(const PieceRef& piece, int count, bool animated);
  void updateTimedBadge(Piece& piece, int count, bool animated);
  void removeTimedBadgeForPiece(const PieceRef& piece);

  // Special pieces.
  bool processDoubleTap(PieceIndex index);
  bool multiDestroy(int row, int col);
  bool explodeBomb(int row, int col, bool cascade);

  // Undo.
  void initHistoryManager();
  void resetHistory();
  void newHistoryMove();
  void logHistoryEvent(const MovedEvent& event);
  void logHistoryEvent(const RemovedPiecesEvent& event);
  void logHistoryEvent(const SpawnedPiecesEvent& event);
  void logHistoryEvent(const TimedPiecesEvent& event);
  void saveHistory();
  void undo();

  // Board input.
  void processTouchesDown(const TouchEvent& event);
  void processTouchesMove(const TouchEvent& event);
  void processTouchesUp(const TouchEvent& event);
  void drawShortestPath();
  void clearShortestPath();
  void removeDraggingPiece();
  // Forgets the tracked finger and ends any drag (ghost, arrows, path) but keeps the selection,
  // as if the finger had been lifted off the board where nothing happens. The game scene calls
  // it when another scene covers it (its onPause), since the touch-up of a finger held while a
  // dialog or the help screen opens never reaches the game scene, and a finger still tracked
  // would make the board ignore every later touch.
  void releaseTouch();

  // What board input calls.
  bool canSelectPiece(PieceIndex index) const;
  Cell* selectCell(PieceIndex index);
  Cell* selectPiece();
  void deselectPiece();
  std::optional<PathRecord> canMovePiece(const Cell& cell, PieceIndex index) const;
  bool movePiece(Cell& cell, PieceIndex index);
  bool movePieceWithPath(Cell& cell, const std::optional<PathRecord>& path);
  void startLoop();
  void stopLoop();
  void loop();

  // State, read by the screens, the saver and the tests.
  const Board& board() const { return board_; }
  Cell& cellAt(int row, int col) { return board_[row][col]; }
  const kit::KVNList<PieceRef>& nextPiecesList() const { return nextPiecesList_; }
  const kit::KVNList<PieceRef>& spawningPiecesList() const { return spawningPiecesList_; }
  const kit::KVNList<PieceRef>& timedPiecesList() const { return timedPiecesList_; }
  const kit::KVNList<HistoryMoveRef>& histories() const { return histories_; }
  int gameMode() const { return gameMode_; }
  int piecesCount() const { return piecesCount_; }
  int moves() const { return moves_; }
  int combo() const { return combo_; }
  int score() const { return score_; }
  int level() const { return level_; }
  int levelScore() const { return levelScore_; }
  int requiredScores() const { return requiredScores_; }
  int minPiecesToClear() const { return minPiecesToClear_; }
  Cell* selectedCell() const { return selectedCell_; }
  bool isSelecting() const { return isSelecting_; }
  PieceIndex touchIndex() const { return touchIndex_; }
  int touchFingerId() const { return touchFingerId_; }
  bool isDragging() const { return isDragging_; }
  const PieceRef& draggingPiece() const { return draggingPiece_; }
  int returningGhosts() const { return static_cast<int>(returningGhosts_.size()); }
  const std::optional<PathRecord>& shortestPath() const { return shortestPath_; }
  PieceIndex draggedIndex() const { return draggedIndex_; }
  void setTouchIndex(PieceIndex index) { touchIndex_ = index; }
  const BoardPosition& boardPosition() const { return boardPosition_; }
  // Timed steps still to come (travel, growth, removals, cascades).
  int pendingWork() const { return pendingWork_; }

  // The state as text, one item a line:
  //   state NORMAL
  //   nine rows of nine square values, each right-aligned in four columns
  //   next 4@2,3 20:6@5,1     (piece value[:colour]@row,col in announcing order)
  //   timed 9@0,0 -2@8,4      (count@row,col of every countdown piece, stones included)
  //   score 10 level 1 levelScore 10 moves 3 combo 1
  std::string dumpState() const;

 private:
  GameBoardPort& gameBoard() const;
  GameAudioPort& gameAudio() const;
  PieceSprite& spriteOf(const Piece& piece) const;

  void startWork(double seconds, std::function<void()> step);
  void workEnded();
  void settle();
  void dropWork();
  void startGame(bool isNew);
  std::string firstGameFlag() const;
  void moveRun(Cell& cell);
  void finishSpawn();
  void tickTimedPieces();
  void scheduleClearPiece(double seconds, int row, int col, int value);
  void clearPiece(int row, int col, int value, const PieceRef& piece);
  void finishExplosions();
  void scoreSpecialPieces(RemovedPiecesEvent& event, int points);
  void placeBoardPiece(int row, int col, int value, int colorValue, bool isTimedPiece, int timedValue);
  void makeNextPiece(Piece& piece, int row, int col, int value, int colorValue);
  void takePieceOff(Cell& cell);
  void doIdleAnim(Cell& cell);
  HistoryPieceNode recordSquare(const Cell& cell) const;
  PieceRef newPiece(int value, int colorValue);
  void logAnalytics(const std::string& name, int count, const std::map<std::string, std::string>& attributes);

  LinesEnginePorts ports_;
  LinesEngineOptions options_;
  LEHelper engineHelper_;
  LinesTimers timers_;
  LinesTimers idleTimers_;
  BoardPosition boardPosition_{};

  Board board_{};
  kit::KVNList<PieceRef> nextPiecesList_;
  kit::KVNList<PieceRef> spawningPiecesList_;
  kit::KVNList<PieceRef> timedPiecesList_;
  kit::KVNList<HistoryMoveRef> histories_;
  HistoryMoveRef currentHistoryMove_;

  int state_ = LINES_STATE_INIT;
  int gameMode_ = GAME_MODE_CLASSIC;
  int piecesCount_ = 0;
  int moves_ = 0;
  int combo_ = 0;
  int score_ = 0;
  int level_ = 1;
  int levelScore_ = 0;
  int requiredScores_ = 300;
  int minPiecesToClear_ = 5;

  int pendingWork_ = 0;
  int workGeneration_ = 0;
  int pendingCascades_ = 0;
  std::optional<LinesTimers::Id> loopTimer_;

  PiecePos convertTouch(const TouchEvent& event) const;

  int touchFingerId_ = -1;
  bool isDragging_ = false;
  PieceRef draggingPiece_;
  PiecePos draggingPos_{};
  struct ReturningGhost {
    PieceRef piece;
    LinesTimers::Id timer = 0;
  };
  void sendGhostHome();
  void removeReturningGhosts();
  // Ghosts of failed drags still sliding back to their pieces.
  std::vector<ReturningGhost> returningGhosts_;
  std::optional<PathRecord> shortestPath_;
  std::vector<std::unique_ptr<PieceSprite>> pathDots_;
  Cell* selectedCell_ = nullptr;
  bool isSelecting_ = false;
  PieceIndex touchIndex_{-1, -1};
  PieceIndex draggedIndex_{-1, -1};
};

// The one engine of the game screen (`linesEngine`).
LE& linesEngine();

}  // namespace game
