/*
 * Stores settings, player state and saved games, and turns what goes wrong into log lines and
 * player notices. Loading runs in stages: text from a file or cloud string, then a parsed record,
 * then typed values in which unusable entries are replaced and noted. Content that does not read
 * is moved aside so that the next save cannot destroy it; if a file cannot be moved, its name
 * enters unreplaceable_ and saveFile refuses it. Notices queue up until takeNotice hands them out,
 * oldest first. startUp replaces both shared records, so changes made to them earlier are lost.
 */
#include "game/GameData.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

#include "engine/data/KeptAside.h"
#include "engine/data/RecordText.h"
#include "game/rules/SaveGame.h"
#include "sv/util/Failure.h"
#include "sv/util/Logger.h"

namespace game {

namespace {

using engine::Record;

// Ties a stored key name to the GameState field it fills, so that loading, saving and access by
// name all work from the same tables.
template <class T>
struct StateKey {
    const char* name;
    std::optional<T> GameState::*field;
};

// A flag of GameState that is not listed here is neither loaded nor saved, and its stored key
// would be dropped as unknown. The names are the stored format: renaming one makes existing files
// read as unset for that flag.
constexpr StateKey<bool> kStateFlags[] = {
    {"firstRun", &GameState::firstRun},
    {"showedTutorial", &GameState::showedTutorial},
    {"showedFirstHelp", &GameState::showedFirstHelp},
    {"showedMatch4Help", &GameState::showedMatch4Help},
    {"didRateApp", &GameState::didRateApp},
    {"didLikeApp", &GameState::didLikeApp},
    {"didLikeAmberleaf", &GameState::didLikeAmberleaf},
    {"didFollowTwitter", &GameState::didFollowTwitter},
    {"didShareFB", &GameState::didShareFB},
    {"showedGameCircleDialog", &GameState::showedGameCircleDialog},
    {"isFirstFBLogin", &GameState::isFirstFBLogin},
};

// Counters stand apart from the flags because they load through counterOf, with its range check,
// and cannot be reached by stateFlag or setStateFlag.
constexpr StateKey<int> kStateCounters[] = {
    {"rewardCheckCount", &GameState::rewardCheckCount},
    {"selectedPiecesSet", &GameState::selectedPiecesSet},
};

const StateKey<bool>& stateFlagKey(const std::string& name) {
    const auto found = std::find_if(std::begin(kStateFlags), std::end(kStateFlags),
                                    [&](const StateKey<bool>& key) { return name == key.name; });
    // Checked before the dereference, because the end of the table is no key.
    sv::assertThat(found != std::end(kStateFlags), "unknown state flag!");
    return *found;
}

// Notes a stored value that was not taken as it stood.
void noteRepair(std::vector<ValueRepair>* repairs, const std::string& key, const engine::RecordValue& found,
                std::string used) {
    if (repairs) repairs->push_back({key, describeStoredValue(found), std::move(used)});
}

// Goes through describeStoredValue so that the value used is written in the same form as the value
// found.
std::string shortestNumber(double number) { return describeStoredValue(engine::RecordValue(number)); }

// A counter only ever counts up from 0, and one that play could not have reached would
// overflow when counted on.
std::optional<int> counterOf(const Record& record, const char* key, std::vector<ValueRepair>* repairs) {
    const engine::RecordValue* value = record.find(key);
    if (!value) return std::nullopt;
    const std::optional<std::int64_t> number = value->asInteger();
    // The range is checked on the 64-bit number, before the cast to int could change it. A stored
    // -1 is noted and reads as unset, while 0 is accepted.
    if (!number || *number < 0 || *number > MAX_SAVED_COUNT) {
        noteRepair(repairs, key, *value, "read as unset");
        return std::nullopt;
    }
    return static_cast<int>(*number);
}

double volumeOf(const Record& record, const char* key, std::vector<ValueRepair>* repairs) {
    const engine::RecordValue* value = record.find(key);
    // A missing volume gives 1 without a note, unlike the 0.8 of a fresh GameConfig.
    if (!value) return 1.0;
    const std::optional<double> volume = value->asNumber();
    // Not-a-number has to be caught here, since std::clamp would pass it through. Infinities are
    // refused too, rather than clamped to an end of the range.
    if (!volume || !std::isfinite(*volume)) {
        noteRepair(repairs, key, *value, "read as 1");
        return 1.0;
    }
    // A stored 1.5 is held to 1 and noted as "read as 1"; 0.4 comes back unchanged and leaves no
    // note.
    const double held = std::clamp(*volume, 0.0, 1.0);
    if (held != *volume) noteRepair(repairs, key, *value, "read as " + shortestNumber(held));
    return held;
}

// A switch that holds no boolean is off.
bool switchOf(const Record& record, const char* key, std::vector<ValueRepair>* repairs) {
    const engine::RecordValue* value = record.find(key);
    if (!value) return false;
    // A missing switch was already answered without a note; a value of another kind also ends as
    // false, but is noted.
    const std::optional<bool> flag = value->asBool();
    if (!flag) noteRepair(repairs, key, *value, "read as false");
    return flag.value_or(false);
}

// Keys that a loader does not know are dropped, and noted.
template <class IsKnown>
void noteUnknownKeys(const Record& record, IsKnown isKnown, std::vector<ValueRepair>* repairs) {
    // The walk only produces notes, so it is skipped when nobody collects them.
    if (!repairs) return;
    for (const auto& [key, value] : record) {
        // A key may be an integer instead of a string. Such a key is never known, and is shown in
        // brackets, as "[3]".
        const std::string* name = key.string();
        if (name && isKnown(*name)) continue;
        std::string shown =
            name ? *name : std::string("[").append(std::to_string(key.integer().value_or(0))).append("]");
        noteRepair(repairs, shown, value, "dropped: no such key");
    }
}

// What the player reads when a file would not read; %s stands for the name it was kept under.
constexpr const char* kUnreadableGame = "Your saved game could not be read. It was kept aside as %s.";
constexpr const char* kUnreadableState = "Your progress could not be read. It was kept aside as %s.";
constexpr const char* kUnreadableConfig = "Your settings could not be read. They were kept aside as %s.";
constexpr const char* kUnreadableCloudStore =
    "Your saved games could not be read. They were kept aside as %s.";
constexpr const char* kKeptAsideTitle = "Saved Files";
constexpr const char* kNotSavedTitle = "Not Saved";

std::string withName(const char* text, const std::string& name) {
    std::string filled = text;
    // The text must contain "%s": without it find gives npos and replace throws. Just the first
    // one is filled in.
    filled.replace(filled.find("%s"), 2, name);
    return filled;
}

// Why saves cannot succeed, in the player's words.
std::string notSavedReason(int cause, const std::string& name) {
    // The result is the middle of a sentence that noteNotSaved completes, so it starts in lower
    // case and has no full stop.
    switch (cause) {
        case EROFS:
        case EACCES:
        case EPERM:
            return "the folder of saved files cannot be written to";
        case ENOSPC:
        case EDQUOT:
            return "the disk is full";
        case EISDIR:
        case ENOTDIR:
            return "something that is not a file stands at " + name;
        case ENOENT:
            return "the folder of saved files is gone";
        default: {
            std::string reason = std::strerror(cause);
            // Lowers the first letter to fit the sentence. The cast to unsigned char is needed
            // because std::tolower is undefined for negative char values.
            if (!reason.empty())
                reason[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(reason[0])));
            return reason;
        }
    }
}

void warn(const char* operation, const std::string& message) {
    sv::Logger::warn("GameData", operation, message);
}

std::string folderWithSlash(std::string folder) {
    // "saves" becomes "saves/" and "saves/" stays as it is, so a file name can be appended
    // directly.
    if (folder.empty()) return "./";
    if (folder.back() != '/') folder.push_back('/');
    return folder;
}

// Mode 1 gives "game1". handleGameDataConflicts accepts exactly one character after the prefix, so
// a mode number of two digits would not match there.
std::string gameKey(int gameMode) { return GameData::GAME_KEY + std::to_string(gameMode); }

}  // namespace

GameConfig defaultGameConfig() { return GameConfig{}; }

// The settings' keys, in the order of GameConfig's fields.
constexpr const char* kConfigKeys[] = {"music", "sfx", "musicVolume", "sfxVolume"};

GameConfig gameConfigFromRecord(const Record& record, std::vector<ValueRepair>* repairs) {
    // The initial values do not survive, as all four fields are assigned below: an empty record
    // gives both switches off and both volumes 1.
    GameConfig config;
    config.music = switchOf(record, kConfigKeys[0], repairs);
    config.sfx = switchOf(record, kConfigKeys[1], repairs);
    config.musicVolume = volumeOf(record, kConfigKeys[2], repairs);
    config.sfxVolume = volumeOf(record, kConfigKeys[3], repairs);
    noteUnknownKeys(
        record,
        [](const std::string& name) {
            return std::find(std::begin(kConfigKeys), std::end(kConfigKeys), name) != std::end(kConfigKeys);
        },
        repairs);
    return config;
}

Record gameConfigRecord(const GameConfig& config) {
    // The indexes must pair the same fields as in gameConfigFromRecord, or a saved setting would
    // come back in another field.
    return Record{{kConfigKeys[0], config.music},
                  {kConfigKeys[1], config.sfx},
                  {kConfigKeys[2], config.musicVolume},
                  {kConfigKeys[3], config.sfxVolume}};
}

GameState defaultGameState() {
    // The other fields stay unset, so a record made from this state holds just these two keys.
    GameState state;
    state.firstRun = true;
    state.showedTutorial = false;
    return state;
}

GameState gameStateFromRecord(const Record& record, std::vector<ValueRepair>* repairs) {
    GameState state;
    for (const auto& key : kStateFlags) {
        const engine::RecordValue* value = record.find(key.name);
        // A missing key and a value of the wrong kind both leave the flag unset, but only the
        // second is noted.
        const std::optional<bool> flag = value ? value->asBool() : std::nullopt;
        state.*key.field = flag;
        if (value && !flag) noteRepair(repairs, key.name, *value, "read as unset");
    }
    for (const auto& key : kStateCounters) state.*key.field = counterOf(record, key.name, repairs);
    // A generic lambda, because the two tables have different element types.
    const auto inTable = [](const auto& table, const std::string& name) {
        return std::any_of(std::begin(table), std::end(table),
                           [&](const auto& key) { return name == key.name; });
    };
    noteUnknownKeys(
        record,
        [&](const std::string& name) { return inTable(kStateFlags, name) || inTable(kStateCounters, name); },
        repairs);
    return state;
}

Record gameStateRecord(const GameState& state) {
    // Unset fields are left out, so they read back as unset. A flag that is set to false is
    // written, which keeps the two cases apart.
    Record record;
    for (const auto& key : kStateFlags)
        if (const auto& flag = state.*key.field) record.set(key.name, *flag);
    for (const auto& key : kStateCounters)
        if (const auto& count = state.*key.field) record.set(key.name, *count);
    return record;
}

// The file system is held by reference and the cloud by pointer, so both must outlive this object.
GameData::GameData(std::string documentsFolder, std::string brand, engine::FileSystem& files,
                   CloudStrings* cloud)
    : folder_(folderWithSlash(std::move(documentsFolder))),
      brand_(std::move(brand)),
      files_(files),
      cloud_(cloud) {}

void GameData::saveState() { saveFile(STATE_FILE, gameStateRecord(state_)); }

void GameData::saveConfig() { saveFile(CONFIG_FILE, gameConfigRecord(config_)); }

std::optional<GameState> GameData::loadState() {
    // Returns a fresh record and leaves state_ alone; startUp is what installs it. Repaired values
    // are logged but raise no notice.
    const std::optional<Record> record = loadFile(STATE_FILE, kUnreadableState);
    if (!record) return std::nullopt;
    std::vector<ValueRepair> repairs;
    GameState state = gameStateFromRecord(*record, &repairs);
    logRepairs("loadFile()", folder_ + STATE_FILE, repairs);
    return state;
}

std::optional<GameConfig> GameData::loadConfig() {
    const std::optional<Record> record = loadFile(CONFIG_FILE, kUnreadableConfig);
    if (!record) return std::nullopt;
    std::vector<ValueRepair> repairs;
    GameConfig config = gameConfigFromRecord(*record, &repairs);
    logRepairs("loadFile()", folder_ + CONFIG_FILE, repairs);
    return config;
}

bool GameData::startUp() {
    config_ = loadConfig().value_or(defaultGameConfig());
    state_ = loadState().value_or(defaultGameState());
    // Has to be read before the flag is cleared below. With no readable state file the defaults
    // answer true; a stored state that lacks the flag answers false.
    const bool firstRun = state_.firstRun.value_or(false);
    state_.firstRun = false;
    if (!state_.selectedPiecesSet) state_.selectedPiecesSet = 1;
    // Makes the cleared flag last, so that the next start answers false. It also writes a new file
    // where an unreadable one was moved away; if that move failed, saveFile leaves the old file in
    // place.
    saveState();
    // Read now, so that a saved game that does not read is kept aside and the player told
    // before choosing a mode, not only once its mode's game has begun anew.
    for (const int mode : {GAME_MODE_CLASSIC, GAME_MODE_ARCADE}) loadGame(mode);
    return firstRun;
}

// Mode 1 gives "1game-data.lua".
std::string GameData::gamePath(int gameMode) const { return std::to_string(gameMode) + GAME_FILE; }

void GameData::saveGame(int gameMode, const GameSaveData& data) {
    if (!isAndroid()) {
        // A failed file save is logged and can reach the player as a notice; the cloud call
        // returns nothing that could be checked.
        saveFile(gamePath(gameMode), gameSaveRecord(data));
    } else if (cloud_) {
        cloud_->saveGameString("", gameKey(gameMode), gameSaveText(data));
    }
}

std::optional<GameSaveData> GameData::loadGame(int gameMode) {
    std::optional<std::string> text;
    // Used only to name the origin in log lines.
    std::string source;
    if (!isAndroid()) {
        source = folder_ + gamePath(gameMode);
        text = loadText(gamePath(gameMode), kUnreadableGame);
    } else if (cloud_) {
        source = "the cloud string " + gameKey(gameMode);
        text = cloud_->getGameString("", gameKey(gameMode));
        // An empty string means no saved game, which is also how keepCloudStringAside leaves a
        // key, so a rejected game is not reported again on the next load.
        if (text->empty()) text.reset();
    }
    if (!text) return std::nullopt;
    SavedGameRead read = readGameSaveText(*text, gameMode);
    if (!read.data) {
        warn("loadGame()", "no saved game in " + source + ": " + read.error);
        // Here cloud_ is known to be set, since on Android the text can only have come from it.
        // keepCloudStringAside relies on that and does not check.
        if (isAndroid()) {
            keepCloudStringAside(gameKey(gameMode), *text);
        } else {
            keepFileAside(gamePath(gameMode), kUnreadableGame);
        }
    }
    // Reached for a rejected game too, so any repairs noted before the rejection are logged as
    // well; the result is then empty.
    logRepairs("loadGame()", source, read.repairs);
    return std::move(read.data);
}

std::optional<SavedDataNotice> GameData::takeNotice() {
    if (notices_.empty()) return std::nullopt;
    // Moved out before the erase, which destroys the front element.
    SavedDataNotice notice = std::move(notices_.front());
    notices_.erase(notices_.begin());
    return notice;
}

void GameData::tellSavedGamesKeptAside(const std::string& keptAs) {
    notices_.push_back({kKeptAsideTitle, withName(kUnreadableCloudStore, keptAs)});
}

void GameData::handleGameDataConflicts(const std::string& map, const std::string& key,
                                       const std::string& localValue, const std::string& cloudValue) {
    if (!isAndroid() || !cloud_) return;
    // The length test comes first and guarantees that key[4] exists below. "game1" passes; a key
    // with a ".broken" ending is too long and is ignored.
    if (key.size() != 5 || key.compare(0, 4, GAME_KEY) != 0) return;
    // A copy for a mode must be a game of that mode to count; other keys of the form are
    // settled by level alone.
    std::optional<int> mode;
    // Works on single characters, so both mode numbers must be single digits. For another
    // character the mode stays empty.
    if (key[4] == '0' + GAME_MODE_CLASSIC || key[4] == '0' + GAME_MODE_ARCADE) mode = key[4] - '0';
    const std::optional<GameSaveData> local = readGameSaveText(localValue, mode).data;
    const std::optional<GameSaveData> fromCloud = readGameSaveText(cloudValue, mode).data;
    // With local level 5 and cloud level 7 the cloud wins; at 5 and 5 the device wins. If just one
    // copy reads, that one wins, and if neither does the answer is the cloud's.
    const bool useLocal = local && (!fromCloud || local->level >= fromCloud->level);
    cloud_->resolveWhispersyncConflict(map, key, useLocal);
}

bool GameData::stateFlag(const std::string& name) const {
    return (state_.*stateFlagKey(name).field).value_or(false);
}

// Changes the record in memory only; saveState has to follow for the flag to outlast the run.
void GameData::setStateFlag(const std::string& name, bool value) { state_.*stateFlagKey(name).field = value; }

void GameData::saveFile(const std::string& name, const Record& record) {
    const std::string path = folder_ + name;
    // Tested before anything is written, because the file there is the sole copy of data that
    // could not be moved away.
    if (unreplaceable_.contains(name)) {
        warn("saveFile()",
             "not saving over \"" + path + "\", which does not read and could not be kept aside");
        return;
    }
    // The whole text is made before the file is touched, so a record that cannot be written leaves
    // the old file intact.
    auto text = engine::writeRecordText(record);
    if (!text) {
        warn("saveFile()", "cannot write \"" + path + "\": " + text.error().message);
        noteNotSaved("the record cannot be written");
        return;
    }
    const engine::FileWrite write = engine::saveFileAtomically(files_, path, text.value());
    if (write.error.empty()) return;
    warn("saveFile()", write.error);
    // An error with inPlace set is logged only; otherwise the player is told, with the cause put
    // into words.
    if (!write.inPlace) noteNotSaved(notSavedReason(write.cause, name));
}

void GameData::noteNotSaved(const std::string& reason) {
    // The flag is never reset, so later failures appear only in the log, even when their reason
    // differs.
    if (toldNotSaved_) return;
    toldNotSaved_ = true;
    // A full disk reads "Your progress is not being saved: the disk is full."
    notices_.push_back({kNotSavedTitle, "Your progress is not being saved: " + reason + "."});
}

std::optional<std::string> GameData::loadText(const std::string& name, const char* unreadable) {
    engine::FileRead read = engine::readFileWhole(files_, folder_ + name);
    if (read.status == engine::ReadStatus::Failed) {
        warn("loadFile()", read.error);
        // What stands at the path and is no file is not the program's to move.
        if (read.failedOnAFile()) keepFileAside(name, unreadable);
    }
    // A status that is neither Ok nor Failed ends here without a log line or a notice.
    if (read.status != engine::ReadStatus::Ok) return std::nullopt;
    return std::move(read.text);
}

std::optional<Record> GameData::loadFile(const std::string& name, const char* unreadable) {
    const std::optional<std::string> text = loadText(name, unreadable);
    if (!text) return std::nullopt;
    auto parsed = engine::parseRecordText(*text);
    if (!parsed) {
        warn("loadFile()", "\"" + folder_ + name + "\" does not read: " + parsed.error().message);
        // The file was read but is no record. loadGame does not come through here: it takes its
        // text from loadText and handles rejection itself.
        keepFileAside(name, unreadable);
        return std::nullopt;
    }
    return std::move(parsed).value();
}

void GameData::keepFileAside(const std::string& name, const char* unreadable) {
    const engine::KeptAside kept = engine::keepAside(files_, folder_ + name);
    if (!kept.kept()) {
        warn("loadFile()", kept.error);
        // Holds the bare name, the same form that saveFile looks up. Nothing removes it again, so
        // the file stays protected for the life of this object.
        unreplaceable_.insert(name);
        // Shares the once-only notice with failed saves, so whichever comes first is the one the
        // player sees.
        noteNotSaved("the unreadable " + name + " could not be kept aside");
        return;
    }
    warn("loadFile()", "kept \"" + folder_ + name + "\" aside as \"" + kept.path + "\"");
    // Shows the name without the folder; the log line above has the full path.
    notices_.push_back({kKeptAsideTitle, withName(unreadable, engine::brokenName(name))});
}

// The cloud keeps the newest few rejected strings under the key followed by ".broken", as
// files are kept; the key itself is emptied, which reads as no saved game.
void GameData::keepCloudStringAside(const std::string& key, const std::string& text) {
    // Runs from the oldest slot down, so each string is copied before its slot is overwritten.
    // With three copies, slot 1 moves to 2, then slot 0 to 1, and slot 0 is free for the new text.
    // Empty slots are not copied.
    for (int age = engine::kBrokenCopies - 1; age > 0; --age) {
        const std::string older = cloud_->getGameString("", engine::brokenName(key, age - 1));
        if (!older.empty()) cloud_->saveGameString("", engine::brokenName(key, age), older);
    }
    // The copy is stored before the key is emptied; in the reverse order, an interruption between
    // the two calls would lose the text.
    cloud_->saveGameString("", engine::brokenName(key), text);
    cloud_->saveGameString("", key, "");
    warn("loadGame()", "kept the cloud string " + key + " aside as " + engine::brokenName(key));
    notices_.push_back(
        {kKeptAsideTitle, withName(kUnreadableGame, "the cloud string " + engine::brokenName(key))});
}

void GameData::logRepairs(const char* operation, const std::string& source,
                          const std::vector<ValueRepair>& repairs) const {
    // Gives one line per value, shaped like: "./config-data.lua": sfxVolume = 1.5 read as 1.
    for (const ValueRepair& repair : repairs)
        warn(operation, "\"" + source + "\": " + repair.key + " = " + repair.found + " " + repair.used);
}

}  // namespace game
