#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/data/AtomicFile.h"
#include "engine/data/Record.h"
#include "game/CloudStrings.h"
#include "game/rules/GameSaveData.h"
#include "game/rules/LinesEnginePorts.h"
#include "game/rules/SaveGame.h"

// `GameData`: the one place where settings, player state and saved games are stored.
namespace game {

// `gameConfig`: sound switches and master volumes (0 to 1).
struct GameConfig {
    bool music = true;
    bool sfx = true;
    double musicVolume = 0.8;
    double sfxVolume = 0.8;
};

GameConfig defaultGameConfig();

// A stored settings record replaces the defaults whole: a switch that is missing or not a
// boolean is off, a volume that is missing or not a finite number is 1, and volumes are
// held to 0 to 1. Each stored value not taken as it stood (unknown keys too) is added to
// `repairs` when given.
GameConfig gameConfigFromRecord(const engine::Record& record, std::vector<ValueRepair>* repairs = nullptr);
engine::Record gameConfigRecord(const GameConfig& config);

// `state`: persistent flags and counters. Every key is optional; an unset key reads as unset.
struct GameState {
    std::optional<bool> firstRun;
    std::optional<bool> showedTutorial;
    std::optional<bool> showedFirstHelp;
    std::optional<bool> showedMatch4Help;
    std::optional<int> rewardCheckCount;
    std::optional<int> selectedPiecesSet;
    std::optional<bool> didRateApp;
    std::optional<bool> didLikeApp;
    std::optional<bool> didLikeAmberleaf;
    std::optional<bool> didFollowTwitter;
    std::optional<bool> didShareFB;
    std::optional<bool> showedGameCircleDialog;
    std::optional<bool> isFirstFBLogin;

    friend bool operator==(const GameState&, const GameState&) = default;
};

// `firstRun` true and `showedTutorial` false.
GameState defaultGameState();

// A stored state record replaces the defaults whole; a key holding a value of the wrong
// kind (or a counter that is no integer, or below 0 or above MAX_SAVED_COUNT) reads as
// unset, and unknown keys are dropped; each of these is added to `repairs` when given.
GameState gameStateFromRecord(const engine::Record& record, std::vector<ValueRepair>* repairs = nullptr);

// What the player is told about the saved files, through the game's message dialog.
struct SavedDataNotice {
    std::string title;
    std::string text;
    friend bool operator==(const SavedDataNotice&, const SavedDataNotice&) = default;
};
engine::Record gameStateRecord(const GameState& state);

class GameData final : public GameDataPort {
  public:
    static constexpr const char* STATE_FILE = "state-data.lua";
    static constexpr const char* CONFIG_FILE = "config-data.lua";
    static constexpr const char* GAME_FILE = "game-data.lua";  // after the mode number
    static constexpr const char* GAME_KEY = "game";            // before the mode number

    // `documentsFolder` empty means the working folder. On Android (`brand` "Android") the
    // saved games live in `cloud`, borrowed; without one they are neither kept nor found.
    GameData(std::string documentsFolder, std::string brand,
             engine::FileSystem& files = engine::posixFileSystem(), CloudStrings* cloud = nullptr);

    // The folder with its closing "/": "./" when no documents folder was given.
    const std::string& folder() const { return folder_; }

    // The shared records, `state` and `gameConfig`; their defaults until replaced.
    GameState& state() { return state_; }
    const GameState& state() const { return state_; }
    GameConfig& config() { return config_; }
    const GameConfig& config() const { return config_; }

    // Writes the shared record; a failure is logged and the old file stays.
    void saveState() override;
    void saveConfig();
    // The record stored in its file; none when there is none or it does not read. A file that
    // does not read is kept aside (NAME.broken) and the player told; a value that is not taken
    // as it stood is logged, naming the file, the key and what is used instead.
    std::optional<GameState> loadState();
    std::optional<GameConfig> loadConfig();

    // The start-up's share: `gameConfig` and `state` become the stored records, or their
    // defaults when none reads; the first-run flag is taken out of `state` (answered, then
    // stored false), an unset piece set becomes 1, and `state` is saved. The saved games are
    // read as well, for their checks alone.
    bool startUp();

    void saveGame(int gameMode, const GameSaveData& data) override;
    // The mode's saved game; none when there is none or it does not make sense. One that does
    // not is kept aside, as a file of the folder or as a cloud string under the key followed by
    // ".broken", and the player told.
    std::optional<GameSaveData> loadGame(int gameMode) override;

    // The next thing the player must be told about the saved files, taken: that a file could
    // not be read and was kept aside (each such file once), or that progress is not being saved
    // and why (once per run, at the first save that could not be made). None when all is well.
    std::optional<SavedDataNotice> takeNotice();
    bool hasNotice() const { return !notices_.empty(); }
    // A file that the cloud store could not read, kept aside at `keptAs` (a file name).
    void tellSavedGamesKeptAside(const std::string& keptAs);

    // The cloud's conflict listener: for the saved-game keys ("game" and one character) the
    // copy with the higher level wins, the device's on equal levels, and a copy that does not
    // read loses. Nothing off Android or for any other key.
    void handleGameDataConflicts(const std::string& map, const std::string& key,
                                 const std::string& localValue, const std::string& cloudValue);

    // The boolean keys of `state` by name, for the rules engine; unset reads false.
    bool stateFlag(const std::string& name) const override;
    void setStateFlag(const std::string& name, bool value) override;

  private:
    bool isAndroid() const { return brand_ == "Android"; }
    std::string gamePath(int gameMode) const;
    void saveFile(const std::string& name, const engine::Record& record);
    // The text of a file of the folder; none when it is missing or cannot be read.
    std::optional<std::string> loadText(const std::string& name, const char* unreadable);
    std::optional<engine::Record> loadFile(const std::string& name, const char* unreadable);
    // Moves a file of the folder that does not read out of the way of the next save; `unreadable`
    // is the notice's text, with %s for the kept name.
    void keepFileAside(const std::string& name, const char* unreadable);
    void keepCloudStringAside(const std::string& key, const std::string& text);
    void logRepairs(const char* operation, const std::string& source,
                    const std::vector<ValueRepair>& repairs) const;
    void noteNotSaved(const std::string& reason);

    std::string folder_;
    std::string brand_;
    engine::FileSystem& files_;
    CloudStrings* cloud_;
    GameState state_ = defaultGameState();
    GameConfig config_ = defaultGameConfig();

    std::vector<SavedDataNotice> notices_;
    bool toldNotSaved_ = false;
    // Files that do not read and could not be moved aside: saving over them would lose them.
    std::set<std::string> unreplaceable_;
};

}  // namespace game
