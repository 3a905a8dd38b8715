#include <gtest/gtest.h>

#include <string>

#include "LinesEngineFixture.h"
#include "LinesPlayer.h"
#include "game/SaveGame.h"

// Whatever the rules engine saves, at any frame of any state, the loader must accept:
// a strict loader that refused a real save would lose the player's game.
namespace game {
namespace {

using test::EngineFixture;
using test::Player;

struct Played {
    int saves = 0;
    int statesSeen = 0;  // bit per engine state in which a save was made
    int specials = 0;
    int countdowns = 0;
    int announcedSpecials = 0;
};

bool sameGame(const GameSaveData& a, const GameSaveData& b) {
    for (int r = 0; r < BOARD_ROWS; ++r)
        for (int c = 0; c < BOARD_COLS; ++c) {
            const GameSaveSquare& x = a.gridData[r][c];
            const GameSaveSquare& y = b.gridData[r][c];
            if (x.value != y.value || x.colorValue != y.colorValue || x.timedValue != y.timedValue) return false;
        }
    return a.gameOver == b.gameOver && a.score == b.score && a.moves == b.moves && a.level == b.level &&
           a.levelScore == b.levelScore;
}

// Most frames only animate; a save is read back whenever it differs from the last one.
void checkSave(const GameSaveData& saved, int mode, Played& played, std::optional<GameSaveData>& last) {
    if (last && sameGame(*last, saved)) return;
    last = saved;
    const SavedGameRead read = readGameSaveRecord(gameSaveRecord(saved), mode);
    ASSERT_TRUE(read.data) << read.error;
    EXPECT_TRUE(sameGame(*read.data, saved));
    ++played.saves;
    for (const auto& row : saved.gridData)
        for (const GameSaveSquare& square : row) {
            played.specials += square.value > MAX_PIECE_TYPES ? 1 : 0;
            played.announcedSpecials += square.value < -MAX_PIECE_TYPES ? 1 : 0;
            played.countdowns += square.timedValue >= 0 ? 1 : 0;
        }
}

// An arcade game a move away from each special piece (lines of 6 to 9), with special
// pieces and a countdown already on the board.
test::GameSetup arcadeSetup() {
    test::GameSetup setup{.gameMode = GAME_MODE_ARCADE,
                          .picture = {"111.111..", "...1.....", "2222.2222", "....2....", "333.3333.",
                                      "...3.....", "44.444...", ".4.......", "D.B.L.M.5"},
                          .moves = 20};
    setup.picture[7] = ".4...a.b.";
    setup.colours[{8, 0}] = 5;
    setup.timed[{8, 8}] = 3;
    return setup;
}

Played play(std::optional<test::GameSetup> setup, int mode, std::uint32_t seed, int actions) {
    EngineFixture f;
    f.random = std::make_shared<test::ScriptedRandom>(seed);
    if (setup) {
        f.start(*setup, false);
    } else {
        f.init(mode, false);
        f.ports.flags["showedFirstHelp"] = f.ports.flags["showedMatch4Help"] = true;
        f.engine.newGame();
    }
    Player player(seed);
    Played played;
    std::optional<GameSaveData> last;
    for (int frame = 0, acted = 0; frame < 60000 && acted < actions; ++frame) {
        played.statesSeen |= 1 << f.engine.state();
        f.engine.save();
        checkSave(*f.ports.savedGame, mode, played, last);
        if (::testing::Test::HasFatalFailure()) return played;

        if (f.engine.state() == LINES_STATE_GAME_OVER) {
            f.engine.retry();
        } else if (f.engine.isStateReady()) {
            const std::optional<test::Action> action = player.choose(f.engine);
            if (!action) break;
            if (action->doubleTap) {
                f.engine.processDoubleTap(action->from);
            } else {
                f.move(action->from, action->to);
            }
            ++acted;
        }
        EngineFixture::stepFrames(1);
    }
    return played;
}

TEST(SaveGameEngine, EverySaveOfARealGameReadsBack) {
    const Played classic = play(std::nullopt, GAME_MODE_CLASSIC, 11, 150);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    EXPECT_EQ(classic.specials + classic.countdowns, 0);

    const Played arcade = play(arcadeSetup(), GAME_MODE_ARCADE, 5, 150);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    // The play must have reached what the loader checks, or the test proves nothing.
    for (int state : {LINES_STATE_NORMAL, LINES_STATE_MOVING, LINES_STATE_DESTROYING, LINES_STATE_SPAWNING})
        EXPECT_TRUE(arcade.statesSeen & (1 << state)) << linesStateName(state);
    EXPECT_GT(arcade.specials, 0);
    EXPECT_GT(arcade.announcedSpecials, 0);
    EXPECT_GT(arcade.countdowns, 0);
}

}  // namespace
}  // namespace game
