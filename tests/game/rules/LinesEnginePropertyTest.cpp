/*
 * Plays many seeded random games and checks rules that must hold after every action instead of
 * fixed results. A Player picks each action from the engine's current state; playGame performs it,
 * undoes it, compares snapshots and performs it again, while note counts which rare events came
 * up. The last test plays equal seeds once instantly and once on the frame clock and expects the
 * same dumps. Each game follows from its seed, so a failure can be repeated from the seed in its
 * message.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "LinesEngineFixture.h"
#include "LinesPlayer.h"

namespace game {
namespace {

using test::EngineFixture;
using test::Action;
using test::Player;
using test::snapshotOf;

// A continued arcade game with special pieces and countdowns strewn over it.
test::GameSetup strewnBoard(std::uint32_t seed) {
  std::mt19937 random(seed);
  // Gives 0 to n - 1, so n must be at least 1.
  auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
  // The setup only points at these strings, so they have to outlive the function. Being static,
  // they are overwritten by the next call, and a setup must be used before another one is made.
  static std::array<std::string, BOARD_ROWS> rows;
  test::GameSetup setup{.gameMode = GAME_MODE_ARCADE, .moves = 11 + pick(600)};
  for (auto& row : rows) row.assign(BOARD_COLS, '.');
  auto place = [&](char piece) {
    // Retries until it hits a free square and would never end on a full board. At most 46 of the
    // 81 squares are filled here, so one is always found.
    for (;;) {
      const int r = pick(BOARD_ROWS);
      const int c = pick(BOARD_COLS);
      if (rows[r][c] != '.') continue;
      rows[r][c] = piece;
      return PieceIndex{r, c};
    }
  };
  // Two runs of three that the next pieces complete when they land.
  const int first = pick(BOARD_ROWS);
  // The second row is 1 to 8 rows further on, wrapping round, and so never equals the first: from
  // row 7 with a pick of 4 it is (7 + 1 + 4) % 9 = 3.
  for (int r : {first, (first + 1 + pick(BOARD_ROWS - 1)) % BOARD_ROWS}) {
    const int colour = pick(MAX_PIECE_TYPES);
    for (int c = 0; c < 3; ++c) rows[r][c] = static_cast<char>('1' + colour);
    rows[r][3] = static_cast<char>('a' + colour);
  }
  for (int i = 0; i < 30; ++i) {
    const PieceIndex at = place(static_cast<char>('1' + pick(MAX_PIECE_TYPES)));
    // About one piece in ten gets a number from -1 to 2. With 0 it is a stone from the start; 1
    // and 2 run down during play.
    if (pick(10) == 0) setup.timed[{at.row, at.col}] = pick(4) - 1;
  }
  for (char special : {'M', 'M', 'M', 'B', 'L', 'D'}) {
    const PieceIndex at = place(special);
    if (special == 'D') setup.colours[{at.row, at.col}] = 1 + pick(MAX_PIECE_TYPES);
    // A second bomb beside the first, where there is room, lets one explosion set off another.
    if (special == 'B' && at.col + 1 < BOARD_COLS && rows[at.row][at.col + 1] == '.') rows[at.row][at.col + 1] = 'B';
  }
  place(static_cast<char>('a' + pick(MAX_PIECE_TYPES)));
  for (int r = 0; r < BOARD_ROWS; ++r) setup.picture[r] = rows[r].c_str();
  return setup;
}

bool act(EngineFixture& f, const Action& action) {
  // A double tap acts on its own square, so action.to is not used.
  if (action.doubleTap) return f.engine.processDoubleTap(action.from);
  return f.move(action.from, action.to);
}

// Tallies what the random games ran into, so the test can tell that the undo checks covered the
// rare cases. Countdowns and stones are counted after each action, so one piece may count many
// times.
struct Seen {
  int clears = 0;
  int severalClears = 0;
  int explosions = 0;
  int cascades = 0;
  int multiDestroys = 0;
  int countdowns = 0;
  int stones = 0;
  int gamesOver = 0;
  int undoneToStart = 0;
  int stuck = 0;
};

void note(const LE& engine, Seen& seen) {
  // Reads the record of the action just played, so it has to run before that action is undone.
  const HistoryMoveRef last = engine.histories().getLast();
  if (last) {
    seen.clears += last->clearPiecesEvents.empty() ? 0 : 1;
    seen.severalClears += last->clearPiecesEvents.size() > 1 ? 1 : 0;
    if (last->explodePiecesEvent) {
      ++seen.explosions;
      int bombs = 0;
      for (const HistoryPieceNode& node : last->explodePiecesEvent->nodes)
        bombs += node.value == SPECIAL_PIECE_BOMB || node.value == SPECIAL_PIECE_MEGA_BOMB ? 1 : 0;
      // The bomb that went off is itself among the nodes, so only a second one makes a cascade.
      seen.cascades += bombs > 1 ? 1 : 0;
    }
    seen.multiDestroys += last->destroyPiecesEvent ? 1 : 0;
  }
  for (const PieceRef& piece : engine.timedPiecesList()) {
    ++seen.countdowns;
    seen.stones += piece->timedValue <= 0 ? 1 : 0;
  }
}

// Plays one game: every action is undone and must give back the state before it, then
// played again. With a limit, the game is then undone back to its start.
void playGame(int gameMode, std::uint32_t seed, int limit, bool strewn, Seen& seen) {
  EngineFixture f;
  f.random->seed(seed);
  if (strewn) {
    f.start(strewnBoard(seed));
  } else {
    // With both flags set, newGame schedules no help that could disturb the pending work checked
    // below.
    f.ports.flags["showedFirstHelp"] = f.ports.flags["showedMatch4Help"] = true;
    f.init(gameMode, true);
    f.engine.newGame();
  }
  ASSERT_TRUE(f.engine.isStateReady());
  const test::Snapshot start = snapshotOf(f.engine);
  // The player has its own generator with a seed apart from the engine's, for example 15839 for
  // seed 2, so its choices and the spawned pieces do not follow one sequence.
  Player player(seed * 7919u + 1u);
  int actions = 0;
  // A limit of 0 means play until the game is over.
  while (f.engine.state() != LINES_STATE_GAME_OVER && (limit == 0 || actions < limit)) {
    const std::optional<Action> action = player.choose(f.engine);
    if (!action) {
      ++seen.stuck;  // every free square walled off: nothing left to play but undo
      limit = actions;
      break;
    }
    const test::Snapshot before = snapshotOf(f.engine);
    const std::string dumpBefore = f.engine.dumpState();
    ASSERT_TRUE(act(f, *action));
    // Game over empties the history, so the last action cannot be undone and the loop stops before
    // trying.
    if (f.engine.state() == LINES_STATE_GAME_OVER) break;
    ASSERT_TRUE(f.engine.isStateReady()) << f.engine.dumpState();
    note(f.engine, seen);
    f.engine.undo();
    ASSERT_EQ(snapshotOf(f.engine), before) << "seed " << seed << " action " << actions << "\nbefore:\n"
                                            << dumpBefore << "after undo:\n"
                                            << f.engine.dumpState();
    ASSERT_TRUE(act(f, *action));
    // After the replay the engine's running count must match the board, and an instant engine must
    // have finished all its work inside the call.
    ASSERT_EQ(f.engine.piecesCount(), test::countPieces(f.engine));
    ASSERT_EQ(f.engine.pendingWork(), 0);
    ASSERT_EQ(f.engine.spawningPiecesList().length(), 0);
    ++actions;
  }
  if (f.engine.state() == LINES_STATE_GAME_OVER) {
    ++seen.gamesOver;
    ASSERT_EQ(test::countPieces(f.engine), BOARD_SQUARES);
    // Only a full board ends a game, and nothing is left to undo from there.
    ASSERT_EQ(f.engine.histories().length(), 0);
    return;
  }
  while (f.engine.histories().length() > 0) f.engine.undo();
  // Each single undo was exact, but only this shows that the whole chain leads back to the first
  // position.
  ASSERT_EQ(snapshotOf(f.engine), start) << "seed " << seed;
  ++seen.undoneToStart;
}

TEST(RandomGames, EveryActionUndoesExactlyAndUndoReachesTheStart) {
  Seen seen;
  for (int gameMode : {GAME_MODE_CLASSIC, GAME_MODE_ARCADE}) {
    for (std::uint32_t seed = 1; seed <= 24; ++seed) {
      SCOPED_TRACE(testing::Message() << "mode " << gameMode << " seed " << seed);
      const bool strewn = gameMode == GAME_MODE_ARCADE && seed % 3 == 0;
      // Even seeds play to the end. Odd seeds stop after 20 + 3 * seed actions, 23 for seed 1 and
      // 89 for seed 23, which leaves a history to undo to the start.
      playGame(gameMode, seed, seed % 2 == 0 ? 0 : static_cast<int>(20 + seed * 3), strewn, seen);
      // An ASSERT inside playGame only leaves that function, so the loop has to check for the
      // failure itself.
      if (testing::Test::HasFatalFailure()) return;
    }
  }
  // Without these counts the test could pass on games in which nothing special happened. Getting
  // stuck is only printed, not required.
  EXPECT_GT(seen.clears, 0);
  EXPECT_GT(seen.severalClears, 0);
  EXPECT_GT(seen.explosions, 0);
  EXPECT_GT(seen.cascades, 0);
  EXPECT_GT(seen.multiDestroys, 0);
  EXPECT_GT(seen.countdowns, 0);
  EXPECT_GT(seen.stones, 0);
  EXPECT_GT(seen.gamesOver, 0);
  EXPECT_GT(seen.undoneToStart, 0);
  std::cout << "clears " << seen.clears << ", several " << seen.severalClears << ", explosions " << seen.explosions
            << ", cascades " << seen.cascades << ", multi-destroys " << seen.multiDestroys << ", games over "
            << seen.gamesOver << ", undone to start " << seen.undoneToStart << ", stuck " << seen.stuck << "\n";
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// The same seeds give the same game whether its steps run on the frame clock or at once.
TEST(RandomGames, TheClockAndInstantPlayTheSameGame) {
  for (std::uint32_t seed : {3u, 11u}) {
    for (int gameMode : {GAME_MODE_CLASSIC, GAME_MODE_ARCADE}) {
      SCOPED_TRACE(testing::Message() << "mode " << gameMode << " seed " << seed);
      std::vector<std::string> dumps[2];
      for (bool instant : {true, false}) {
        EngineFixture f;
        f.random->seed(seed);
        f.ports.flags["showedFirstHelp"] = f.ports.flags["showedMatch4Help"] = true;
        f.init(gameMode, instant);
        f.engine.newGame();
        // On the clock the opening pieces need frames to grow in, and the player must not choose
        // before they have landed.
        if (!instant) {
          ASSERT_GT(f.stepUntilReady(), 0);
        }
        test::Player player(seed);
        for (int i = 0; i < 40 && f.engine.state() != LINES_STATE_GAME_OVER; ++i) {
          const std::optional<Action> action = player.choose(f.engine);
          if (!action) break;
          ASSERT_TRUE(act(f, *action));
          if (!instant && f.engine.state() != LINES_STATE_GAME_OVER) {
            // The limit of 2000 frames keeps an engine that never becomes ready from hanging the
            // test.
            for (int frame = 0; frame < 2000 && !f.engine.isStateReady() && f.engine.state() != LINES_STATE_GAME_OVER;
                 ++frame)
              EngineFixture::stepFrames(1);
          }
          // Taken once the action has settled, so entry i of both lists describes the same moment.
          dumps[instant ? 0 : 1].push_back(f.engine.dumpState());
        }
      }
      EXPECT_EQ(dumps[0], dumps[1]);
      // Two nearly empty lists would be equal as well, so a minimum length is required.
      EXPECT_GT(dumps[0].size(), 10u);
    }
  }
}

}  // namespace
}  // namespace game
