#include "game/GameData.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "engine/data/RecordText.h"
#include "game/rules/SaveGame.h"
#include "sv/util/Failure.h"
#include "sv/util/Logger.h"

namespace game {

namespace {

using engine::Record;

template <class T>
struct StateKey {
    const char* name;
    std::optional<T> GameState::*field;
};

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

constexpr StateKey<int> kStateCounters[] = {
    {"rewardCheckCount", &GameState::rewardCheckCount},
    {"selectedPiecesSet", &GameState::selectedPiecesSet},
};

const StateKey<bool>& stateFlagKey(const std::string& name) {
    const auto found = std::find_if(std::begin(kStateFlags), std::end(kStateFlags),
                                    [&](const StateKey<bool>& key) { return name == key.name; });
    sv::assertThat(found != std::end(kStateFlags), "unknown state flag!");
    return *found;
}

// A counter only ever counts up from 0, and one that play could not have reached would
// overflow when counted on.
std::optional<int> counterOf(const Record& record, const char* key) {
    const std::optional<std::int64_t> number = record.getInteger(key);
    if (!number || *number < 0 || *number > MAX_SAVED_COUNT) return std::nullopt;
    return static_cast<int>(*number);
}

double volumeOf(const Record& record, const char* key) {
    const std::optional<double> volume = record.getNumber(key);
    if (!volume || !std::isfinite(*volume)) return 1.0;
    return std::clamp(*volume, 0.0, 1.0);
}

void warn(const char* operation, const std::string& message) {
    sv::Logger::warn("GameData", operation, message);
}

std::string folderWithSlash(std::string folder) {
    if (folder.empty()) return "./";
    if (folder.back() != '/') folder.push_back('/');
    return folder;
}

std::string gameKey(int gameMode) { return GameData::GAME_KEY + std::to_string(gameMode); }

}  // namespace

GameConfig defaultGameConfig() { return GameConfig{}; }

GameConfig gameConfigFromRecord(const Record& record) {
    GameConfig config;
    config.music = record.getBool("music").value_or(false);
    config.sfx = record.getBool("sfx").value_or(false);
    config.musicVolume = volumeOf(record, "musicVolume");
    config.sfxVolume = volumeOf(record, "sfxVolume");
    return config;
}

Record gameConfigRecord(const GameConfig& config) {
    return Record{{"music", config.music},
                  {"sfx", config.sfx},
                  {"musicVolume", config.musicVolume},
                  {"sfxVolume", config.sfxVolume}};
}

GameState defaultGameState() {
    GameState state;
    state.firstRun = true;
    state.showedTutorial = false;
    return state;
}

GameState gameStateFromRecord(const Record& record) {
    GameState state;
    for (const auto& key : kStateFlags) state.*key.field = record.getBool(key.name);
    for (const auto& key : kStateCounters) state.*key.field = counterOf(record, key.name);
    return state;
}

Record gameStateRecord(const GameState& state) {
    Record record;
    for (const auto& key : kStateFlags)
        if (const auto& flag = state.*key.field) record.set(key.name, *flag);
    for (const auto& key : kStateCounters)
        if (const auto& count = state.*key.field) record.set(key.name, *count);
    return record;
}

GameData::GameData(std::string documentsFolder, std::string brand, engine::FileSystem& files,
                   CloudStrings* cloud)
    : folder_(folderWithSlash(std::move(documentsFolder))),
      brand_(std::move(brand)),
      files_(files),
      cloud_(cloud) {}

void GameData::saveState() { saveFile(STATE_FILE, gameStateRecord(state_)); }

void GameData::saveConfig() { saveFile(CONFIG_FILE, gameConfigRecord(config_)); }

std::optional<GameState> GameData::loadState() const {
    const std::optional<Record> record = loadFile(STATE_FILE);
    if (!record) return std::nullopt;
    return gameStateFromRecord(*record);
}

std::optional<GameConfig> GameData::loadConfig() const {
    const std::optional<Record> record = loadFile(CONFIG_FILE);
    if (!record) return std::nullopt;
    return gameConfigFromRecord(*record);
}

bool GameData::startUp() {
    config_ = loadConfig().value_or(defaultGameConfig());
    state_ = loadState().value_or(defaultGameState());
    const bool firstRun = state_.firstRun.value_or(false);
    state_.firstRun = false;
    if (!state_.selectedPiecesSet) state_.selectedPiecesSet = 1;
    saveState();
    return firstRun;
}

std::string GameData::gamePath(int gameMode) const { return std::to_string(gameMode) + GAME_FILE; }

void GameData::saveGame(int gameMode, const GameSaveData& data) {
    if (!isAndroid()) {
        saveFile(gamePath(gameMode), gameSaveRecord(data));
    } else if (cloud_) {
        cloud_->saveGameString("", gameKey(gameMode), gameSaveText(data));
    }
}

std::optional<GameSaveData> GameData::loadGame(int gameMode) {
    std::optional<std::string> text;
    std::string source;
    if (!isAndroid()) {
        source = folder_ + gamePath(gameMode);
        text = loadText(gamePath(gameMode));
    } else if (cloud_) {
        source = "the cloud string " + gameKey(gameMode);
        text = cloud_->getGameString("", gameKey(gameMode));
        if (text->empty()) text.reset();
    }
    if (!text) return std::nullopt;
    SavedGameRead read = readGameSaveText(*text, gameMode);
    if (!read.data) warn("loadGame()", "no saved game in " + source + ": " + read.error);
    return std::move(read.data);
}

void GameData::handleGameDataConflicts(const std::string& map, const std::string& key,
                                       const std::string& localValue, const std::string& cloudValue) {
    if (!isAndroid() || !cloud_) return;
    if (key.size() != 5 || key.compare(0, 4, GAME_KEY) != 0) return;
    // A copy for a mode must be a game of that mode to count; other keys of the form are
    // settled by level alone.
    std::optional<int> mode;
    if (key[4] == '0' + GAME_MODE_CLASSIC || key[4] == '0' + GAME_MODE_ARCADE) mode = key[4] - '0';
    const std::optional<GameSaveData> local = readGameSaveText(localValue, mode).data;
    const std::optional<GameSaveData> fromCloud = readGameSaveText(cloudValue, mode).data;
    const bool useLocal = local && (!fromCloud || local->level >= fromCloud->level);
    cloud_->resolveWhispersyncConflict(map, key, useLocal);
}

bool GameData::stateFlag(const std::string& name) const {
    return (state_.*stateFlagKey(name).field).value_or(false);
}

void GameData::setStateFlag(const std::string& name, bool value) { state_.*stateFlagKey(name).field = value; }

void GameData::saveFile(const std::string& name, const Record& record) const {
    const std::string path = folder_ + name;
    auto text = engine::writeRecordText(record);
    if (!text) {
        warn("saveFile()", "cannot write \"" + path + "\": " + text.error().message);
        return;
    }
    const engine::FileError error = engine::writeFileAtomically(files_, path, text.value());
    if (!error.empty()) warn("saveFile()", error);
}

std::optional<std::string> GameData::loadText(const std::string& name) const {
    engine::FileRead read = engine::readFileWhole(files_, folder_ + name);
    if (read.status == engine::ReadStatus::Failed) warn("loadFile()", read.error);
    if (read.status != engine::ReadStatus::Ok) return std::nullopt;
    return std::move(read.text);
}

std::optional<Record> GameData::loadFile(const std::string& name) const {
    const std::optional<std::string> text = loadText(name);
    if (!text) return std::nullopt;
    auto parsed = engine::parseRecordText(*text);
    if (!parsed) {
        warn("loadFile()", "\"" + folder_ + name + "\" does not read: " + parsed.error().message);
        return std::nullopt;
    }
    return std::move(parsed).value();
}

}  // namespace game
