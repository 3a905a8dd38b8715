#include <gtest/gtest.h>

#include <memory>

#include "LinesEngineFixture.h"

namespace game {
namespace {

using test::EngineFixture;

TouchEvent at(int row, int col) { return {1, -145 + 66.5 * col, -266 + 66.5 * row, 1}; }

// The engine outlives the game screen whose HUD, sprites and effects it drew on: once detached
// it calls none of them, whatever was running (ASan catches a call into the freed ports).
TEST(Detach, NothingIsCalledAfterTheScreenHasGone) {
  engine::actionTree().clear();
  auto ports = std::make_unique<test::RecordingPorts>();
  auto random = std::make_shared<test::ScriptedRandom>(7u);
  LE engine;
  LinesEngineOptions options = defaultLinesEngineOptions();
  options.rulesRandom = random;
  engine.init(GAME_MODE_ARCADE, ports->ports(), options);
  // A first game: the pieces grow in, the help waits for its second, the idle loop runs.
  engine.newGame();
  ASSERT_EQ(engine.state(), LINES_STATE_SPAWNING);
  EngineFixture::stepFrames(61);
  ASSERT_TRUE(engine.isStateReady());
  // A failed drag's ghost slides home while another drag holds a ghost and its arrows.
  PieceIndex piece{-1, -1};
  for (int r = 0; r < BOARD_ROWS && piece.row < 0; ++r)
    for (int c = 0; c < BOARD_COLS; ++c)
      if (engine.canSelectPiece({r, c})) {
        piece = {r, c};
        break;
      }
  ASSERT_GE(piece.row, 0);
  engine.processTouchesDown(at(piece.row, piece.col));
  engine.processTouchesMove(at(piece.row, piece.col));
  engine.processTouchesUp(TouchEvent{1, 900, 900, 1});
  ASSERT_EQ(engine.returningGhosts(), 1);
  engine.processTouchesDown(at(piece.row, piece.col));
  engine.processTouchesMove(at(piece.row, piece.col));
  ASSERT_TRUE(engine.draggingPiece());

  engine.detach();
  const std::size_t calls = ports->log.calls().size();
  EngineFixture::stepFrames(120);
  EXPECT_EQ(ports->log.calls().size(), calls);
  // Every sprite went at the detach, ghosts included.
  const int made = ports->spritesMade + ports->arrowsMade;
  int destroyed = 0;
  for (const std::string& call : ports->log.calls())
    if (call.size() > 8 && call.compare(call.size() - 8, 8, " destroy") == 0) ++destroyed;
  EXPECT_EQ(destroyed, made);

  ports.reset();
  EngineFixture::stepFrames(300);
  engine.processTouchesMove(at(piece.row, piece.col));
  engine.processTouchesUp(at(piece.row, piece.col));
  engine.processTouchesDown(at(4, 4));
  engine.processTouchesUp(at(4, 4));
  engine.save();
  EngineFixture::stepFrames(10);

  // A new screen wires new ports.
  test::RecordingPorts next;
  engine.init(GAME_MODE_ARCADE, next.ports(), options);
  next.flags["showedMatch4Help"] = true;
  engine.newGame();
  EngineFixture::stepFrames(61);
  EXPECT_TRUE(engine.isStateReady());
  EXPECT_EQ(next.spritesMade, 6);
  // This screen goes before the engine too.
  engine.detach();
  engine::actionTree().clear();
}

}  // namespace
}  // namespace game
