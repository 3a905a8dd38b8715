/*
 * Runs the real LE without a screen. RecordingPorts plays every port and writes the engine's calls
 * as text lines into one CallLog, to which the sprites it makes write too, so a test can check
 * what was called and in which order. EngineFixture turns a drawn GameSetup into save data, lets
 * the engine continue from it and clears the log, leaving only what the test itself causes. Timed
 * actions advance when a test steps engine::actionTree(), which all fixtures share and which is
 * therefore cleared before and after each one.
 */
#pragma once

#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "BoardPicture.h"
#include "engine/core/ActionTree.h"
#include "game/rules/LinesEngine.h"

namespace game::test {

// Everything the engine tells the presentation, one line a call.
class CallLog {
 public:
  void add(std::string call) { calls_.push_back(std::move(call)); }
  const std::vector<std::string>& calls() const { return calls_; }
  void clear() { calls_.clear(); }
  // Matches whole lines, arguments included: "gameBoard.updateScore 5" does not count a call with
  // 10.
  int count(const std::string& call) const {
    return static_cast<int>(std::count(calls_.begin(), calls_.end(), call));
  }
  // Matches the start of a line, whatever follows. End the prefix with a space to pick out one
  // sprite, since "sprite1" also matches the lines of sprite10.
  int countPrefix(const std::string& prefix) const {
    return static_cast<int>(std::count_if(calls_.begin(), calls_.end(),
                                          [&](const std::string& c) { return c.rfind(prefix, 0) == 0; }));
  }
  // Searches from the newest line back and gives an empty string when no line starts with the
  // prefix.
  std::string last(const std::string& prefix) const {
    for (auto it = calls_.rbegin(); it != calls_.rend(); ++it)
      if (it->rfind(prefix, 0) == 0) return *it;
    return {};
  }

 private:
  std::vector<std::string> calls_;
};

// Joins the parts with single spaces: "sprite1", "setPriority" and 3 give "sprite1 setPriority 3".
// Flags come out as 1 or 0, and doubles in the stream's default six significant digits, so
// expected lines have to be written that way.
template <typename... Parts>
std::string line(const Parts&... parts) {
  std::ostringstream out;
  ((out << parts << ' '), ...);
  std::string text = out.str();
  // Drops the space after the last part. This needs at least one part, since pop_back() on an
  // empty string is undefined.
  text.pop_back();
  return text;
}

// Logs every call and keeps the look that the calls leave.
class FakeSprite final : public PieceSprite {
 public:
  // The position is the last one given to setLocation(). A moveTo() is only logged, so during and
  // after a slide these still hold the earlier place.
  double x = 0, y = 0, scale = 1;
  int priority = 0;
  bool particleVisible = true;
  bool particleRemoved = false;
  int badge = -1;  // the count shown, -1 without a badge
  bool stoned = false;

  FakeSprite(CallLog& log, int id) : log_(log), name_("sprite" + std::to_string(id)) {}
  // Destruction is logged as well, which lets a test see when the engine has let go of a sprite.
  ~FakeSprite() override { log_.add(line(name_, "destroy")); }
  void setLocation(double px, double py) override {
    x = px;
    y = py;
    log_.add(line(name_, "setLocation", px, py));
  }
  // Keeps the horizontal scale only; the vertical one can be read from the log.
  void setScale(double sx, double sy) override {
    scale = sx;
    log_.add(line(name_, "setScale", sx, sy));
  }
  void setPriority(int p) override {
    priority = p;
    log_.add(line(name_, "setPriority", p));
  }
  void moveTo(double px, double py, double seconds) override { log_.add(line(name_, "moveTo", px, py, seconds)); }
  // Takes on the final scale at once, without waiting for `seconds` to pass.
  void growTo(double sx, double sy, double seconds) override {
    scale = sx;
    log_.add(line(name_, "growTo", sx, sy, seconds));
  }
  void setVisibleFollowedParticle(bool visible) override {
    particleVisible = visible;
    log_.add(line(name_, "setVisibleFollowedParticle", visible));
  }
  void removeFollowedParticle() override {
    particleRemoved = true;
    log_.add(line(name_, "removeFollowedParticle"));
  }
  void showBadge(int count) override {
    badge = count;
    log_.add(line(name_, "showBadge", count));
  }
  void removeBadge() override {
    badge = -1;
    log_.add(line(name_, "removeBadge"));
  }
  void setStoned(bool s) override {
    stoned = s;
    log_.add(line(name_, "setStoned", s));
  }
  void setFrame(const std::string& frameName) override { log_.add(line(name_, "setFrame", frameName)); }
  void setRotation(double degrees) override { log_.add(line(name_, "setRotation", degrees)); }
  void setFlip(bool horizontal, bool vertical) override { log_.add(line(name_, "setFlip", horizontal, vertical)); }

 private:
  // Refers to the log inside RecordingPorts, and the destructor writes to it, so those ports must
  // outlive every sprite they made.
  CallLog& log_;
  std::string name_;
};

// The piece must have a sprite, and one made by RecordingPorts: the cast throws std::bad_cast for
// another kind.
inline const FakeSprite& lookOf(const PieceRef& piece) { return dynamic_cast<const FakeSprite&>(*piece->sprite); }

// One object stands behind all nine ports, so calls to different ports land in one log in their
// true order. The engine is given bare pointers to it and has to be detached or destroyed before
// it goes.
class RecordingPorts final : public GameBoardPort,
                             public GameAudioPort,
                             public ParticleHelperPort,
                             public MusicManagerPort,
                             public GameDataPort,
                             public SocialGamingPort,
                             public AnalyticsPort,
                             public GameHandlerPort,
                             public PieceSpriteFactory {
 public:
  CallLog log;
  // Filled by saveGame() or by a test, and handed back by loadGame(). There is one slot for all
  // game modes.
  std::optional<GameSaveData> savedGame;
  std::map<std::string, bool> flags;
  int spritesMade = 0;

  LinesEnginePorts ports() {
    // The same object is converted to a different base for each field, so the order here has to
    // follow the fields of LinesEnginePorts.
    return {this, this, this, this, this, this, this, this, this};
  }

  void updateScore(int score) override { log.add(line("gameBoard.updateScore", score)); }
  void updateLevel(int level) override { log.add(line("gameBoard.updateLevel", level)); }
  void updateScoreProgress(int levelScore, int required) override {
    log.add(line("gameBoard.updateScoreProgress", levelScore, required));
  }
  void levelUp() override { log.add("gameBoard.levelUp"); }
  void showMatch5Dialog() override { log.add("gameBoard.showMatch5Dialog"); }
  void gameOver() override { log.add("gameBoard.gameOver"); }
  // The position is left out of the line, so tests can match on the combo alone.
  void createComboEffect(int combo, double, double) override { log.add(line("gameBoard.createComboEffect", combo)); }
  void hideComboEffect() override { log.add("gameBoard.hideComboEffect"); }
  void showSelectPiece(double x, double y) override { log.add(line("gameBoard.showSelectPiece", x, y)); }
  void hideSelectPiece() override { log.add("gameBoard.hideSelectPiece"); }

  void playLevelStartSound() override { log.add("gameAudio.playLevelStartSound"); }
  void playLevelUpSound() override { log.add("gameAudio.playLevelUpSound"); }
  void playEffectSound() override { log.add("gameAudio.playEffectSound"); }
  void playSingleBlockDropSound() override { log.add("gameAudio.playSingleBlockDropSound"); }
  void playSpecialPieceAppearSound() override { log.add("gameAudio.playSpecialPieceAppearSound"); }
  void playSpiecalPieceScore() override { log.add("gameAudio.playSpiecalPieceScore"); }
  void playSpiecalPieceExplosion() override { log.add("gameAudio.playSpiecalPieceExplosion"); }
  void playSelectPieceSound() override { log.add("gameAudio.playSelectPieceSound"); }
  void playWrongMovingSound() override { log.add("gameAudio.playWrongMovingSound"); }

  void createPieceDestroyEffect(double x, double y, int value) override {
    log.add(line("particleHelper.createPieceDestroyEffect", x, y, value));
  }

  void init() override { log.add("musicManager.init"); }
  void playTracks() override { log.add("musicManager.playTracks"); }
  void stop() override { log.add("musicManager.stop"); }

  bool stateFlag(const std::string& name) const override {
    auto it = flags.find(name);
    // A flag that was never set reads as false and is not added to the map.
    return it != flags.end() && it->second;
  }
  // Flags are stored without a log line; tests read them from `flags`.
  void setStateFlag(const std::string& name, bool value) override { flags[name] = value; }
  void saveState() override { log.add("GameData.saveState"); }
  void saveGame(int gameMode, const GameSaveData& data) override {
    // The line carries just the mode and the game-over flag. The full record is in `savedGame`.
    log.add(line("GameData.saveGame", gameMode, data.gameOver));
    savedGame = data;
  }
  std::optional<GameSaveData> loadGame(int) override { return savedGame; }

  void submitScore(const std::string& id, int score) override { log.add(line("sgs.submitScore", id, score)); }
  void logEvent(const std::string& name, int count, const std::map<std::string, std::string>& attributes) override {
    std::string text = line("analytics.logEvent", name, count);
    // The map hands out its attributes in key order, so the same event always gives the same line.
    for (const auto& [key, value] : attributes) text += " " + key + "=" + value;
    log.add(text);
  }
  void showHelp() override { log.add("GameHandler.showHelp"); }

  std::unique_ptr<PieceSprite> createPiece(int value, int colorValue) override {
    // Counted before use, so the first piece is sprite1, and the creation line carries the name
    // that its later calls are logged under.
    ++spritesMade;
    log.add(line("createPiece", value, colorValue, "sprite" + std::to_string(spritesMade)));
    return std::make_unique<FakeSprite>(log, spritesMade);
  }
  std::unique_ptr<PieceSprite> createArrow(const std::string& frameName) override {
    ++arrowsMade;
    log.add(line("createArrow", frameName, "arrow" + std::to_string(arrowsMade)));
    // Arrows share the sprite class but number from 1001: the one created as "arrow1" logs its
    // later calls as "sprite1001". The offset keeps them apart from the pieces.
    return std::make_unique<FakeSprite>(log, 1000 + arrowsMade);
  }
  int arrowsMade = 0;
};

// Draws from a script first, then from the seeded generator.
class ScriptedRandom final : public RulesRandom {
 public:
  using RulesRandom::RulesRandom;
  std::deque<int> script;
  int uniformInt(int lo, int hi) override {
    // Scripted draws leave the seeded generator untouched, so once the script runs out its
    // sequence starts from where it last stood.
    if (script.empty()) return RulesRandom::uniformInt(lo, hi);
    const int value = script.front();
    script.pop_front();
    // A scripted value outside the asked range becomes the nearer bound: 9 drawn from 0 to 6 gives
    // 6. Each draw uses up one entry, so a script has to follow the order in which the rules draw.
    return std::clamp(value, lo, hi);
  }
};

// A saved game drawn as a picture ('a'-'g' are next pieces), with countdowns by square.
struct GameSetup {
  int gameMode = GAME_MODE_CLASSIC;
  Picture picture = kEmptyPicture;
  int level = 1;
  int levelScore = 0;
  int score = 0;
  int moves = 0;
  std::map<std::pair<int, int>, int> timed = {};    // (row, col) -> count
  std::map<std::pair<int, int>, int> colours = {};  // (row, col) -> colour of a multi-destroy piece
};

// Builds the record that loadGame() will hand to the engine. Fields that GameSetup does not cover
// keep the defaults of GameSaveData.
inline GameSaveData saveDataFrom(const GameSetup& setup) {
  GameSaveData data;
  data.gameMode = setup.gameMode;
  data.level = setup.level;
  data.levelScore = setup.levelScore;
  data.score = setup.score;
  data.moves = setup.moves;
  for (int r = 0; r < BOARD_ROWS; ++r)
    for (int c = 0; c < BOARD_COLS; ++c) {
      GameSaveSquare& square = data.gridData[r][c];
      square.value = squareValue(setup.picture[r][c]);
      // Squares without an entry keep the default countdown, and likewise the default colour
      // below, so a setup names only the special squares.
      if (auto it = setup.timed.find({r, c}); it != setup.timed.end()) square.timedValue = it->second;
      if (auto it = setup.colours.find({r, c}); it != setup.colours.end()) square.colorValue = it->second;
    }
  return data;
}

// The rules' state that an undo gives back.
struct Snapshot {
  // These arrays are flat, indexed by row * BOARD_COLS + column: on the nine-wide board, square
  // (4, 4) is at 40.
  std::array<int, BOARD_SQUARES> values{};
  std::array<int, BOARD_SQUARES> colours{};
  std::array<int, BOARD_SQUARES> countdowns{};
  std::array<bool, BOARD_SQUARES> movable{};
  std::vector<std::array<int, 4>> next;  // value, colour, row, col in list order
  int timedPieces = 0;
  int piecesCount = 0;
  int score = 0;
  int moves = 0;
  // Compares every member, the order of the next pieces included, so two states are equal only if
  // the coming pieces also match in sequence.
  bool operator==(const Snapshot&) const = default;
};

inline Snapshot snapshotOf(const LE& engine) {
  Snapshot s;
  // Stands for a square without a countdown, so that it differs from a timed piece whose count has
  // reached 0.
  constexpr int kNotTimed = -100;
  for (int r = 0; r < BOARD_ROWS; ++r)
    for (int c = 0; c < BOARD_COLS; ++c) {
      const Cell& cell = engine.board()[r][c];
      const int i = r * BOARD_COLS + c;
      s.values[i] = cell.value;
      // A reserved square has a negative value and an empty one 0, so neither counts as on the
      // board. The pointer test also guards the reads of cell.piece below.
      const bool onBoard = cell.value > 0 && cell.piece;
      // The colour is recorded for multi-destroy pieces alone; for other squares it is 0, so it
      // cannot make two snapshots differ.
      s.colours[i] = onBoard && cell.value == SPECIAL_PIECE_MULTI_DESTROY ? cell.piece->colorValue : 0;
      s.countdowns[i] = onBoard && cell.piece->isTimedPiece ? cell.piece->timedValue : kNotTimed;
      s.movable[i] = onBoard && cell.piece->movable;
    }
  for (const PieceRef& next : engine.nextPiecesList()) s.next.push_back({next->value, next->colorValue, next->row, next->col});
  // Taken from the engine's own list and counters, not recounted from the squares, so a counter
  // that an undo failed to restore shows up as a difference.
  s.timedPieces = engine.timedPiecesList().length();
  s.piecesCount = engine.piecesCount();
  s.score = engine.score();
  s.moves = engine.moves();
  return s;
}

// Recounts from the squares, leaving out reserved ones, which gives a test an independent figure
// to hold against piecesCount().
inline int countPieces(const LE& engine) {
  int n = 0;
  for (const auto& row : engine.board())
    for (const Cell& cell : row) n += cell.value > 0 ? 1 : 0;
  return n;
}

// The member order matters: members are destroyed in reverse, so the engine goes while the ports
// and their log still exist, and sprites released with it can log their end.
class EngineFixture {
 public:
  RecordingPorts ports;
  // The fixed seed makes unscripted draws repeat from run to run. The engine gets this same
  // object, so a test can push values to `script` even after init().
  std::shared_ptr<ScriptedRandom> random = std::make_shared<ScriptedRandom>(7u);
  LE engine;

  EngineFixture() { engine::actionTree().clear(); }
  // Runs before the members are destroyed, so no pending action is left in the shared tree to
  // reach an engine or ports that have gone.
  ~EngineFixture() { engine::actionTree().clear(); }

  void init(int gameMode, bool instant) {
    LinesEngineOptions options = defaultLinesEngineOptions();
    options.instant = instant;
    options.rulesRandom = random;
    engine.init(gameMode, ports.ports(), options);
  }

  // Continues the drawn game; instant unless told otherwise.
  void start(const GameSetup& setup, bool instant = true) {
    init(setup.gameMode, instant);
    // Has to be in place before continueGame(), which gets the drawn game through loadGame().
    ports.savedGame = saveDataFrom(setup);
    // Marks both helps as already shown, so that they do not come up in the middle of a test.
    ports.flags["showedFirstHelp"] = ports.flags["showedMatch4Help"] = true;
    engine.continueGame();
    // Drops the calls made while the board was set up. The counters such as spritesMade are not
    // reset and still include its pieces.
    ports.log.clear();
  }

  // Goes straight to the rules' move, with no touch or drag, and passes on what movePiece()
  // answers.
  bool move(PieceIndex from, PieceIndex to) { return engine.movePiece(engine.cellAt(from.row, from.col), to); }

  // Static because it steps the shared tree and not this fixture, so tests that build their own
  // engine can use it too.
  static void stepFrames(int frames) {
    for (int i = 0; i < frames; ++i) engine::actionTree().step();
  }
  // Frames stepped until the engine is idle; -1 when it is not within the limit.
  int stepUntilReady(int limit = 600) {
    for (int frame = 1; frame <= limit; ++frame) {
      // Steps before it asks, so the result is at least 1 even if the engine was idle from the
      // start.
      engine::actionTree().step();
      if (engine.isStateReady()) return frame;
    }
    return -1;
  }
};

}  // namespace game::test
