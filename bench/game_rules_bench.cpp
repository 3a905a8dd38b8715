// The rules' hot paths: the path search next to a plain breadth-first search on the same
// boards, the line detection, and whole games played instantly.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <random>
#include <vector>

#include "../tests/game/rules/LinesPlayer.h"
#include "game/rules/LinesEngine.h"
#include "game/rules/LinesLineDetection.h"
#include "game/rules/LinesPathSearch.h"

namespace {

using game::Board;
using game::PieceIndex;

// Times the game's path search, line detection and instant play with Google Benchmark. One fixed
// set of random boards, built on first use and then only read, feeds the search and detection
// benchmarks, so both path searches answer the same questions. The searches are timed apart and
// then together, where their times are summed and divided. Instant play uses none of those boards:
// it seeds its own engine and player and times only the engine's calls.
struct Query {
  Board board;
  PieceIndex from;
  PieceIndex to;
};

// Boards a third to two thirds full, each with a piece and a free square to join.
std::vector<Query> makeQueries(int count) {
  // The fixed seed and the plain remainders below give the same boards on every run, so timings
  // can be compared between runs.
  std::mt19937 random(20240601u);
  std::vector<Query> queries;
  while (static_cast<int>(queries.size()) < count) {
    Query q{};
    // From 27 to 54, used as a chance out of 81 for each square: 27 means one in three. The actual
    // number of pieces varies around it.
    const int fill = 27 + static_cast<int>(random() % 28);
    std::vector<PieceIndex> pieces, free;
    for (int r = 0; r < game::BOARD_ROWS; ++r)
      for (int c = 0; c < game::BOARD_COLS; ++c) {
        const bool piece = static_cast<int>(random() % 81) < fill;
        q.board[r][c].value = piece ? 1 + static_cast<int>(random() % 7) : 0;
        (piece ? pieces : free).push_back({r, c});
      }
    // Squares are drawn independently, so a board without a piece or without a free square is
    // possible; the remainders below would then divide by zero. Such a board is drawn again.
    if (pieces.empty() || free.empty()) continue;
    q.from = pieces[random() % pieces.size()];
    q.to = free[random() % free.size()];
    queries.push_back(q);
  }
  return queries;
}

// The baseline: a breadth-first search with a parent per square, giving the same list.
std::vector<PieceIndex> breadthFirstPath(const Board& board, PieceIndex from, PieceIndex to) {
  std::array<int, game::BOARD_SQUARES> parent;
  // -1 marks a square not yet reached. Marking happens before queueing, so a square enters the
  // queue at most once and BOARD_SQUARES slots are enough.
  parent.fill(-1);
  std::array<int, game::BOARD_SQUARES> queue{};
  int head = 0, tail = 0;
  const int start = from.row * game::BOARD_COLS + from.col;
  const int target = to.row * game::BOARD_COLS + to.col;
  std::vector<PieceIndex> path;
  if (start == target) return path;
  // The start is its own parent, so it counts as reached.
  parent[start] = start;
  queue[tail++] = start;
  while (head < tail && parent[target] < 0) {
    const int at = queue[head++];
    const int r = at / game::BOARD_COLS, c = at % game::BOARD_COLS;
    const int around[4][2] = {{r, c - 1}, {r, c + 1}, {r - 1, c}, {r + 1, c}};
    for (const auto& n : around) {
      // Only values above zero block the way. The start holds a piece itself, but only neighbours
      // are tested, so the search can still leave it.
      if (!game::isOnBoard(n[0], n[1]) || board[n[0]][n[1]].value > 0) continue;
      const int square = n[0] * game::BOARD_COLS + n[1];
      if (parent[square] >= 0) continue;
      parent[square] = at;
      queue[tail++] = square;
    }
  }
  if (parent[target] < 0) return path;
  // Walks back from the target, so the list begins with the target and leaves out the start: from
  // (0,0) to (0,2) along a free row gives (0,2), (0,1). An empty list means no route, or start and
  // target the same.
  for (int at = target; at != start; at = parent[at]) path.push_back({at / game::BOARD_COLS, at % game::BOARD_COLS});
  return path;
}

const std::vector<Query>& queries() {
  static const std::vector<Query> q = makeQueries(512);
  return q;
}

void BM_PathSearch(benchmark::State& state) {
  // Fetched before the loop so that building the boards is not timed.
  const auto& q = queries();
  std::size_t i = 0;
  for (auto _ : state) {
    const Query& query = q[i++ % q.size()];
    auto path = game::findShortestPath(query.board, query.from.row, query.from.col, query.to.row, query.to.col);
    benchmark::DoNotOptimize(path);
  }
}
BENCHMARK(BM_PathSearch);

void BM_PathSearchBreadthFirst(benchmark::State& state) {
  const auto& q = queries();
  std::size_t i = 0;
  for (auto _ : state) {
    const Query& query = q[i++ % q.size()];
    auto path = breadthFirstPath(query.board, query.from, query.to);
    benchmark::DoNotOptimize(path);
  }
}
BENCHMARK(BM_PathSearchBreadthFirst);

// Both searches over the same boards in one run; "ratio" is ours over the baseline.
void BM_PathSearchRatio(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const auto& q = queries();
  double ours = 0, baseline = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    for (const Query& query : q) {
      auto path = game::findShortestPath(query.board, query.from.row, query.from.col, query.to.row, query.to.col);
      benchmark::DoNotOptimize(path);
    }
    auto t1 = Clock::now();
    for (const Query& query : q) {
      auto path = breadthFirstPath(query.board, query.from, query.to);
      benchmark::DoNotOptimize(path);
    }
    auto t2 = Clock::now();
    ours += std::chrono::duration<double>(t1 - t0).count();
    baseline += std::chrono::duration<double>(t2 - t1).count();
  }
  // Below 1 means findShortestPath took less time than the baseline.
  state.counters["ratio"] = ours / baseline;
  // Nanoseconds per search: 0.001024 s over 2 iterations of 512 queries gives 1000.
  state.counters["ours_ns"] = ours * 1e9 / (static_cast<double>(state.iterations()) * static_cast<double>(q.size()));
  state.counters["bfs_ns"] = baseline * 1e9 / (static_cast<double>(state.iterations()) * static_cast<double>(q.size()));
}
BENCHMARK(BM_PathSearchRatio);

void BM_LineDetection(benchmark::State& state) {
  const auto& q = queries();
  std::size_t i = 0;
  for (auto _ : state) {
    const Query& query = q[i++ % q.size()];
    // The from square always holds a piece, so detection never starts on an empty one.
    auto line = game::canClearLine(query.board, query.from.row, query.from.col, 5);
    benchmark::DoNotOptimize(line);
  }
}
BENCHMARK(BM_LineDetection);

// 500 moves of instant play, a new game begun whenever one ends; the player's thinking is
// left out of the time, which is that of the 500 moves.
void BM_InstantPlay500Moves(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const int gameMode = static_cast<int>(state.range(0));
  std::uint32_t seed = 1;
  long long games = 0;
  for (auto _ : state) {
    game::LE engine;
    game::LinesEngineOptions options = game::defaultLinesEngineOptions();
    options.instant = true;
    options.rulesRandom = std::make_shared<game::RulesRandom>(seed);
    engine.init(gameMode, {}, options);
    // Engine and player share the seed, which then rises by one, so each iteration plays different
    // games.
    game::test::Player player(seed++);
    double seconds = 0;
    auto t0 = Clock::now();
    engine.newGame();
    seconds += std::chrono::duration<double>(Clock::now() - t0).count();
    ++games;
    for (int move = 0; move < 500; ++move) {
      std::optional<game::test::Action> action;
      // Stays empty once the game is over, which starts a new game below. That restart uses up one
      // of the 500 turns.
      if (engine.state() != game::LINES_STATE_GAME_OVER) action = player.choose(engine);
      // Restarted after the choice, which keeps the player's thinking out of the sum.
      t0 = Clock::now();
      if (!action) {
        engine.newGame();
        ++games;
      } else if (action->doubleTap) {
        engine.processDoubleTap(action->from);
      } else {
        engine.movePiece(engine.cellAt(action->from.row, action->from.col), action->to);
      }
      seconds += std::chrono::duration<double>(Clock::now() - t0).count();
    }
    // UseManualTime below makes this sum the iteration's time; setting up the engine and player is
    // left out.
    state.SetIterationTime(seconds);
  }
  state.counters["games_per_500_moves"] = static_cast<double>(games) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_InstantPlay500Moves)->Arg(game::GAME_MODE_CLASSIC)->Arg(game::GAME_MODE_ARCADE)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
