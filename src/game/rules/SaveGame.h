#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/Record.h"
#include "game/rules/GameSaveData.h"

// The saved game of a mode as a record (`gameSaveData`) and as text, and the checks that
// keep a damaged or impossible one from being continued.
namespace game {

// Highest count a countdown piece is given; undo only brings a count back up to it.
inline constexpr int MAX_COUNTDOWN = COUNTDOWN_START;

// Highest score, move count and level progress a saved game may hold (and highest counter of
// the player state), and highest level: far beyond any game played, and low enough that
// playing on cannot overflow them.
inline constexpr int MAX_SAVED_COUNT = 1'000'000'000;
inline constexpr int MAX_SAVED_LEVEL = 1'000'000;

// The record as it is stored: rows and squares under the integer keys 0 to 8.
engine::Record gameSaveRecord(const GameSaveData& data);

// A stored value that a loader did not take as it stood: the key, the value found (as the
// record text shows it) and what is done instead ("read as 1", "dropped: no such key").
struct ValueRepair {
    std::string key;
    std::string found;
    std::string used;
    friend bool operator==(const ValueRepair&, const ValueRepair&) = default;
};

// A value as a log line may show it: strings quoted and escaped, never more than a few dozen
// characters, records only named.
std::string describeStoredValue(const engine::RecordValue& value);

// A saved game read back, or why it counts as none.
struct SavedGameRead {
    std::optional<GameSaveData> data;
    std::string error;
    // Counters below their range, which continuing raises.
    std::vector<ValueRepair> repairs;
};

// Accepts only what saving a game can produce. With `mode`, the record must be a game of
// that mode. Missing `moves`, `level` and `levelScore` take their starting values.
SavedGameRead readGameSaveRecord(const engine::Record& record, std::optional<int> mode);
SavedGameRead readGameSaveText(std::string_view text, std::optional<int> mode);

// The text of the record; empty only if the record could not be written.
std::string gameSaveText(const GameSaveData& data);

}  // namespace game
