// Saving a game of the rules engine and continuing it.
#include "game/rules/LinesEngine.h"

#include <algorithm>
#include <cstdlib>

namespace game {

// Landed pieces and announced next pieces share one grid, told apart by the sign of the value, in
// the form continueGame() reads back. Each save also submits the score, not only one made at game
// over.
void LE::save() {
  GameSaveData data;
  data.gameOver = state_ == LINES_STATE_GAME_OVER;
  for (int r = 0; r < BOARD_ROWS; ++r)
    for (int c = 0; c < BOARD_COLS; ++c) {
      const Cell& cell = board_[r][c];
      GameSaveSquare& square = data.gridData[r][c];
      square.value = cell.value;
      if (std::abs(cell.value) == SPECIAL_PIECE_MULTI_DESTROY) {
        if (cell.value > 0 && cell.piece) square.colorValue = cell.piece->colorValue;
        // A landed multi-destroy piece gives its colour through cell.piece; for an announced one
        // it is looked up by square in both lists.
        for (auto* list : {&nextPiecesList_, &spawningPiecesList_})
          for (const PieceRef& next : *list)
            if (cell.value < 0 && next->row == r && next->col == c) square.colorValue = next->colorValue;
      }
      // Clamped to 0 because continueGame() takes a timedValue of 0 or more as the mark of a timed
      // piece, so a negative countdown would lose that mark.
      if (cell.value > 0 && cell.piece && cell.piece->isTimedPiece) square.timedValue = std::max(cell.piece->timedValue, 0);
    }
  data.gameMode = gameMode_;
  data.score = score_;
  data.moves = moves_;
  data.level = level_;
  data.levelScore = levelScore_;
  portOr(ports_.gameData).saveGame(gameMode_, data);
  submitScore();
}

void LE::submitScore() {
  if (score_ <= 0) return;
  SocialGamingPort& sgs = portOr(ports_.sgs);
  sgs.submitScore(sgs.leaderboardId(gameMode_), score_);
}

void LE::continueGame() {
  resetBoard(false);
  resetHistory();
  combo_ = 0;
  const std::optional<GameSaveData> data = portOr(ports_.gameData).loadGame(gameMode_);
  // With nothing saved, the method ends after the resets, before any state is set or music
  // started.
  if (!data) return;
  moves_ = std::max(data->moves, 0);
  score_ = data->score;
  level_ = std::max(data->level, 1);
  levelScore_ = std::max(data->levelScore, 0);
  // Derived from the level, so it follows the restored level_ and comes before the progress
  // update.
  requiredScores_ = getRequiredScoresForLevel(level_);
  gameBoard().updateScore(score_);
  gameBoard().updateLevel(level_);
  updateScoreProgress(0, false);
  for (int r = 0; r < BOARD_ROWS; ++r)
    for (int c = 0; c < BOARD_COLS; ++c) {
      Cell& cell = board_[r][c];
      cell.reset();
      const GameSaveSquare& square = data->gridData[r][c];
      // A saved -3 is an announced piece of value 3: newPiece() gets 3, makeNextPiece() the -3.
      if (square.value < 0) {
        PieceRef piece = newPiece(-square.value, square.colorValue);
        makeNextPiece(*piece, r, c, square.value, square.colorValue);
        nextPiecesList_.add(piece);
      } else if (square.value > 0) {
        placeBoardPiece(r, c, square.value, square.colorValue, square.timedValue >= 0, square.timedValue);
      }
    }
  if (nextPiecesList_.length() == 0) nextPieces();
  setState(LINES_STATE_NORMAL);
  draggedIndex_ = {-1, -1};
  // The refilled board decides whether the game is over; the saved gameOver flag is not read.
  if (piecesCount_ >= BOARD_SQUARES) {
    gameOver();
  } else {
    gameAudio().playLevelStartSound();
    startLoop();
  }
  logAnalytics("CONTINUE_GAME", 1, {{"level", std::to_string(level_)}});
  portOr(ports_.musicManager).playTracks();
  GameDataPort& gameData = portOr(ports_.gameData);
  const std::string flag = firstGameFlag();
  if (!gameData.stateFlag(flag)) {
    gameData.setStateFlag(flag, true);
    gameData.saveState();
  }
}

}  // namespace game
