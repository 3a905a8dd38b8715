#include "game/rules/SaveGame.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "engine/data/RecordText.h"
#include "game/rules/LinesLineDetection.h"

namespace game {

namespace {

using engine::Record;
using engine::RecordValue;

bool isPieceValue(int value) {
    return isNormalPieceValue(value) || value == SPECIAL_PIECE_MULTI_DESTROY ||
           value == SPECIAL_PIECE_MULTI_COLOR || value == SPECIAL_PIECE_BOMB ||
           value == SPECIAL_PIECE_MEGA_BOMB;
}

// The colour a multi-destroy piece was given: the value of the first square of its line
// that is not a multi-colour piece, which is a special piece's own value when the line was
// made of multi-colour pieces behind it.
bool isMultiDestroyColor(int colorValue) { return isPieceValue(colorValue); }

// Reads a record's fields in order and keeps the first fault: every later read is skipped.
class Reader {
  public:
    bool ok() const { return error_.empty(); }
    std::string takeError() { return std::move(error_); }

    void fail(std::string message) {
        if (ok()) error_ = std::move(message);
    }

    // An integer of int range; a missing key gives `fallback`, or a fault without one.
    int integer(const Record& record, const char* key, std::optional<int> fallback,
                const std::string& where) {
        if (!ok()) return 0;
        const RecordValue* value = record.find(key);
        if (!value) {
            if (!fallback) fail(where + "has no " + key);
            return fallback.value_or(0);
        }
        const std::optional<std::int64_t> number = value->asInteger();
        if (!number || *number < std::numeric_limits<int>::min() ||
            *number > std::numeric_limits<int>::max()) {
            fail(where + key + " is not an integer");
            return 0;
        }
        return static_cast<int>(*number);
    }

    bool boolean(const Record& record, const char* key) {
        if (!ok()) return false;
        const std::optional<bool> flag = record.getBool(key);
        if (!flag) fail(std::string(key) + " is not a boolean");
        return flag.value_or(false);
    }

    // A record holding exactly the integer keys 0 to count - 1, each a record.
    const Record* table(const Record* record, int count, const std::string& what) {
        if (!ok()) return nullptr;
        if (!record) {
            fail(what + " is not a record");
            return nullptr;
        }
        bool exact = record->size() == static_cast<std::size_t>(count);
        for (int i = 0; exact && i < count; ++i) exact = record->getRecord(i) != nullptr;
        if (!exact)
            fail(what + " is not " + std::to_string(count) + " records keyed 0 to " +
                 std::to_string(count - 1));
        return exact ? record : nullptr;
    }

  private:
    std::string error_;
};

std::string squareName(int row, int col) {
    return "square (" + std::to_string(row) + ", " + std::to_string(col) + ") ";
}

void readSquare(Reader& reader, const Record& record, int row, int col, GameSaveSquare& square) {
    const std::string where = squareName(row, col);
    const GameSaveSquare empty;
    // An absent value is an empty square, as continuing reads it.
    square.value = reader.integer(record, "value", empty.value, where);
    square.colorValue = reader.integer(record, "colorValue", empty.colorValue, where);
    square.timedValue = reader.integer(record, "timedValue", empty.timedValue, where);
    if (!reader.ok()) return;

    // Checked before std::abs, which has no answer for the lowest int.
    const bool known = square.value == 0 ||
                       (square.value >= -SPECIAL_PIECE_MEGA_BOMB && square.value <= SPECIAL_PIECE_MEGA_BOMB &&
                        isPieceValue(std::abs(square.value)));
    const int piece = known ? std::abs(square.value) : 0;
    if (!known) {
        reader.fail(where + "holds the unknown value " + std::to_string(square.value));
    } else if (piece == SPECIAL_PIECE_MULTI_DESTROY ? !isMultiDestroyColor(square.colorValue)
                                                    : square.colorValue != 0) {
        reader.fail(where + "has the impossible colorValue " + std::to_string(square.colorValue));
    } else if (square.timedValue != -1 && !(isNormalPieceValue(square.value) && square.timedValue >= 0 &&
                                            square.timedValue <= MAX_COUNTDOWN)) {
        reader.fail(where + "has the impossible timedValue " + std::to_string(square.timedValue));
    }
}

// Squares besides its own that the line earning a special piece empties, at the least.
constexpr int kEmptiedPerSpecialPiece = 5;

// What the rules allow on a whole board: three announced ordinary pieces at the most (one
// batch; special pieces are announced one at a time, beyond it), and in classic mode
// neither special pieces nor countdowns. An announced special piece stands where its line
// was, and no piece lands until it does, so the squares that its line emptied are still
// free, but for one batch announced since.
void checkBoard(Reader& reader, const GameSaveData& data) {
    int announcedOrdinary = 0;
    int announcedSpecial = 0;
    int empty = 0;
    for (int r = 0; r < BOARD_ROWS; ++r)
        for (int c = 0; c < BOARD_COLS; ++c) {
            const GameSaveSquare& square = data.gridData[r][c];
            const int piece = std::abs(square.value);
            if (square.value < 0) ++(isNormalPieceValue(piece) ? announcedOrdinary : announcedSpecial);
            if (square.value == 0) ++empty;
            if (data.gameMode == GAME_MODE_CLASSIC && (piece > MAX_PIECE_TYPES || square.timedValue >= 0))
                reader.fail(squareName(r, c) + "holds an arcade piece in a classic game");
        }
    if (announcedOrdinary > NEXT_PIECES)
        reader.fail(std::to_string(announcedOrdinary) + " ordinary next pieces are announced");
    if (empty + NEXT_PIECES < kEmptiedPerSpecialPiece * announcedSpecial)
        reader.fail(std::to_string(announcedSpecial) + " special pieces are announced with " +
                    std::to_string(empty) + " empty squares");
}

void checkAtMost(Reader& reader, int value, int most, const char* key) {
    if (reader.ok() && value > most) reader.fail(std::string(key) + " is above " + std::to_string(most));
}

// Squares of ordinary pieces that stand in a line long enough to clear: no save leaves one, since
// a line clears as its last piece lands, and continuing keeps them as they stand.
int squaresInStandingLines(const GameSaveData& data) {
    const int minPieces = minPiecesToClear(data.gameMode, data.level);
    Board board;
    for (int r = 0; r < BOARD_ROWS; ++r)
        for (int c = 0; c < BOARD_COLS; ++c) board[r][c].value = std::max(data.gridData[r][c].value, 0);
    int squares = 0;
    for (int r = 0; r < BOARD_ROWS; ++r)
        for (int c = 0; c < BOARD_COLS; ++c)
            if (isNormalPieceValue(board[r][c].value) && canClearLine(board, r, c, minPieces)) ++squares;
    return squares;
}

// Continuing raises a counter below its lowest value to that value.
void noteRaised(std::vector<ValueRepair>& repairs, int value, int lowest, const char* key) {
    if (value < lowest)
        repairs.push_back(
            {key, std::to_string(value), "raised to " + std::to_string(lowest) + " on continuing"});
}

}  // namespace

std::string describeStoredValue(const RecordValue& value) {
    constexpr std::size_t kShownBytes = 40;
    if (const std::string* text = value.asString()) {
        if (text->size() <= kShownBytes) return engine::quoteRecordString(*text);
        return engine::quoteRecordString(text->substr(0, kShownBytes)) + "...";
    }
    if (const std::optional<bool> flag = value.asBool()) return *flag ? "true" : "false";
    if (value.isRecord()) return "a record";
    // The shortest form that reads back to the same number, as the record text writes it.
    char number[32];
    const auto written = std::to_chars(number, number + sizeof number, value.asNumber().value_or(0));
    return std::string(number, written.ptr);
}

Record gameSaveRecord(const GameSaveData& data) {
    Record grid;
    for (int r = 0; r < BOARD_ROWS; ++r) {
        Record& row = grid.setRecord(r);
        for (int c = 0; c < BOARD_COLS; ++c) {
            const GameSaveSquare& square = data.gridData[r][c];
            row.set(c, Record{{"value", square.value},
                              {"colorValue", square.colorValue},
                              {"timedValue", square.timedValue}});
        }
    }
    return Record{{"gameOver", data.gameOver},    {"gridData", std::move(grid)}, {"gameMode", data.gameMode},
                  {"score", data.score},          {"moves", data.moves},         {"level", data.level},
                  {"levelScore", data.levelScore}};
}

SavedGameRead readGameSaveRecord(const Record& record, std::optional<int> mode) {
    Reader reader;
    GameSaveData data;
    const GameSaveData start;
    data.gameOver = reader.boolean(record, "gameOver");
    data.gameMode = reader.integer(record, "gameMode", std::nullopt, "");
    if (reader.ok() && data.gameMode != GAME_MODE_CLASSIC && data.gameMode != GAME_MODE_ARCADE)
        reader.fail("gameMode " + std::to_string(data.gameMode) + " is no game mode");
    if (reader.ok() && mode && data.gameMode != *mode)
        reader.fail("a game of mode " + std::to_string(data.gameMode) + " is saved for mode " +
                    std::to_string(*mode));
    data.score = reader.integer(record, "score", std::nullopt, "");
    if (reader.ok() && data.score < 0) reader.fail("score is below 0");
    // Continuing repairs moves, level and levelScore below their range itself.
    data.moves = reader.integer(record, "moves", start.moves, "");
    data.level = reader.integer(record, "level", start.level, "");
    data.levelScore = reader.integer(record, "levelScore", start.levelScore, "");
    checkAtMost(reader, data.score, MAX_SAVED_COUNT, "score");
    checkAtMost(reader, data.moves, MAX_SAVED_COUNT, "moves");
    checkAtMost(reader, data.level, MAX_SAVED_LEVEL, "level");
    checkAtMost(reader, data.levelScore, MAX_SAVED_COUNT, "levelScore");

    const Record* grid = reader.table(record.getRecord("gridData"), BOARD_ROWS, "gridData");
    for (int r = 0; grid && r < BOARD_ROWS; ++r) {
        const Record* row = reader.table(grid->getRecord(r), BOARD_COLS, "row " + std::to_string(r));
        for (int c = 0; row && c < BOARD_COLS; ++c)
            readSquare(reader, *row->getRecord(c), r, c, data.gridData[r][c]);
    }
    if (reader.ok()) checkBoard(reader, data);

    SavedGameRead result;
    if (reader.ok()) {
        result.data = data;
        noteRaised(result.repairs, data.moves, 0, "moves");
        noteRaised(result.repairs, data.level, 1, "level");
        noteRaised(result.repairs, data.levelScore, 0, "levelScore");
        if (const int standing = squaresInStandingLines(data))
            result.repairs.push_back({"gridData", std::to_string(standing) + " squares in lines that stand",
                                      "continued as they stand"});
    } else {
        result.error = reader.takeError();
    }
    return result;
}

SavedGameRead readGameSaveText(std::string_view text, std::optional<int> mode) {
    auto parsed = engine::parseRecordText(text);
    if (!parsed) {
        SavedGameRead result;
        result.error = parsed.error().message;
        return result;
    }
    return readGameSaveRecord(parsed.value(), mode);
}

std::string gameSaveText(const GameSaveData& data) {
    auto text = engine::writeRecordText(gameSaveRecord(data));
    return text ? std::move(text).value() : std::string();
}

}  // namespace game
