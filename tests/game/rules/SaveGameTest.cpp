/*
 * Checks that a saved game reads back unchanged and that records which saving could not have
 * written are refused with a telling error. Sample games are turned into a record or text, read
 * again and compared; for the refusals one detail of a good record is damaged first. The good
 * record comes from everyKindOfSquare, so many of the squares and numbers named in the cases refer
 * to that board. Score and board are held to strict rules, while the other counters may be missing
 * or low.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "engine/data/RecordText.h"
#include "game/rules/SaveGame.h"

namespace game {
namespace {

using engine::Record;

// The defaults describe an ordinary piece: no colour of its own and no countdown, which is -1
// because 0 already means a stone.
struct Square {
    int row, col, value, colorValue = 0, timedValue = -1;
};

// Squares not listed keep the defaults of GameSaveData, and so do the score and the other
// counters.
GameSaveData gameOf(int mode, std::vector<Square> squares) {
    GameSaveData data;
    data.gameMode = mode;
    for (const Square& s : squares) data.gridData[s.row][s.col] = {s.value, s.colorValue, s.timedValue};
    return data;
}

void expectSameGame(const GameSaveData& a, const GameSaveData& b) {
    EXPECT_EQ(a.gameOver, b.gameOver);
    EXPECT_EQ(a.gameMode, b.gameMode);
    EXPECT_EQ(a.score, b.score);
    EXPECT_EQ(a.moves, b.moves);
    EXPECT_EQ(a.level, b.level);
    EXPECT_EQ(a.levelScore, b.levelScore);
    for (int r = 0; r < BOARD_ROWS; ++r)
        for (int c = 0; c < BOARD_COLS; ++c) {
            // Names the square in a failure, which the three comparisons alone would not tell.
            SCOPED_TRACE("square " + std::to_string(r) + "," + std::to_string(c));
            EXPECT_EQ(a.gridData[r][c].value, b.gridData[r][c].value);
            EXPECT_EQ(a.gridData[r][c].colorValue, b.gridData[r][c].colorValue);
            EXPECT_EQ(a.gridData[r][c].timedValue, b.gridData[r][c].timedValue);
        }
}

// A running arcade game that holds every kind of square there is.
GameSaveData everyKindOfSquare() {
    // Announced pieces carry the negative of the value they will land with. The board already
    // holds a full batch of three ordinary next pieces, so one more makes it impossible, and a
    // refusal case below relies on that.
    GameSaveData data =
        gameOf(GAME_MODE_ARCADE, {
                                     {0, 0, 1},
                                     {0, 8, 7},
                                     {1, 1, 20, 4},   // multi-destroy, red
                                     {1, 2, 20, 30},  // made from a line of multi-colour pieces
                                     {2, 2, 30},
                                     {3, 3, 40},
                                     {4, 4, 50},
                                     {5, 5, 3, 0, 9},  // a fresh countdown
                                     {5, 6, 6, 0, 0},  // a stone
                                     {6, 0, -2},
                                     {6, 1, -5},
                                     {6, 2, -7},      // one batch of next pieces
                                     {7, 0, -20, 6},  // announced specials
                                     {7, 1, -30},
                                     {7, 2, -40},
                                     {7, 3, -50},
                                     {8, 8, 5},
                                 });
    // Four different numbers, so that two counters swapped on the way through would show.
    data.score = 1234;
    data.moves = 567;
    data.level = 6;
    data.levelScore = 45;
    return data;
}

GameSaveData fullBoardOver() {
    GameSaveData data;
    data.gameOver = true;
    data.gameMode = GAME_MODE_CLASSIC;
    // Leaves no square empty, and the remainder keeps the values between 1 and MAX_PIECE_TYPES.
    for (int r = 0; r < BOARD_ROWS; ++r)
        for (int c = 0; c < BOARD_COLS; ++c) data.gridData[r][c].value = 1 + (r * 3 + c) % MAX_PIECE_TYPES;
    // The counters sit exactly on their caps and must still be accepted; the refusal cases use cap
    // plus 1.
    data.score = MAX_SAVED_COUNT;
    data.moves = MAX_SAVED_COUNT;
    data.level = MAX_SAVED_LEVEL;
    data.levelScore = MAX_SAVED_COUNT;
    return data;
}

TEST(SaveGame, SavedGamesReadBackAsTheyWereWritten) {
    const struct {
        const char* name;
        GameSaveData data;
    } cases[] = {
        {"first pieces landed",
         gameOf(GAME_MODE_CLASSIC, {{2, 3, 4}, {4, 4, 1}, {8, 0, 6}, {0, 0, -3}, {5, 7, -1}, {8, 8, -6}})},
        {"every kind of square", everyKindOfSquare()},
        {"full board, over", fullBoardOver()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = gameSaveText(c.data);
        ASSERT_FALSE(text.empty());
        // The reader is told which mode the game is loaded for and refuses a game of the other
        // one.
        const SavedGameRead read = readGameSaveText(text, c.data.gameMode);
        ASSERT_TRUE(read.data) << read.error;
        expectSameGame(*read.data, c.data);
        // Writing the game again must give the same text, so nothing is lost or reordered by a
        // round trip.
        EXPECT_EQ(gameSaveText(*read.data), text);

        // The stored shape itself: integer keys for rows and squares, a real boolean.
        const auto parsed = engine::parseRecordText(text);
        ASSERT_TRUE(parsed);
        const Record* grid = parsed.value().getRecord("gridData");
        ASSERT_NE(grid, nullptr);
        // Text and integer keys are different keys, so a row stored under the text 0 would be
        // found here.
        EXPECT_EQ(grid->find("0"), nullptr);
        ASSERT_NE(grid->getRecord(8), nullptr);
        EXPECT_EQ(grid->getRecord(8)->getRecord(8)->getInteger("value"), c.data.gridData[8][8].value);
        // A number or a text in its place would be refused on reading.
        EXPECT_TRUE(parsed.value().find("gameOver")->isBool());
        // Parsing the text must give the very record that was saved, which also covers the types
        // of the values.
        EXPECT_EQ(parsed.value() == gameSaveRecord(c.data), true);
    }
}

using Damage = std::function<void(Record&)>;

// Reaches into a record that is still whole: a missing grid, row or square would mean a null
// pointer here.
Record& square(Record& record, int row, int col) {
    return *record.getRecord("gridData")->getRecord(row)->getRecord(col);
}

// The expected error text matters as much as the refusal. Without it a case could pass because
// some other rule turned the record down, and the rule it is meant for would go untested.
TEST(SaveGame, ARecordThatSavingCannotProduceIsNoSavedGame) {
    const struct {
        const char* name;
        Damage damage;
        const char* error;
        std::optional<int> mode = GAME_MODE_ARCADE;  // the mode the game is loaded for
    } cases[] = {
        {"no gridData", [](Record& r) { r.erase("gridData"); }, "gridData is not a record"},
        {"gridData not a record", [](Record& r) { r.set("gridData", 5); }, "gridData is not a record"},
        {"a row missing", [](Record& r) { r.getRecord("gridData")->erase(8); }, "gridData is not 9 records"},
        {"a tenth row", [](Record& r) { r.getRecord("gridData")->setRecord(9); },
         "gridData is not 9 records"},
        {"rows under text keys",
         [](Record& r) {
             Record& grid = *r.getRecord("gridData");
             // Copied before the erase, since the row lives inside the grid. The grid then still
             // has nine entries, so it is the kind of key that gets it refused.
             Record row = *grid.getRecord(0);
             grid.erase(0);
             grid.set("0", row);
         },
         "gridData is not 9 records"},
        {"a square missing", [](Record& r) { r.getRecord("gridData")->getRecord(4)->erase(0); },
         "row 4 is not 9 records"},
        {"a square that is a number", [](Record& r) { r.getRecord("gridData")->getRecord(4)->set(3, 1); },
         "row 4 is not 9"},
        {"unknown value 8", [](Record& r) { square(r, 3, 4).set("value", 8); },
         "square (3, 4) holds the unknown value 8"},
        {"unknown value -25", [](Record& r) { square(r, 3, 4).set("value", -25); }, "unknown value -25"},
        {"lowest int", [](Record& r) { square(r, 3, 4).set("value", INT_MIN); }, "unknown value"},
        {"value beyond int", [](Record& r) { square(r, 3, 4).set("value", 1e12); },
         "value is not an integer"},
        {"fractional value", [](Record& r) { square(r, 3, 4).set("value", 2.5); }, "value is not an integer"},
        {"value as text", [](Record& r) { square(r, 3, 4).set("value", "3"); }, "value is not an integer"},
        {"colour on a normal piece", [](Record& r) { square(r, 0, 0).set("colorValue", 3); },
         "impossible colorValue 3"},
        {"multi-destroy without colour", [](Record& r) { square(r, 1, 1).set("colorValue", 0); },
         "impossible colorValue 0"},
        {"announced multi-destroy without colour", [](Record& r) { square(r, 7, 0).erase("colorValue"); },
         "(7, 0) has the impossible colorValue 0"},
        {"multi-destroy of colour 9", [](Record& r) { square(r, 1, 1).set("colorValue", 9); },
         "impossible colorValue 9"},
        {"countdown on a bomb", [](Record& r) { square(r, 3, 3).set("timedValue", 4); },
         "(3, 3) has the impossible timedValue 4"},
        {"countdown above 9", [](Record& r) { square(r, 5, 5).set("timedValue", 10); },
         "impossible timedValue 10"},
        {"countdown below 0", [](Record& r) { square(r, 5, 6).set("timedValue", -3); },
         "impossible timedValue -3"},
        {"countdown on a next piece", [](Record& r) { square(r, 6, 0).set("timedValue", 2); },
         "impossible timedValue 2"},
        {"countdown on an empty square", [](Record& r) { square(r, 4, 0).set("timedValue", 0); },
         "impossible timedValue 0"},
        {"four ordinary next pieces", [](Record& r) { square(r, 4, 0).set("value", -1); },
         "4 ordinary next pieces"},
        {"21 reserved squares with few pieces",
         [](Record& r) {
             // Fills (2, 0) to (3, 4) and overwrites the pieces at (2, 2) and (3, 3). The 4
             // specials in row 7 become 18, and with 3 ordinary next pieces 21 squares are
             // reserved. The 10 landed pieces fall to 8, which leaves 81 - 21 - 8 = 52 empty
             // squares, the numbers in the expected error.
             for (int i = 0; i < 14; ++i) square(r, 2 + i / 9, i % 9).set("value", -SPECIAL_PIECE_BOMB);
         },
         "18 special pieces are announced with 52 empty squares"},
        // No mode to meet, so that the board is what refuses it.
        {"special piece in classic", [](Record& r) { r.set("gameMode", GAME_MODE_CLASSIC); },
         "arcade piece in a classic game", std::nullopt},
        {"unknown mode", [](Record& r) { r.set("gameMode", 2); }, "gameMode 2 is no game mode"},
        {"no mode", [](Record& r) { r.erase("gameMode"); }, "has no gameMode"},
        {"another mode's game", [](Record& r) { r.set("gameMode", GAME_MODE_CLASSIC); },
         "mode 0 is saved for mode 1"},
        {"gameOver as text", [](Record& r) { r.set("gameOver", "false"); }, "gameOver is not a boolean"},
        {"no gameOver", [](Record& r) { r.erase("gameOver"); }, "gameOver is not a boolean"},
        {"no score", [](Record& r) { r.erase("score"); }, "has no score"},
        {"negative score", [](Record& r) { r.set("score", -1); }, "score is below 0"},
        {"score beyond int", [](Record& r) { r.set("score", 4294967296.0); }, "score is not an integer"},
        {"level as text", [](Record& r) { r.set("level", "6"); }, "level is not an integer"},
        {"score past its cap", [](Record& r) { r.set("score", MAX_SAVED_COUNT + 1); }, "score is above"},
        {"moves at the top of int", [](Record& r) { r.set("moves", INT_MAX); }, "moves is above"},
        {"level past its cap", [](Record& r) { r.set("level", MAX_SAVED_LEVEL + 1); }, "level is above"},
        {"levelScore past its cap", [](Record& r) { r.set("levelScore", MAX_SAVED_COUNT + 1); },
         "levelScore is above"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, so that damage does not carry over to the next.
        Record record = gameSaveRecord(everyKindOfSquare());
        c.damage(record);
        const SavedGameRead read = readGameSaveRecord(record, c.mode);
        EXPECT_FALSE(read.data);
        // The case gives just a part of the message, so the wording around it may change.
        EXPECT_NE(read.error.find(c.error), std::string::npos) << read.error;
    }
}

// Nine special pieces earned by nine lines since the last landing: the lines' other squares
// are empty but for the one batch announced since. One piece more cannot be.
TEST(SaveGame, AnnouncedSpecialPiecesLeaveTheirLinesEmpty) {
    // With 27 pieces, 3 next pieces and 9 specials 42 squares are empty, which is accepted; with
    // 28 pieces 41 are left, which is not. The pair pins the limit from both sides.
    for (const int pieces : {27, 28}) {
        SCOPED_TRACE(pieces);
        GameSaveData data;
        data.gameMode = GAME_MODE_ARCADE;
        for (int i = 0; i < BOARD_SQUARES; ++i) {
            int& value = data.gridData[i / BOARD_COLS][i % BOARD_COLS].value;
            // Fills the board in reading order: landed pieces, then one batch of ordinary next
            // pieces, then nine announced specials, the rest staying empty.
            if (i < pieces) {
                value = 1 + i % MAX_PIECE_TYPES;
            } else if (i < pieces + NEXT_PIECES) {
                value = -1;
            } else if (i < pieces + NEXT_PIECES + 9) {
                value = -SPECIAL_PIECE_MULTI_COLOR;
            }
        }
        const SavedGameRead read = readGameSaveRecord(gameSaveRecord(data), GAME_MODE_ARCADE);
        EXPECT_EQ(read.data.has_value(), pieces == 27) << read.error;
    }
}

// Missing counters read as 0 moves, level 1 and level score 0. Values below the range come back as
// they were stored, such as -4 moves, so code that continues a game cannot expect the reader to
// have raised them. The last case shows that an unknown key is ignored and the counters keep their
// saved values.
TEST(SaveGame, CountersThatContinuingRepairsMayBeMissingOrLow) {
    const struct {
        const char* name;
        Damage change;
        int moves, level, levelScore;
    } cases[] = {
        {"all missing",
         [](Record& r) {
             r.erase("moves");
             r.erase("level");
             r.erase("levelScore");
         },
         0, 1, 0},
        {"below range",
         [](Record& r) {
             r.set("moves", -4);
             r.set("level", 0);
             r.set("levelScore", -10);
         },
         -4, 0, -10},
        {"unknown keys beside them", [](Record& r) { r.set("version", 2); }, 567, 6, 45},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Record record = gameSaveRecord(everyKindOfSquare());
        c.change(record);
        const SavedGameRead read = readGameSaveRecord(record, GAME_MODE_ARCADE);
        ASSERT_TRUE(read.data) << read.error;
        EXPECT_EQ(read.data->moves, c.moves);
        EXPECT_EQ(read.data->level, c.level);
        EXPECT_EQ(read.data->levelScore, c.levelScore);
    }
}

// The empty record still counts as one of the row's nine, so the shape check passes. The square
// held a 1 before, so the 0 read back comes from the missing value, and the missing countdown
// reads as -1, not as a stone's 0.
TEST(SaveGame, ASquareWithoutItsValueIsEmpty) {
    Record record = gameSaveRecord(everyKindOfSquare());
    Record& row = *record.getRecord("gridData")->getRecord(0);
    row.set(0, Record{});
    const SavedGameRead read = readGameSaveRecord(record, GAME_MODE_ARCADE);
    ASSERT_TRUE(read.data) << read.error;
    EXPECT_EQ(read.data->gridData[0][0].value, 0);
    EXPECT_EQ(read.data->gridData[0][0].timedValue, -1);
}

}  // namespace
}  // namespace game
