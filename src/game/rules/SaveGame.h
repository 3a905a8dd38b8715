#pragma once

#include <optional>
#include <string>
#include <string_view>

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

// A saved game read back, or why it counts as none.
struct SavedGameRead {
    std::optional<GameSaveData> data;
    std::string error;
};

// Accepts only what saving a game can produce. With `mode`, the record must be a game of
// that mode. Missing `moves`, `level` and `levelScore` take their starting values.
SavedGameRead readGameSaveRecord(const engine::Record& record, std::optional<int> mode);
SavedGameRead readGameSaveText(std::string_view text, std::optional<int> mode);

// The text of the record; empty only if the record could not be written.
std::string gameSaveText(const GameSaveData& data);

}  // namespace game
