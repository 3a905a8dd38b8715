#include <gtest/gtest.h>

#include <string>

#include "../engine/data/FaultyFileSystem.h"
#include "game/GameData.h"
#include "game/rules/SaveGame.h"
#include "rules/LinesEngineFixture.h"
#include "rules/LinesPlayer.h"

// Whatever the rules engine saves, at any frame of any state, the loader must accept, and
// continuing it must give the same game back: a strict loader that refused a real save, or
// a continue that changed it, would lose the player's game.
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
    int continued = 0;
};

bool sameGame(const GameSaveData& a, const GameSaveData& b) {
    for (int r = 0; r < BOARD_ROWS; ++r)
        for (int c = 0; c < BOARD_COLS; ++c) {
            const GameSaveSquare& x = a.gridData[r][c];
            const GameSaveSquare& y = b.gridData[r][c];
            if (x.value != y.value || x.colorValue != y.colorValue || x.timedValue != y.timedValue)
                return false;
        }
    return a.gameOver == b.gameOver && a.score == b.score && a.moves == b.moves && a.level == b.level &&
           a.levelScore == b.levelScore;
}

// A second engine that continues each save through the saved data and saves it again. On
// Android the cloud strings hold the saves, which spares the disk hundreds of synced writes.
class Continuer {
  public:
    explicit Continuer(int mode, const char* brand = "Android")
        : mode_(mode), data_(folder_.path().string(), brand, engine::posixFileSystem(), &cloud_) {
        LinesEngineOptions options = defaultLinesEngineOptions();
        options.instant = true;
        LinesEnginePorts ports = recording_.ports();
        ports.gameData = &data_;
        engine_.init(mode, ports, options);
    }

    // Only what the menu offers to continue: a game not over, with its next pieces.
    bool continues(const GameSaveData& saved) const {
        if (saved.gameOver) return false;
        int pieces = 0, announced = 0;
        for (const auto& row : saved.gridData)
            for (const GameSaveSquare& square : row) {
                pieces += square.value > 0 ? 1 : 0;
                announced += square.value < 0 ? 1 : 0;
            }
        return announced > 0 && pieces < BOARD_SQUARES;
    }

    void check(const GameSaveData& saved, bool (*same)(const GameSaveData&, const GameSaveData&)) {
        data_.saveGame(mode_, saved);
        engine_.continueGame();
        engine_.save();
        const std::optional<GameSaveData> again = data_.loadGame(mode_);
        ASSERT_TRUE(again);
        EXPECT_TRUE(same(*again, saved)) << engine_.dumpState();
    }

  private:
    int mode_;
    engine::testing::TemporaryFolder folder_;
    MemoryCloudStrings cloud_;
    GameData data_;
    test::RecordingPorts recording_;
    LE engine_;
};

// Most frames only animate; a save is read back whenever it differs from the last one.
void checkSave(const GameSaveData& saved, int mode, Played& played, std::optional<GameSaveData>& last,
               Continuer& continuer) {
    if (last && sameGame(*last, saved)) return;
    last = saved;
    const SavedGameRead read = readGameSaveRecord(gameSaveRecord(saved), mode);
    ASSERT_TRUE(read.data) << read.error;
    EXPECT_TRUE(sameGame(*read.data, saved));
    ++played.saves;
    if (continuer.continues(saved)) {
        continuer.check(saved, sameGame);
        ++played.continued;
    }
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
    Continuer continuer(mode);
    for (int frame = 0, acted = 0; frame < 60000 && acted < actions; ++frame) {
        played.statesSeen |= 1 << f.engine.state();
        f.engine.save();
        checkSave(*f.ports.savedGame, mode, played, last, continuer);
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

TEST(SaveGameEngine, EveryKindOfSquareContinuesAsItWasSaved) {
    GameSaveData saved = test::saveDataFrom({.gameMode = GAME_MODE_ARCADE,
                                             .picture = {"1D.....M.", "........B", "..3......", "....L....",
                                                         ".........", "......5..", ".........", "....a..c.",
                                                         "......g.."},
                                             .level = 7,
                                             .levelScore = 120,
                                             .score = 2480,
                                             .moves = 130,
                                             .timed = {{{2, 2}, 0}, {{5, 6}, 9}},
                                             .colours = {{{0, 1}, 6}}});
    saved.gridData[6][0] = {-SPECIAL_PIECE_MULTI_DESTROY, 2, -1};
    saved.gridData[6][3] = {-SPECIAL_PIECE_MULTI_COLOR, 0, -1};
    saved.gridData[6][5] = {-SPECIAL_PIECE_BOMB, 0, -1};
    saved.gridData[6][8] = {-SPECIAL_PIECE_MEGA_BOMB, 0, -1};
    for (const char* brand : {"Desktop", "Android"}) {
        SCOPED_TRACE(brand);
        Continuer(GAME_MODE_ARCADE, brand).check(saved, sameGame);
    }
}

TEST(SaveGameEngine, EverySaveOfARealGameReadsBack) {
    const Played classic = play(std::nullopt, GAME_MODE_CLASSIC, 11, 100);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    EXPECT_EQ(classic.specials + classic.countdowns, 0);

    const Played arcade = play(arcadeSetup(), GAME_MODE_ARCADE, 5, 100);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    // The play must have reached what the loader checks, or the test proves nothing.
    for (int state : {LINES_STATE_NORMAL, LINES_STATE_MOVING, LINES_STATE_DESTROYING, LINES_STATE_SPAWNING})
        EXPECT_TRUE(arcade.statesSeen & (1 << state)) << linesStateName(state);
    EXPECT_GT(arcade.specials, 0);
    EXPECT_GT(arcade.announcedSpecials, 0);
    EXPECT_GT(arcade.countdowns, 0);
    EXPECT_GT(classic.continued + arcade.continued, classic.saves + arcade.saves - 10);
}

}  // namespace
}  // namespace game
