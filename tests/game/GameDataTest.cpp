/*
 * Checks how GameData stores saved games, settings and player state, using temporary folders, an
 * in-memory cloud and a file system that can be made to fail. A saved game goes to a file whose
 * name starts with the number of its mode, or to a cloud string on the Android brand; settings and
 * state go to files. Many tests put a text in place, load it and compare both the result and the
 * warnings in the log. The last ones follow start-up, which joins loading and saving, and the
 * choice between a local and a cloud copy of a game.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "../engine/data/FaultyFileSystem.h"
#include "LogCapture.h"
#include "engine/core/Log.h"
#include "engine/data/RecordText.h"
#include "game/GameData.h"
#include "game/rules/SaveGame.h"

namespace game {
namespace {

using engine::Record;
using engine::testing::FaultyFileSystem;
using engine::testing::FileStep;
using engine::testing::TemporaryFolder;
using engine::testing::contentOf;
using engine::testing::put;

// An arcade game with different kinds of cells, so that a round trip covers more than a plain
// board. Only the level varies, and the tests use it to tell which of two copies they got back.
GameSaveData arcadeGame(int level) {
    GameSaveData data;
    data.gameMode = GAME_MODE_ARCADE;
    // The bad-file test looks for "value = 20" in the text of this game. Without such a cell the
    // search would give npos and the replace would throw std::out_of_range.
    data.gridData[0][0] = {20, 3, -1};
    data.gridData[0][1] = {-20, 5, -1};
    data.gridData[2][2] = {4, 0, 0};  // a stone
    data.gridData[3][3] = {2, 0, 6};
    data.gridData[4][4] = {-1, 0, -1};
    data.gridData[5][5] = {40, 0, -1};
    data.score = 250;
    data.moves = 40;
    data.level = level;
    data.levelScore = 70;
    return data;
}

std::string arcadeText(int level) { return gameSaveText(arcadeGame(level)); }

TEST(GameData, ASavedGameSurvivesSaveLoadSaveInFilesAndInTheCloud) {
    for (const char* brand : {"Desktop", "iOS", "Android"}) {
        SCOPED_TRACE(brand);
        // Folder and cloud are new for each brand, so nothing saved under one brand can pass for
        // the result of the next.
        TemporaryFolder folder;
        MemoryCloudStrings cloud;
        GameData data(folder.path().string(), brand, engine::posixFileSystem(), &cloud);
        const bool android = std::string(brand) == "Android";

        data.saveGame(GAME_MODE_ARCADE, arcadeGame(6));
        const std::string stored =
            android ? cloud.getGameString("", "game1") : contentOf(folder.file("1game-data.lua"));
        EXPECT_FALSE(stored.empty());
        // A game is stored in exactly one place: the file exists where the cloud string is empty,
        // and the other way round.
        EXPECT_EQ(std::filesystem::exists(folder.file("1game-data.lua")), !android);
        EXPECT_EQ(cloud.getGameString("", "game1").empty(), !android);

        const std::optional<GameSaveData> loaded = data.loadGame(GAME_MODE_ARCADE);
        ASSERT_TRUE(loaded);
        // The modes are stored apart, so saving an arcade game does not bring up a classic one.
        EXPECT_FALSE(data.loadGame(GAME_MODE_CLASSIC));
        // Saving what was loaded must give the same text to the last character, which would expose
        // a field lost or changed on the way.
        data.saveGame(GAME_MODE_ARCADE, *loaded);
        EXPECT_EQ(android ? cloud.getGameString("", "game1") : contentOf(folder.file("1game-data.lua")),
                  stored);
        EXPECT_EQ(stored, arcadeText(6));
    }
}

TEST(GameData, FilesLieInTheDocumentsFolderOrTheWorkingFolder) {
    TemporaryFolder folder;
    EXPECT_EQ(GameData("", "Desktop").folder(), "./");
    EXPECT_EQ(GameData("/data/x/", "Desktop").folder(), "/data/x/");
    EXPECT_EQ(GameData("/data/x", "Desktop").folder(), "/data/x/");

    // The working folder belongs to the whole process. It is put back right after the saves and
    // before the checks, which look into the temporary folder by its full path.
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.path());
    GameData working("", "Desktop");
    working.saveState();
    working.saveConfig();
    working.saveGame(GAME_MODE_CLASSIC, GameSaveData{});
    std::filesystem::current_path(previous);
    // The 0 is the number of the classic mode; an arcade game would be in 1game-data.lua.
    for (const char* name : {"state-data.lua", "config-data.lua", "0game-data.lua"})
        EXPECT_TRUE(std::filesystem::exists(folder.file(name))) << name;
}

struct BadFile {
    const char* name;
    std::optional<std::string> text;  // none: no file at all
    // A missing file is the normal case before the first save and stays silent. A file that is
    // there but cannot be used is reported.
    bool logged;
};

TEST(GameData, ABadSavedGameFileReadsAsNoSavedGame) {
    const std::string good = arcadeText(3);
    // The garbage is given with its length, 11, because it contains zero bytes, at which a plain C
    // string would end. Its literal is split after \x7f since the E that follows would otherwise
    // be read as a further hex digit. The classic game and the board with 21 in place of 20 show
    // that a text must also fit the mode and the rules of the board.
    const BadFile cases[] = {
        {"missing", std::nullopt, false},
        {"empty", "", true},
        {"truncated", good.substr(0, good.size() / 2), true},
        {"truncated by one byte", good.substr(0, good.size() - 2), true},
        {"garbage",
         std::string("\x7f"
                     "ELF\x02\x01\x01\0\0\xff\xfe",
                     11),
         true},
        {"code", "return os.execute(\"touch ran\")", true},
        {"a call around the record", "return setmetatable({}, {})", true},
        {"a number", "return 5", true},
        {"the other mode's game", gameSaveText(GameSaveData{}), true},
        {"an impossible board", std::string(good).replace(good.find("value = 20"), 10, "value = 21"), true},
        {"larger than a record text can be", "return {" + std::string(engine::kMaxRecordTextSize, ' ') + "}",
         true},
    };
    for (const BadFile& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryFolder folder;
        if (c.text) put(folder.file("1game-data.lua"), *c.text);
        GameData data(folder.path().string(), "Desktop");
        // The capture starts after the file has been written and the object built, so a warning
        // found in it comes from the load.
        LogCapture log;
        EXPECT_FALSE(data.loadGame(GAME_MODE_ARCADE));
        EXPECT_EQ(log.has("[warn]"), c.logged);
        EXPECT_FALSE(std::filesystem::exists(folder.file("ran")));
    }
}

TEST(GameData, ABadCloudStringReadsAsNoSavedGame) {
    const struct {
        const char* name;
        std::optional<std::string> text;
        bool logged;
    } cases[] = {
        {"never written", std::nullopt, false},
        {"empty", "", false},
        {"garbage", "{{{", true},
        {"the other mode's game", gameSaveText(GameSaveData{}), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryCloudStrings cloud;
        if (c.text) cloud.saveGameString("", "game1", *c.text);
        GameData data("", "Android", engine::posixFileSystem(), &cloud);
        LogCapture log;
        EXPECT_FALSE(data.loadGame(GAME_MODE_ARCADE));
        EXPECT_EQ(log.has("[warn]"), c.logged);
    }
    TemporaryFolder folder;
    put(folder.file("1game-data.lua"), arcadeText(2));
    // On Android without a cloud there is no falling back to files: the save is dropped, the load
    // finds nothing, and a game file that happens to lie in the folder is neither read nor
    // overwritten.
    GameData withoutCloud(folder.path().string(), "Android");
    withoutCloud.saveGame(GAME_MODE_ARCADE, arcadeGame(3));
    EXPECT_FALSE(withoutCloud.loadGame(GAME_MODE_ARCADE));
    EXPECT_EQ(contentOf(folder.file("1game-data.lua")), arcadeText(2));
}

// Each round lets one step of writing a file fail. For the old content to survive a failed write
// or sync, the new text cannot go into the old file itself; it has to be complete before the
// rename puts it in place.
TEST(GameData, AFailedSaveKeepsTheOldSaveAndIsLogged) {
    for (FileStep step :
         {FileStep::OpenForWrite, FileStep::Write, FileStep::Sync, FileStep::Close, FileStep::Rename}) {
        SCOPED_TRACE(static_cast<int>(step));
        TemporaryFolder folder;
        FaultyFileSystem files;
        GameData data(folder.path().string(), "Desktop", files);
        data.saveGame(GAME_MODE_ARCADE, arcadeGame(4));
        data.state().rewardCheckCount = 3;
        data.saveState();

        // The failure starts only after the first saves, which provide the old content, and lasts
        // for both of the saves that follow. It is taken away again before the files are read
        // back.
        files.failing = step;
        LogCapture log;
        data.saveGame(GAME_MODE_ARCADE, arcadeGame(9));
        data.state().rewardCheckCount = 4;
        data.saveState();
        files.failing.reset();

        EXPECT_TRUE(log.has("[warn]\tGameData\tsaveFile()\tcannot"));
        EXPECT_TRUE(log.has("1game-data.lua."));
        EXPECT_TRUE(log.has("state-data.lua."));
        const std::optional<GameSaveData> kept = data.loadGame(GAME_MODE_ARCADE);
        ASSERT_TRUE(kept);
        // Level 4 is from the first save; 9 would mean that the failed one had got through.
        EXPECT_EQ(kept->level, 4);
        ASSERT_TRUE(data.loadState());
        // loadState answers from the file, so it gives the 3 saved earlier and not the 4 set in
        // memory afterwards.
        EXPECT_EQ(data.loadState()->rewardCheckCount, 3);
    }
}

struct ConfigCase {
    const char* name;
    std::optional<std::string> text;
    // None means that the load reports no settings, which differs from settings filled with
    // substitute values.
    std::optional<GameConfig> expected;
};

TEST(GameData, SettingsReplaceTheDefaultsWholeWithSoundValues) {
    // A file that parses replaces the settings as a whole. A missing volume therefore becomes 1
    // and not the default of 0.8, and a missing switch becomes off although the default is on. A
    // volume of 0 is a value of its own and must not be taken for a missing one.
    const ConfigCase cases[] = {
        {"missing", std::nullopt, std::nullopt},
        {"not data", "music = true", std::nullopt},
        {"complete", "return {music = true, sfx = true, musicVolume = 0.5, sfxVolume = 0.25}",
         GameConfig{true, true, 0.5, 0.25}},
        {"silent music stays silent", "return {music = true, sfx = true, musicVolume = 0, sfxVolume = 0.8}",
         GameConfig{true, true, 0.0, 0.8}},
        {"a missing switch is off, a missing volume is 1", "return {music = true}",
         GameConfig{true, false, 1.0, 1.0}},
        {"wrong kinds count as missing",
         "return {music = \"yes\", sfx = 1, musicVolume = \"0.5\", sfxVolume = false}",
         GameConfig{false, false, 1.0, 1.0}},
        {"volumes held to 0..1", "return {music = false, sfx = true, musicVolume = 2.5, sfxVolume = -1}",
         GameConfig{false, true, 1.0, 0.0}},
    };
    for (const ConfigCase& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryFolder folder;
        if (c.text) put(folder.file("config-data.lua"), *c.text);
        GameData data(folder.path().string(), "Desktop");
        LogCapture log;
        const std::optional<GameConfig> loaded = data.loadConfig();
        ASSERT_EQ(loaded.has_value(), c.expected.has_value());
        // Both sides are known to be empty here, so there are no fields to compare.
        if (!loaded) continue;
        EXPECT_EQ(loaded->music, c.expected->music);
        EXPECT_EQ(loaded->sfx, c.expected->sfx);
        EXPECT_EQ(loaded->musicVolume, c.expected->musicVolume);
        EXPECT_EQ(loaded->sfxVolume, c.expected->sfxVolume);
    }

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The record is built directly, without a text. Volumes that are not finite count as missing
    // and become 1, so minus infinity gives 1 while an ordinary -1 is held to 0.
    const GameConfig odd =
        gameConfigFromRecord(Record{{"music", true}, {"musicVolume", nan}, {"sfxVolume", -inf}});
    EXPECT_EQ(odd.musicVolume, 1.0);
    EXPECT_EQ(odd.sfxVolume, 1.0);
}

TEST(GameData, SettingsSurviveSaveAndLoad) {
    TemporaryFolder folder;
    // The brand is Android and no cloud is given, which shows that settings go to a file there as
    // well, unlike saved games.
    GameData data(folder.path().string(), "Android");
    EXPECT_EQ(data.config().musicVolume, 0.8);
    EXPECT_TRUE(data.config().music && data.config().sfx && data.config().sfxVolume == 0.8);
    data.config() = GameConfig{false, true, 0.1, 0.671875};
    data.saveConfig();
    // A second object does the loading, so the values can only have come from the file.
    const std::optional<GameConfig> loaded = GameData(folder.path().string(), "Android").loadConfig();
    ASSERT_TRUE(loaded);
    EXPECT_FALSE(loaded->music);
    EXPECT_TRUE(loaded->sfx);
    // 0.1 has no exact binary form. Equality holds only if the text carries enough digits to bring
    // back the very same double.
    EXPECT_EQ(loaded->musicVolume, 0.1);
    EXPECT_EQ(loaded->sfxVolume, 0.671875);
}

TEST(GameData, PlayerStateReplacesTheDefaultsWhole) {
    GameState fromFile;
    fromFile.firstRun = false;
    fromFile.rewardCheckCount = 12;
    fromFile.selectedPiecesSet = 1;
    fromFile.didShareFB = true;
    // This one serves two cases. A fraction or a boolean is no counter, and neither is -1 or
    // 2147483647, the largest 32-bit int, so only showedMatch4Help remains set.
    GameState odd;  // every key of the wrong kind reads as unset
    odd.showedMatch4Help = true;
    const struct {
        const char* name;
        std::optional<std::string> text;
        std::optional<GameState> expected;
    } cases[] = {
        {"missing", std::nullopt, std::nullopt},
        {"does not parse", "return {firstRun = false", std::nullopt},
        {"empty record: nothing set, not even the defaults", "return {}", GameState{}},
        {"keys as stored",
         "return {firstRun = false, rewardCheckCount = 12, selectedPiecesSet = 1, didShareFB = true}",
         fromFile},
        {"wrong kinds",
         "return {firstRun = \"false\", rewardCheckCount = 1.5, selectedPiecesSet = true, showedMatch4Help = "
         "true}",
         odd},
        {"counters out of range",
         "return {rewardCheckCount = 2147483647, selectedPiecesSet = -1, showedMatch4Help = true}", odd},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryFolder folder;
        if (c.text) put(folder.file("state-data.lua"), *c.text);
        LogCapture log;
        // The optionals are compared as a whole, so no state at all and a state with nothing set
        // are different results: a missing file gives the first, an empty record the second.
        EXPECT_EQ(GameData(folder.path().string(), "iOS").loadState(), c.expected);
    }
}

TEST(GameData, PlayerStateFlagsReachTheFileByName) {
    TemporaryFolder folder;
    GameData data(folder.path().string(), "Desktop");
    EXPECT_EQ(data.state(), defaultGameState());
    EXPECT_TRUE(data.stateFlag("firstRun"));
    EXPECT_FALSE(data.stateFlag("showedFirstHelp"));
    // Flags are set and saved through the interface and read back from the object, which shows
    // that both work on the same state.
    GameDataPort& port = data;
    port.setStateFlag("showedFirstHelp", true);
    data.state().rewardCheckCount = 10;
    port.saveState();

    const std::optional<GameState> loaded = data.loadState();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->showedFirstHelp, true);
    EXPECT_EQ(loaded->firstRun, true);
    // Here the flag is set and false. showedMatch4Help below has no value at all, and the
    // difference has to survive the file.
    EXPECT_EQ(loaded->showedTutorial, false);
    EXPECT_EQ(loaded->rewardCheckCount, 10);
    EXPECT_FALSE(loaded->showedMatch4Help);
    EXPECT_EQ(*loaded, data.state());
}

TEST(GameData, StartUpTakesTheFirstRunFlagOutOfTheState) {
    TemporaryFolder folder;
    GameData first(folder.path().string(), "Desktop");
    first.state() = GameState{};  // what was held before counts for nothing
    // With no state file the defaults are put in place, and their firstRun is true. The empty
    // state assigned above would have given false.
    EXPECT_TRUE(first.startUp());
    EXPECT_TRUE(first.config().music && first.config().sfx);
    EXPECT_EQ(first.config().musicVolume, 0.8);
    // What start-up has written by itself: the defaults, with firstRun already turned to false, so
    // that the next start is no longer the first. Fields not named here must be unset in the file.
    GameState stored;
    stored.firstRun = false;
    stored.showedTutorial = false;
    stored.selectedPiecesSet = 1;
    EXPECT_EQ(first.loadState(), stored);

    // The settings file lacks sfx and sfxVolume, which must come out as off and 1 after start-up
    // and not as the defaults.
    put(folder.file("config-data.lua"), "return {music = true, musicVolume = 0}");
    first.state().selectedPiecesSet = 3;
    first.saveState();
    GameData second(folder.path().string(), "Desktop");
    EXPECT_FALSE(second.startUp());
    EXPECT_EQ(second.state().selectedPiecesSet, 3);
    EXPECT_FALSE(second.config().sfx);
    EXPECT_EQ(second.config().musicVolume, 0.0);
    EXPECT_EQ(second.config().sfxVolume, 1.0);

    put(folder.file("state-data.lua"), "return {rewardCheckCount = 4}");  // firstRun unset
    GameData third(folder.path().string(), "Desktop");
    // Without the flag a start does not count as the first. Start-up then stores firstRun as false
    // and leaves the reward counter as it was.
    EXPECT_FALSE(third.startUp());
    EXPECT_EQ(third.loadState()->rewardCheckCount, 4);
    EXPECT_EQ(third.loadState()->firstRun, false);
}

// The two texts are offered as rival copies under a key. The expected answer is true to keep the
// local one and false to take the cloud's.
struct Conflict {
    const char* name;
    const char* brand;
    std::string key;
    std::string local;
    std::string cloud;
    std::optional<bool> useLocal;  // none: not answered
};

TEST(GameData, CloudConflictsKeepTheHigherLevel) {
    // A new GameSaveData is a classic game, so only the level has to be set.
    const std::string classic5 = [] {
        GameSaveData d;
        d.level = 5;
        return gameSaveText(d);
    }();
    // The higher level wins and a tie goes to the local copy. A copy that cannot be read loses to
    // one that can, and with neither readable the cloud's is taken. For game0 an arcade text of
    // level 9 loses to a classic one of level 5, so a game of the wrong mode counts as unreadable.
    // Only keys of "game" and one more character are answered, in lower case and on Android.
    const Conflict cases[] = {
        {"cloud level higher", "Android", "game1", arcadeText(5), arcadeText(7), false},
        {"local level higher", "Android", "game1", arcadeText(7), arcadeText(5), true},
        {"equal levels", "Android", "game1", arcadeText(6), arcadeText(6), true},
        {"cloud copy unreadable", "Android", "game1", arcadeText(2), "return {", true},
        {"local copy unreadable", "Android", "game1", "garbage", arcadeText(2), false},
        {"local copy empty", "Android", "game1", "", arcadeText(2), false},
        {"neither readable", "Android", "game1", "x", "", false},
        {"classic key", "Android", "game0", classic5, arcadeText(9), true},
        {"other five-letter game key", "Android", "games", arcadeText(3), classic5, false},
        {"longer key", "Android", "game10", arcadeText(7), arcadeText(5), std::nullopt},
        {"shorter key", "Android", "game", arcadeText(7), arcadeText(5), std::nullopt},
        {"not a game key", "Android", "Game1", arcadeText(7), arcadeText(5), std::nullopt},
        {"off Android", "iOS", "game1", arcadeText(7), arcadeText(5), std::nullopt},
        {"on the desktop", "Desktop", "game1", arcadeText(7), arcadeText(5), std::nullopt},
    };
    for (const Conflict& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryCloudStrings cloud;
        GameData data("", c.brand, engine::posixFileSystem(), &cloud);
        data.handleGameDataConflicts("saves", c.key, c.local, c.cloud);
        // A conflict that is not for this class must be left without an answer; a false here would
        // wrongly choose the cloud copy.
        if (!c.useLocal) {
            EXPECT_TRUE(cloud.resolutions().empty());
            continue;
        }
        // Exactly one answer is expected, and it must carry the snapshot name and key it was asked
        // with.
        ASSERT_EQ(cloud.resolutions().size(), 1u);
        EXPECT_EQ(cloud.resolutions()[0], (MemoryCloudStrings::Resolution{"saves", c.key, *c.useLocal}));
    }
}

}  // namespace
}  // namespace game
