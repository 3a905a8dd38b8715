// Whatever the saved-game loader accepts must be a game that saving could have written:
// saved again it reads back the same, and its text is stable. The loader is built in alone,
// so that the target needs nothing above the record text.
//   build/fuzz/bin/saved_game_fuzz fuzz/corpus-work/saved-game -dict=fuzz/record.dict
// with fuzz/corpus-work/saved-game a working copy of fuzz/corpus/saved-game.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/data/RecordText.h"
#include "game/rules/SaveGame.h"

namespace {

[[noreturn]] void fault(const char* what, std::string_view detail) {
    std::fprintf(stderr, "saved_game_fuzz: %s\n%.*s\n", what, static_cast<int>(detail.size()), detail.data());
    std::abort();
}

bool sameGame(const game::GameSaveData& a, const game::GameSaveData& b) {
    return game::gameSaveRecord(a) == game::gameSaveRecord(b);
}

void checkAccepted(const game::GameSaveData& data, int mode, std::string_view input) {
    if (data.gameMode != mode) fault("a game of another mode was accepted", input);
    int announced = 0, announcedSpecial = 0, empty = 0;
    for (const auto& row : data.gridData)
        for (const game::GameSaveSquare& square : row) {
            if (square.value < -game::SPECIAL_PIECE_MEGA_BOMB || square.value > game::SPECIAL_PIECE_MEGA_BOMB)
                fault("a square value out of range was accepted", input);
            if (square.value < 0 && square.value >= -game::MAX_PIECE_TYPES) ++announced;
            if (square.value < -game::MAX_PIECE_TYPES) ++announcedSpecial;
            if (square.value == 0) ++empty;
            if (square.timedValue != -1 && !game::isNormalPieceValue(square.value))
                fault("a countdown on no ordinary piece was accepted", input);
        }
    if (announced > game::NEXT_PIECES) fault("too many next pieces were accepted", input);
    if (empty + game::NEXT_PIECES < 5 * announcedSpecial)
        fault("more special pieces than their lines leave room for were accepted", input);
    if (data.score < 0 || data.score > game::MAX_SAVED_COUNT || data.moves > game::MAX_SAVED_COUNT ||
        data.levelScore > game::MAX_SAVED_COUNT || data.level > game::MAX_SAVED_LEVEL)
        fault("a count out of range was accepted", input);

    const std::string text = game::gameSaveText(data);
    if (text.empty()) fault("an accepted game cannot be written", input);
    const game::SavedGameRead again = game::readGameSaveText(text, mode);
    if (!again.data) fault("a written game does not read back", again.error);
    if (!sameGame(*again.data, data)) fault("a game changed through its text", text);
    if (game::gameSaveText(*again.data) != text) fault("a game's text changed when written again", text);
}

}  // namespace

// What the loader reports of the values it repairs goes into log lines, which no stored text may break.
void checkRepairsAreLoggable(const game::SavedGameRead& read, std::string_view input) {
    for (const game::ValueRepair& repair : read.repairs)
        for (const std::string* part : {&repair.key, &repair.found, &repair.used})
            for (const unsigned char c : *part)
                if (c < 0x20 || c == 0x7f) fault("a repair report holds a control character", input);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(bytes), size);
    bool acceptedOnce = false;
    for (int mode : {game::GAME_MODE_CLASSIC, game::GAME_MODE_ARCADE}) {
        const game::SavedGameRead read = game::readGameSaveText(input, mode);
        if (!read.data) {
            if (read.error.empty()) fault("a refusal without a reason", input);
            continue;
        }
        if (acceptedOnce) fault("one text was accepted as a game of both modes", input);
        acceptedOnce = true;
        checkAccepted(*read.data, mode, input);
        checkRepairsAreLoggable(read, input);
    }
    // Without a mode to meet, a record is refused only for what it holds.
    const game::SavedGameRead any = game::readGameSaveText(input, std::nullopt);
    if (any.data.has_value() != acceptedOnce) fault("the mode check refused a game of its own mode", input);
    return 0;
}
