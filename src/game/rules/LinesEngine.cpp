/*
 * Runs the lines game on a 9 by 9 board: moves, line clears, announced and landing pieces,
 * countdowns, bombs, score and levels. A square's value is positive for a landed piece, negative
 * where a next piece is announced and 0 when free. When pieces are removed, values change at once
 * and sprites follow through startWork(), whose pending count decides when the state falls back to
 * NORMAL. A move runs from movePiece() through moveRun() to pieceMoved(), which clears a line or
 * spawns the announced pieces. init() supplies the ports, and newGame() or retry() then starts
 * play.
 */
#include "game/rules/LinesEngine.h"

#include <cstdlib>
#include <iomanip>
#include <sstream>

namespace game {
namespace {

constexpr double kRemovalStep = 0.05;
constexpr double kGrowthTime = 1.0;
constexpr double kMoveSpeed = 0.25;
constexpr double kMultiDestroyRemoval = 0.05;
constexpr double kMultiDestroyEnd = 0.1;
constexpr double kExplosionRemoval = 0.1;
constexpr double kCascadeDelay = 0.2;
constexpr double kExplosionEnd = 0.15;
constexpr double kHelpDelay = 1.0;
constexpr double kLoopInterval = 1.0;
constexpr double kIdleFrameTime = 0.05;
constexpr int kCountdownChanceBelow = 10;
constexpr int kCountdownFromMove = 10;

struct Offset {
  int row;
  int col;
};
constexpr Offset kBombNeighbourhood[] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}};
// Together with the eight neighbours these twelve squares make a 5 by 5 block without its corners.
constexpr Offset kMegaBombRing[] = {{-2, -1}, {-2, 0}, {-2, 1}, {-1, -2}, {0, -2}, {1, -2},
                                    {-1, 2},  {0, 2},  {1, 2},  {2, -1},  {2, 0},  {2, 1}};

// Stands in for a missing sprite, so the rules can run without a display and need no null check at
// each sprite call.
class NullPieceSprite final : public PieceSprite {
 public:
  void setLocation(double, double) override {}
  void setScale(double, double) override {}
  void setPriority(int) override {}
  void moveTo(double, double, double) override {}
  void growTo(double, double, double) override {}
  void setVisibleFollowedParticle(bool) override {}
  void removeFollowedParticle() override {}
  void showBadge(int) override {}
  void removeBadge() override {}
  void setStoned(bool) override {}
  void setFrame(const std::string&) override {}
};

int awardFor(int longest) {
  switch (longest) {
    case 5: return SPECIAL_PIECE_MULTI_COLOR;
    case 6: return SPECIAL_PIECE_BOMB;
    case 7: return SPECIAL_PIECE_MULTI_DESTROY;
    case 8: return SPECIAL_PIECE_MEGA_BOMB;
    default: return 0;
  }
}

}  // namespace

LinesEngineOptions defaultLinesEngineOptions() { return LinesEngineOptions{}; }

LE::LE() {
  options_.rulesRandom = std::make_shared<RulesRandom>(1u);
  options_.presentationRandom = std::make_shared<RulesRandom>(2u);
  engineHelper_.init(board_);
  for (int r = 0; r < BOARD_ROWS; ++r)
    for (int c = 0; c < BOARD_COLS; ++c) {
      board_[r][c].row = r;
      board_[r][c].col = c;
    }
}

LE::~LE() {
  timers_.cancelAll();
  idleTimers_.cancelAll();
}

// Timers are cancelled first, so no step fires while the sprites go. Square values and the lists
// keep their contents, and the pieces in them fall back to the null sprite.
void LE::detach() {
  idleTimers_.cancelAll();
  loopTimer_.reset();
  dropWork();
  // The sprites hold the screen's layer and call the effects; they go while the ports still live.
  for (auto& row : board_)
    for (Cell& cell : row) {
      cell.idleAnimTimer = 0;
      cell.cascadePending = false;
      cell.nodes.clear();
      if (cell.piece) destroyPieceSprite(*cell.piece);
    }
  for (auto* list : {&nextPiecesList_, &spawningPiecesList_, &timedPiecesList_})
    for (const PieceRef& piece : *list) destroyPieceSprite(*piece);
  ports_ = {};
}

LE& linesEngine() {
  static LE engine;
  return engine;
}

GameBoardPort& LE::gameBoard() const { return portOr(ports_.gameBoard); }
GameAudioPort& LE::gameAudio() const { return portOr(ports_.gameAudio); }

PieceSprite& LE::spriteOf(const Piece& piece) const {
  static NullPieceSprite none;
  return piece.sprite ? *piece.sprite : none;
}

void LE::logAnalytics(const std::string& name, int count, const std::map<std::string, std::string>& attributes) {
  portOr(ports_.analytics).logEvent(name, count, attributes);
}

void LE::init(int gameMode, LinesEnginePorts ports, LinesEngineOptions options) {
  detach();
  ports_ = ports;
  options_ = std::move(options);
  if (!options_.rulesRandom) options_.rulesRandom = std::make_shared<RulesRandom>(1u);
  if (!options_.presentationRandom) options_.presentationRandom = std::make_shared<RulesRandom>(2u);
  timers_.setInstant(options_.instant);
  engineHelper_.init(board_);
  initHistoryManager();
  boardPosition_ = setupBoardPosition(options_.geometry);
  resetBoard(true);
  portOr(ports_.musicManager).init();
  gameMode_ = gameMode;
}

// ---- timed work -------------------------------------------------------------------

void LE::startWork(double seconds, std::function<void()> step) {
  // Counted before the timer starts, so work begun inside another step overlaps it and the count
  // cannot touch 0 in between.
  ++pendingWork_;
  timers_.start(seconds, [this, generation = workGeneration_, step = std::move(step)] {
    step();
    // A reset inside the step has dropped the work of the game it belonged to.
    if (generation == workGeneration_) workEnded();
  });
}

// The engine is idle only once nothing is travelling, growing, waiting to be removed or
// waiting to go off; whichever piece of work ends last makes it so.
void LE::workEnded() {
  --pendingWork_;
  // Pieces still growing hold the engine busy. GAME_OVER and INIT are left alone below, so a late
  // ending cannot reopen a finished game.
  if (pendingWork_ > 0 || spawningPiecesList_.length() > 0) return;
  if (state_ == LINES_STATE_MOVING || state_ == LINES_STATE_DESTROYING || state_ == LINES_STATE_SPAWNING)
    setState(LINES_STATE_NORMAL);
}

void LE::settle() { timers_.runInstant(); }

// Forgets every timed step of the game, and any drag with its ghosts.
void LE::dropWork() {
  timers_.cancelAll();
  ++workGeneration_;
  pendingWork_ = 0;
  pendingCascades_ = 0;
  releaseTouch();
  removeReturningGhosts();
}

// ---- a game -----------------------------------------------------------------------

void LE::setState(int state) { state_ = state; }

// Clears the square values, pieces and lists, but not score, level or history, which startGame()
// sees to afterwards. With `create` each cell is rebuilt whole, which also wipes its path and idle
// fields.
void LE::resetBoard(bool create) {
  setState(LINES_STATE_INIT);
  dropWork();
  touchIndex_ = {-1, -1};
  selectedCell_ = nullptr;
  isSelecting_ = false;
  for (auto& row : board_)
    for (Cell& cell : row) {
      cell.reset();
      if (create) cell = Cell{};
    }
  for (int r = 0; r < BOARD_ROWS; ++r)
    for (int c = 0; c < BOARD_COLS; ++c) {
      board_[r][c].row = r;
      board_[r][c].col = c;
    }
  for (auto* list : {&nextPiecesList_, &spawningPiecesList_, &timedPiecesList_}) {
    // Spawning and announced pieces stand in no cell, so their sprites are reached only through
    // these lists. A timed piece may be in a cell too; its sprite is then already gone and the
    // call does nothing.
    for (const PieceRef& piece : *list) destroyPieceSprite(*piece);
    list->clear();
  }
  piecesCount_ = 0;
}

// A retry keeps the level reached but loses the score and the progress within the level. The first
// three pieces are announced and spawned at once, and the next three are announced when the last
// of them lands.
void LE::startGame(bool isNew) {
  resetBoard(false);
  resetHistory();
  logAnalytics(isNew ? "NEW_GAME" : "RETRY", 0, {});
  moves_ = 0;
  combo_ = 0;
  score_ = 0;
  if (isNew) level_ = 1;
  gameBoard().updateScore(score_);
  newLevel();
  nextPieces();
  spawnPieces();
  gameAudio().playLevelStartSound();
  startLoop();
  draggedIndex_ = {-1, -1};
  portOr(ports_.musicManager).playTracks();
}

void LE::newGame() {
  startGame(true);
  GameDataPort& gameData = portOr(ports_.gameData);
  const std::string flag = firstGameFlag();
  if (!gameData.stateFlag(flag)) {
    // Started outside startWork(), so the waiting help does not keep the engine busy; dropWork()
    // still cancels it if the game ends first.
    timers_.start(kHelpDelay, [this] { portOr(ports_.gameHandler).showHelp(); });
    gameData.setStateFlag(flag, true);
    gameData.saveState();
  }
  settle();
}

std::string LE::firstGameFlag() const {
  return gameMode_ == GAME_MODE_ARCADE ? "showedMatch4Help" : "showedFirstHelp";
}

void LE::retry() {
  startGame(false);
  settle();
}

void LE::endGame() {
  resetBoard(false);
  portOr(ports_.musicManager).stop();
}

void LE::gameOver() {
  setState(LINES_STATE_GAME_OVER);
  stopLoop();
  save();
  resetHistory();
  logAnalytics("GAME_OVER", 1, {{"level", std::to_string(level_)}});
  gameBoard().gameOver();
}

// ---- lines and score --------------------------------------------------------------

void LE::calcMinPiecesToClear() {
  minPiecesToClear_ = game::minPiecesToClear(gameMode_, level_);
}

bool LE::isClear5() {
  calcMinPiecesToClear();
  return minPiecesToClear_ == 5;
}

std::optional<LineRecord> LE::canClearLine(int row, int col) {
  calcMinPiecesToClear();
  return engineHelper_.canClearLine(row, col, minPiecesToClear_);
}

PieceRef LE::newPiece(int value, int colorValue) {
  auto piece = std::make_shared<Piece>();
  if (ports_.pieceSprites) piece->sprite = ports_.pieceSprites->createPiece(value, colorValue);
  if (value == SPECIAL_PIECE_MULTI_DESTROY) piece->colorValue = colorValue;
  return piece;
}

// Runs on arrival: until now the piece counted on its start square. The target may carry a
// negative value reserved for a next piece, which this overwrites, so both branches below have to
// deal with that next piece.
void LE::pieceMoved(int r1, int c1, int r2, int c2) {
  Cell& from = board_[r1][c1];
  Cell& to = board_[r2][c2];
  const int movedValue = from.value;
  if (from.piece) {
    from.piece->row = r2;
    from.piece->col = c2;
  }
  to.piece = std::move(from.piece);
  to.value = movedValue;
  from.value = 0;
  from.piece.reset();

  newHistoryMove();
  logHistoryEvent(MovedEvent{r1, c1, r2, c2});

  std::optional<LineRecord> line;
  if (movedValue != SPECIAL_PIECE_BOMB) line = canClearLine(r2, c2);
  if (line) {
    clearLine(*line);
    // clearLine() has zeroed the square, so a next piece announced there takes its reservation
    // back; without it the square would read as free and could be drawn twice.
    for (const PieceRef& next : nextPiecesList_)
      if (next->row == r2 && next->col == c2) to.value = next->value;
  } else {
    gameAudio().playSingleBlockDropSound();
    // The moved piece stays, so a next piece under it is sent to another free square before
    // spawnPieces() lands them.
    checkNextPieceOverlapped(r2, c2);
    combo_ = 0;
    gameBoard().hideComboEffect();
    // Only a move without a line costs countdowns a turn. Ticking before the spawn keeps a
    // countdown born on this move at its full 9.
    tickTimedPieces();
    logHistoryEvent(TimedPiecesEvent{});
    spawnPieces();
  }
  ++moves_;
  saveHistory();
}

HistoryPieceNode LE::recordSquare(const Cell& cell) const {
  HistoryPieceNode node{cell.row, cell.col, cell.value, false, 0, 0};
  if (cell.piece) {
    node.isTimedPiece = cell.piece->isTimedPiece;
    node.timedValue = cell.piece->isTimedPiece ? cell.piece->timedValue : 0;
    if (cell.value == SPECIAL_PIECE_MULTI_DESTROY) node.colorValue = cell.piece->colorValue;
  }
  return node;
}

// Keeps the piece itself, not only its square, because by the time the step runs another piece may
// stand there.
void LE::scheduleClearPiece(double seconds, int row, int col, int value) {
  PieceRef piece = board_[row][col].piece;
  startWork(seconds, [this, row, col, value, piece] { clearPiece(row, col, value, piece); });
}

void LE::clearPiece(int row, int col, int value, const PieceRef& piece) {
  const PiecePos& pos = boardPosition_[row][col];
  portOr(ports_.particleHelper).createPieceDestroyEffect(pos.x, pos.y, value);
  Cell& cell = board_[row][col];
  if (!piece) return;
  if (piece->isTimedPiece) removeTimedBadgeForPiece(piece);
  destroyPieceSprite(*piece);
  if (cell.piece == piece) cell.piece.reset();
}

void LE::clearLine(const LineRecord& line) {
  setState(LINES_STATE_DESTROYING);
  RemovedPiecesEvent event{HISTORY_EVENT_TYPE_CLEAR_PIECES, {}, 0};
  int destroyedValue = 0;
  const int count = line.nodes.length();
  for (int i = 1; i <= count; ++i) {
    const PieceIndex node = *line.nodes.objectAtIndex(i);
    Cell& cell = board_[node.row][node.col];
    event.nodes.push_back(recordSquare(cell));
    // Takes the first value that is not multi-colour: squares 30, 30, 4 give 4. A line of nothing
    // but 30 leaves 30, which nextSpecialPiece() handles.
    if (destroyedValue == 0 || destroyedValue == SPECIAL_PIECE_MULTI_COLOR) destroyedValue = cell.value;
    scheduleClearPiece(i * kRemovalStep, node.row, node.col, cell.value);
    // The value is zeroed at once, so a square listed a second time would not be counted off
    // again.
    if (cell.value > 0) --piecesCount_;
    cell.value = 0;
  }

  int points = 0;
  int longest = 0;
  for (int k : line.rowNodes) {
    // With a minimum of 5, an entry k = 6 scores 10 + (6 - 4) * 5 = 20. The entries add up, while
    // the longest one alone picks the award.
    points += 10 + (k - (minPiecesToClear_ - 1)) * 5;
    longest = std::max(longest, k);
  }
  const PieceIndex origin = *line.nodes.objectAtIndex(1);
  if (gameMode_ == GAME_MODE_ARCADE) {
    const int special = awardFor(longest);
    if (special != 0) nextSpecialPiece(origin.row, origin.col, special, destroyedValue);
  }
  ++combo_;
  // The combo is raised before it multiplies, so a first line counts once and a second in a row
  // twice: 20 points become 40.
  points *= combo_;
  score_ += points;
  updateScoreProgress(points, true);
  gameAudio().playEffectSound();
  if (combo_ > 1) {
    const PiecePos& pos = boardPosition_[origin.row][origin.col];
    gameBoard().createComboEffect(combo_, pos.x, pos.y);
  }
  gameBoard().updateScore(score_);
  event.score = points;
  logHistoryEvent(event);
  // Empty work that outlasts the removals: five pieces go from 0.05 to 0.25 seconds, and this one
  // holds DESTROYING until 0.30.
  startWork((count + 1) * kRemovalStep, [] {});
}

// Integer division lifts the need in steps of five levels: 300 through level 5, 350 for 6 to 9,
// 400 for 10 to 14.
int LE::getRequiredScoresForLevel(int level) { return level <= 5 ? 300 : 300 + (level / 5) * 50; }

// newLevel() calls back with `checkLevelUp` false, so a level-up cannot trigger another; surplus
// points are dropped when it zeroes the level score.
void LE::updateScoreProgress(int points, bool checkLevelUp) {
  levelScore_ += points;
  gameBoard().updateScoreProgress(levelScore_, requiredScores_);
  if (checkLevelUp && levelScore_ >= requiredScores_) levelUp();
}

void LE::newLevel() {
  levelScore_ = 0;
  requiredScores_ = getRequiredScoresForLevel(level_);
  gameBoard().updateLevel(level_);
  updateScoreProgress(0, false);
}

void LE::levelUp() {
  gameAudio().playLevelUpSound();
  gameBoard().levelUp();
  ++level_;
  newLevel();
  if (gameMode_ == GAME_MODE_ARCADE && level_ == REQUIRE_5_PIECES_LEVEL) gameBoard().showMatch5Dialog();
}

// ---- next pieces, spawning, countdowns ---------------------------------------------

PieceIndex LE::getRandomPieceIndexSlot() {
  // The free squares from the bottom right; drawing among them is the same as drawing
  // squares until a free one turns up, and ends even when reservations fill the rest.
  std::array<PieceIndex, BOARD_SQUARES> free{};
  int freeCount = 0;
  for (int r = BOARD_ROWS - 1; r >= 0; --r)
    for (int c = BOARD_COLS - 1; c >= 0; --c)
      if (board_[r][c].value == 0) free[freeCount++] = {r, c};
  // Row 9 lies off the board and tells the callers that no square is free.
  if (freeCount == 0) return {BOARD_ROWS, BOARD_COLS};
  // At 61 or more pieces with at most three free squares the first one is taken without a draw,
  // which leaves the random sequence unmoved.
  if (piecesCount_ >= CROWDED_BOARD_PIECES && freeCount <= NEXT_PIECES) return free[0];
  return free[options_.rulesRandom->uniformInt(0, freeCount - 1)];
}

PieceRef LE::nextPiece(int row, int col, int value, int colorValue) {
  PieceRef piece = newPiece(value, colorValue);
  makeNextPiece(*piece, row, col, -value, colorValue);
  return piece;
}

void LE::makeNextPiece(Piece& piece, int row, int col, int value, int colorValue) {
  PieceSprite& sprite = spriteOf(piece);
  const PiecePos& pos = boardPosition_[row][col];
  sprite.setLocation(pos.x, pos.y);
  sprite.setScale(NEXT_PIECE_SCALE_X, NEXT_PIECE_SCALE_Y);
  sprite.setPriority(NEXT_PIECE_PRIOIRITY);
  sprite.setVisibleFollowedParticle(false);
  piece.row = row;
  piece.col = col;
  piece.value = value;
  piece.movable = false;
  piece.colorValue = std::abs(value) == SPECIAL_PIECE_MULTI_DESTROY ? colorValue : 0;
  // The negative value marks the square as reserved: a path may still cross it, but no other next
  // piece is put there.
  board_[row][col].value = value;
}

// A full board ends the announcement early, so fewer than three pieces may be waiting.
void LE::nextPieces() {
  for (int i = 0; i < NEXT_PIECES; ++i) {
    const PieceIndex slot = getRandomPieceIndexSlot();
    if (slot.row == BOARD_ROWS) return;
    const int value = options_.rulesRandom->uniformInt(1, MAX_PIECE_TYPES);
    nextPiecesList_.add(nextPiece(slot.row, slot.col, value, 0));
  }
}

void LE::nextSpecialPiece(int row, int col, int value, int destroyedValue) {
  gameAudio().playSpecialPieceAppearSound();
  int colorValue = destroyedValue;
  // A line of multi-colour pieces alone has no colour to give.
  if (value == SPECIAL_PIECE_MULTI_DESTROY && !isNormalPieceValue(colorValue))
    colorValue = options_.rulesRandom->uniformInt(1, MAX_PIECE_TYPES);
  PieceRef piece = nextPiece(row, col, value, colorValue);
  // The new piece joins the list only after this check, or it would be moved off its own square.
  // Its reservation is already on the board, so a displaced piece cannot draw this square.
  checkNextPieceOverlapped(row, col);
  nextPiecesList_.add(piece);
}

// Sends a next piece at that square elsewhere; without a free square it stays. The old square is
// not cleared, since the caller has already written its own value there. Every next piece is
// recorded, with equal old and new squares when it did not move.
void LE::checkNextPieceOverlapped(int row, int col) {
  SpawnedPiecesEvent event;
  for (const PieceRef& nextRef : nextPiecesList_) {
    Piece& next = *nextRef;
    HistoryNextNode node{next.row, next.col, next.row, next.col, next.value, next.colorValue};
    if (next.row == row && next.col == col) {
      const PieceIndex slot = getRandomPieceIndexSlot();
      if (slot.row != BOARD_ROWS) {
        next.row = slot.row;
        next.col = slot.col;
        const PiecePos& pos = boardPosition_[slot.row][slot.col];
        spriteOf(next).setLocation(pos.x, pos.y);
        board_[slot.row][slot.col].value = next.value;
        node.newRow = slot.row;
        node.newCol = slot.col;
      }
    }
    event.nextNodesList.push_back(node);
  }
  logHistoryEvent(event);
}

// Sets the announced pieces growing. Their squares keep the negative value for that second, and
// only pieceDidSpawn() turns them into landed pieces.
void LE::spawnPieces() {
  bool taken = false;
  while (nextPiecesList_.length() > 0) {
    PieceRef piece = nextPiecesList_.pop();
    spriteOf(*piece).setPriority(PIECE_PRIORITY);
    spawningPiecesList_.add(piece);
    spriteOf(*piece).growTo(PIECE_SCALE_X, PIECE_SCALE_Y, kGrowthTime);
    startWork(kGrowthTime, [this, piece] {
      pieceDidSpawn(piece);
      spriteOf(*piece).setVisibleFollowedParticle(true);
    });
    taken = true;
  }
  if (taken) {
    setState(LINES_STATE_SPAWNING);
  } else {
    // A move without a line and nothing announced: end it as a last landing would.
    finishSpawn();
  }
}

// Pieces land one by one, so a line completed by the first is cleared before the next one is
// tested. The value turns positive here, and the piece is counted.
void LE::pieceDidSpawn(const PieceRef& piece) {
  const int value = std::abs(piece->value);
  piece->value = value;
  piece->movable = true;
  Cell& cell = board_[piece->row][piece->col];
  cell.piece = piece;
  cell.value = value;
  ++piecesCount_;
  spawningPiecesList_.remove(piece);

  if (std::optional<LineRecord> line = canClearLine(piece->row, piece->col)) {
    clearLine(*line);
  } else if (gameMode_ == GAME_MODE_ARCADE && isNormalPieceValue(value)) {
    // Drawn for each normal piece that lands without a line in arcade mode, before the other
    // conditions, so the number of draws does not depend on them.
    const int chance = options_.rulesRandom->uniformInt(1, 100);
    if (chance < kCountdownChanceBelow && moves_ > kCountdownFromMove) {
      // One countdown at a time through 499 moves, two from 500, three from 1000.
      const int limit = moves_ <= 100 ? 1 : 1 + moves_ / 500;
      if (timedPiecesList_.length() < limit) createTimedBadgeForPiece(piece, COUNTDOWN_START, false);
    }
  }
  // Comes after the line check, so pieces a line removed no longer count when finishSpawn() tests
  // for a full board.
  if (spawningPiecesList_.length() == 0) finishSpawn();
}

void LE::finishSpawn() {
  if (piecesCount_ >= BOARD_SQUARES) {
    gameOver();
    return;
  }
  nextPieces();
}

void LE::createTimedBadgeForPiece(const PieceRef& piece, int count, bool animated) {
  piece->isTimedPiece = true;
  piece->timedValue = count;
  piece->hasBadge = true;
  updateTimedBadge(*piece, count, animated);
  // A piece put back with its count run out is fixed in place at once, as tickTimedPieces() would
  // have left it.
  if (count <= 0) {
    piece->movable = false;
    spriteOf(*piece).setStoned(true);
  }
  // List positions start at 1, so 0 means the piece is not listed yet.
  if (timedPiecesList_.indexOf(piece) == 0) timedPiecesList_.add(piece);
}

void LE::updateTimedBadge(Piece& piece, int count, bool /*animated*/) { spriteOf(piece).showBadge(count); }

void LE::removeTimedBadgeForPiece(const PieceRef& piece) {
  timedPiecesList_.remove(piece);
  if (piece->hasBadge) spriteOf(*piece).removeBadge();
  piece->hasBadge = false;
}

// From 9, the ninth move without a line brings the count to 0 and fixes the piece. It stays listed
// and keeps counting below 0, but the badge is not drawn below 0.
void LE::tickTimedPieces() {
  for (const PieceRef& timed : timedPiecesList_) {
    Piece& piece = *timed;
    --piece.timedValue;
    if (piece.timedValue <= 0) {
      piece.movable = false;
      spriteOf(piece).setStoned(true);
    }
    if (piece.timedValue >= 0) updateTimedBadge(piece, piece.timedValue, true);
  }
}

// ---- special pieces ---------------------------------------------------------------

bool LE::processDoubleTap(PieceIndex index) {
  if (state_ != LINES_STATE_NORMAL || !isOnBoard(index.row, index.col)) return false;
  const Cell& cell = board_[index.row][index.col];
  bool wentOff = false;
  if (cell.isBomb()) {
    // Counted before the action, since its history may be saved before the call returns.
    ++moves_;
    wentOff = explodeBomb(index.row, index.col, false);
  } else if (cell.isMultiDestroy()) {
    ++moves_;
    wentOff = multiDestroy(index.row, index.col);
  }
  settle();
  return wentOff;
}

bool LE::multiDestroy(int row, int col) {
  Cell& cell = board_[row][col];
  if (!cell.isMultiDestroy()) return false;
  setState(LINES_STATE_DESTROYING);
  gameAudio().playSpiecalPieceScore();
  // Without a piece the colour is 0, which matches no normal value, so only the special itself
  // goes.
  const int color = cell.piece ? cell.piece->colorValue : 0;

  newHistoryMove();
  RemovedPiecesEvent event{HISTORY_EVENT_TYPE_DESTROY_PIECES, {}, 0};
  event.nodes.push_back({row, col, SPECIAL_PIECE_MULTI_DESTROY, false, 0, color});
  PieceRef self = cell.piece;
  cell.value = 0;
  --piecesCount_;
  clearPiece(row, col, SPECIAL_PIECE_MULTI_DESTROY, self);

  int points = 10;
  for (int r = BOARD_ROWS - 1; r >= 0; --r)
    for (int c = BOARD_COLS - 1; c >= 0; --c) {
      Cell& target = board_[r][c];
      if (!isNormalPieceValue(target.value) || target.value != color) continue;
      HistoryPieceNode node = recordSquare(target);
      node.colorValue = 0;
      event.nodes.push_back(node);
      scheduleClearPiece(kMultiDestroyRemoval, r, c, target.value);
      target.value = 0;
      --piecesCount_;
      points += 5;
    }
  scoreSpecialPieces(event, points);
  saveHistory();
  startWork(kMultiDestroyEnd, [] {});
  return true;
}

bool LE::explodeBomb(int row, int col, bool cascade) {
  Cell& cell = board_[row][col];
  if (!cell.isBomb()) return false;
  setState(LINES_STATE_DESTROYING);
  gameAudio().playSpiecalPieceExplosion();
  // A cascade belongs to the move that set it off, so it opens no history move of its own;
  // finishExplosions() saves once, after the last blast.
  if (!cascade) newHistoryMove();

  const int bombValue = cell.value;
  RemovedPiecesEvent event{HISTORY_EVENT_TYPE_EXPLODE_PIECES, {}, 0};
  event.nodes.push_back({row, col, bombValue, false, 0, 0});
  int points = 10;
  PieceRef bomb = cell.piece;
  cell.value = 0;
  --piecesCount_;
  clearPiece(row, col, bombValue, bomb);

  auto hit = [&](Offset offset) {
    const int r = row + offset.row;
    const int c = col + offset.col;
    // Free and reserved squares are passed over, so announced pieces survive a blast.
    if (!isOnBoard(r, c) || board_[r][c].value <= 0) return;
    Cell& target = board_[r][c];
    if (target.isBomb()) {
      // A bomb that two exploding neighbours reach goes off once: a second timer would find
      // its square empty and end the action late.
      if (target.cascadePending) return;
      target.cascadePending = true;
      ++pendingCascades_;
      startWork(kCascadeDelay, [this, r, c] {
        // Lowered before the bomb goes off, so explodeBomb() sees only the others still waiting
        // and the last one closes the action. If the bomb has gone meanwhile, the close falls to
        // this step.
        --pendingCascades_;
        board_[r][c].cascadePending = false;
        if (!explodeBomb(r, c, true) && pendingCascades_ == 0) finishExplosions();
      });
      return;
    }
    event.nodes.push_back(recordSquare(target));
    scheduleClearPiece(kExplosionRemoval, r, c, target.value);
    target.value = 0;
    --piecesCount_;
    points += 5;
  };
  for (Offset offset : kBombNeighbourhood) hit(offset);
  if (bombValue == SPECIAL_PIECE_MEGA_BOMB)
    for (Offset offset : kMegaBombRing) hit(offset);

  // A blast over eight plain pieces makes 10 + 8 * 5 = 50. A bomb it reaches adds nothing here and
  // scores with its own blast.
  scoreSpecialPieces(event, points);
  if (pendingCascades_ == 0) finishExplosions();
  return true;
}

// Specials score without the combo factor, and end the combo.
void LE::scoreSpecialPieces(RemovedPiecesEvent& event, int points) {
  combo_ = 0;
  gameBoard().hideComboEffect();
  score_ += points;
  updateScoreProgress(points, true);
  gameAudio().playEffectSound();
  gameBoard().updateScore(score_);
  event.score = points;
  logHistoryEvent(event);
}

// The last explosion of an action.
void LE::finishExplosions() {
  saveHistory();
  startWork(kExplosionEnd, [] {});
}

// ---- pieces put back on the board -----------------------------------------------

void LE::placeBoardPiece(int row, int col, int value, int colorValue, bool isTimedPiece, int timedValue) {
  PieceRef piece = newPiece(value, colorValue);
  PieceSprite& sprite = spriteOf(*piece);
  const PiecePos& pos = boardPosition_[row][col];
  sprite.setLocation(pos.x, pos.y);
  sprite.setScale(PIECE_SCALE_X, PIECE_SCALE_Y);
  sprite.setPriority(PIECE_PRIORITY);
  sprite.setVisibleFollowedParticle(true);
  piece->row = row;
  piece->col = col;
  piece->value = value;
  // Set before the badge, because a count of 0 or less turns it off again.
  piece->movable = true;
  if (isTimedPiece) createTimedBadgeForPiece(piece, timedValue, false);
  Cell& cell = board_[row][col];
  // A landed piece being replaced was counted already; a free or reserved square adds one.
  if (cell.value <= 0) ++piecesCount_;
  cell.piece = piece;
  cell.value = value;
}

// Takes a landed piece off its square, with its countdown, badge and effect.
void LE::takePieceOff(Cell& cell) {
  if (cell.piece) {
    if (cell.piece->isTimedPiece) removeTimedBadgeForPiece(cell.piece);
    destroyPieceSprite(*cell.piece);
    cell.piece.reset();
  }
  if (cell.value > 0) --piecesCount_;
  cell.value = 0;
}

// ---- what board input calls -------------------------------------------------------

bool LE::canSelectPiece(PieceIndex index) const {
  if (state_ != LINES_STATE_NORMAL || !isOnBoard(index.row, index.col)) return false;
  const Cell& cell = board_[index.row][index.col];
  // A piece whose countdown ran out is not movable, so it can be cleared but not picked up.
  return cell.value > 0 && cell.piece && cell.piece->movable;
}

Cell* LE::selectCell(PieceIndex index) {
  if (!canSelectPiece(index)) return nullptr;
  Cell& cell = board_[index.row][index.col];
  const PiecePos& pos = boardPosition_[index.row][index.col];
  gameBoard().showSelectPiece(pos.x, pos.y);
  return &cell;
}

Cell* LE::selectPiece() {
  selectedCell_ = selectCell(touchIndex_);
  isSelecting_ = selectedCell_ != nullptr;
  return selectedCell_;
}

void LE::deselectPiece() {
  selectedCell_ = nullptr;
  isSelecting_ = false;
  releaseTouch();
  touchIndex_ = {-1, -1};
  gameBoard().hideSelectPiece();
}

std::optional<PathRecord> LE::canMovePiece(const Cell& cell, PieceIndex index) const {
  if (state_ != LINES_STATE_NORMAL || !isOnBoard(index.row, index.col)) return std::nullopt;
  // Squares reserved for next pieces are negative and stay valid targets; pieceMoved() then sorts
  // out the overlap.
  if (!cell.piece || !cell.piece->movable || board_[index.row][index.col].value > 0) return std::nullopt;
  return engineHelper_.findShortestPath(cell.row, cell.col, index.row, index.col);
}

bool LE::movePiece(Cell& cell, PieceIndex index) {
  if (state_ != LINES_STATE_NORMAL) return false;
  return movePieceWithPath(cell, canMovePiece(cell, index));
}

bool LE::movePieceWithPath(Cell& cell, const std::optional<PathRecord>& path) {
  if (!path) return false;
  setState(LINES_STATE_MOVING);
  gameBoard().hideSelectPiece();
  // Copied into the cell, because the runs take nodes off it as the piece travels. The list must
  // not be empty, as moveRun() takes one without asking.
  cell.nodes = path->nodes;
  cell.moveRow = cell.row;
  cell.moveCol = cell.col;
  moveRun(cell);
  settle();
  return true;
}

// One straight run of the path, then the next, then the arrival.
void LE::moveRun(Cell& cell) {
  // Nodes come off the end, so the list runs from the target back to the first step. From (0,0)
  // through (0,1), (0,2), (1,2) the first run ends at (0,2), the second at (1,2).
  PieceIndex end = *cell.nodes.pop();
  const bool horizontal = end.row == cell.moveRow;
  while (cell.nodes.length() > 0) {
    const PieceIndex next = *cell.nodes.getLast();
    if (horizontal ? next.row != end.row : next.col != end.col) break;
    end = *cell.nodes.pop();
  }
  const PiecePos& from = boardPosition_[cell.moveRow][cell.moveCol];
  const PiecePos& to = boardPosition_[end.row][end.col];
  const double seconds = moveDuration(options_.geometry, from, to, kMoveSpeed);
  if (cell.piece) spriteOf(*cell.piece).moveTo(to.x, to.y, seconds);
  // The cell is held by reference, which works because the board is a member array and dropWork()
  // cancels this step on a reset.
  startWork(seconds, [this, &cell, end] {
    if (cell.nodes.length() == 0) {
      pieceMoved(cell.row, cell.col, end.row, end.col);
    } else {
      cell.moveRow = end.row;
      cell.moveCol = end.col;
      moveRun(cell);
    }
  });
}

void LE::startLoop() {
  if (timers_.isInstant()) return;
  loop();
}

void LE::stopLoop() {
  if (loopTimer_) idleTimers_.cancel(*loopTimer_);
  loopTimer_.reset();
}

void LE::loop() {
  stopLoop();
  // Idle draws come from the presentation generator, so they do not use up draws of the rules.
  RulesRandom& random = *options_.presentationRandom;
  const int row = random.uniformInt(0, BOARD_ROWS - 1);
  const int col = random.uniformInt(0, BOARD_COLS - 1);
  Cell& cell = board_[row][col];
  if (isNormalPieceValue(cell.value)) {
    idleTimers_.cancel(cell.idleAnimTimer);
    cell.idleAnimFrame = 1;
    doIdleAnim(cell);
  }
  loopTimer_ = idleTimers_.start(kLoopInterval, [this] { loop(); });
}

void LE::doIdleAnim(Cell& cell) {
  // The piece may have moved or been cleared between frames, which ends the animation here.
  if (!isNormalPieceValue(cell.value) || !cell.piece) return;
  const int lastFrame = cell.value == 1 ? 3 : 4;
  if (cell.idleAnimFrame > lastFrame) return;
  spriteOf(*cell.piece).setFrame(std::string(getNormalPieceGfxName(cell.value)) + "-" + std::to_string(cell.idleAnimFrame) + ".png");
  ++cell.idleAnimFrame;
  cell.idleAnimTimer = idleTimers_.start(kIdleFrameTime, [this, &cell] { doIdleAnim(cell); });
}

// ---- the state as text ------------------------------------------------------------

std::string LE::dumpState() const {
  std::ostringstream out;
  out << "state " << linesStateName(state_) << "\n";
  for (const auto& row : board_) {
    for (const Cell& cell : row) out << std::setw(4) << cell.value;
    out << "\n";
  }
  out << "next";
  for (const PieceRef& next : nextPiecesList_) {
    // Printed as positive, though the grid above shows the same square negative: a -20 of colour 3
    // at row 4, column 5 reads 20:3@4,5.
    out << " " << -next->value;
    if (next->colorValue != 0) out << ":" << next->colorValue;
    out << "@" << next->row << "," << next->col;
  }
  out << "\ntimed";
  for (const PieceRef& piece : timedPiecesList_) out << " " << piece->timedValue << "@" << piece->row << "," << piece->col;
  out << "\nscore " << score_ << " level " << level_ << " levelScore " << levelScore_ << " moves " << moves_
      << " combo " << combo_ << "\n";
  return out.str();
}

const char* linesStateName(int state) {
  switch (state) {
    case LINES_STATE_INIT: return "INIT";
    case LINES_STATE_NORMAL: return "NORMAL";
    case LINES_STATE_MOVING: return "MOVING";
    case LINES_STATE_DESTROYING: return "DESTROYING";
    case LINES_STATE_SPAWNING: return "SPAWNING";
    case LINES_STATE_GAME_OVER: return "GAME_OVER";
    case LINES_STATE_UNDOING: return "UNDOING";
    default: return "UNKNOWN";
  }
}

}  // namespace game
