/*
 * Drives GameData over damaged, unwritable and partly wrong saved data, and checks what it leaves
 * behind: the notice for the player, the log lines, and the files or cloud strings themselves. A
 * case plants its content in a fresh folder or cloud store, then loads or saves through GameData.
 * Taking a notice uses it up, so a second takeNotice() that comes back empty proves that the
 * player is told once. Disk errors come from FaultyFileSystem, set to fail one step with one
 * errno.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "../engine/data/FaultyFileSystem.h"
#include "LogCapture.h"
#include "game/GameData.h"
#include "game/rules/SaveGame.h"

namespace game {

// GoogleTest finds this by argument-dependent lookup, so it has to stand in the namespace of
// SavedDataNotice and outside the unnamed one. With it, a failed comparison shows the two texts
// and not raw bytes.
void PrintTo(const SavedDataNotice& notice, std::ostream* os) { *os << notice.title << ": " << notice.text; }

namespace {

using engine::testing::contentOf;
using engine::testing::FaultyFileSystem;
using engine::testing::FileStep;
using engine::testing::put;
using engine::testing::TemporaryFolder;

// One piece on an otherwise default record, so no line can stand on the board. The tests below cut
// and replace parts of the text made from it, and count on the level and level score keeping their
// defaults.
GameSaveData classicGame(int score) {
    GameSaveData data;
    data.gridData[4][4] = {3, 0, -1};
    data.score = score;
    return data;
}

// Compared whole, title and text, so a change in the wording or in the name of the kept copy fails
// each test that uses it.
const SavedDataNotice kNoticeOfGame{
    "Saved Files", "Your saved game could not be read. It was kept aside as 0game-data.lua.broken."};

// A file that the loader rejects is never overwritten by the next save: it is kept aside, and the
// player is told once.
TEST(SavedDataNotice, ARejectedFileIsKeptAsideAndToldOnce) {
    // A text that loads. The classic cases below each damage it in one place, so a rejection can
    // only come from that one change.
    const std::string good = gameSaveText(classicGame(40));
    // Edits a copy and leaves `good` as it is for the next case. `from` has to occur in the text:
    // otherwise find() gives npos and replace() throws std::out_of_range.
    const auto replaced = [&](const std::string& from, const std::string& to) {
        return std::string(good).replace(good.find(from), from.size(), to);
    };
    const struct {
        const char* name;
        const char* file;
        std::string text;
        std::function<bool(GameData&)> loads;  // whether the loader gave a record
        SavedDataNotice notice;
    } cases[] = {
        {"a byte-order mark", "0game-data.lua", "\xef\xbb\xbf" + good,
         [](GameData& d) { return d.loadGame(GAME_MODE_CLASSIC).has_value(); }, kNoticeOfGame},
        {"a comment line", "0game-data.lua", "-- saved\n" + good,
         [](GameData& d) { return d.loadGame(GAME_MODE_CLASSIC).has_value(); }, kNoticeOfGame},
        {"its closing brace cut", "0game-data.lua", good.substr(0, good.rfind('}')),
         [](GameData& d) { return d.loadGame(GAME_MODE_CLASSIC).has_value(); }, kNoticeOfGame},
        {"a value out of range", "0game-data.lua", replaced("score = 40", "score = -40"),
         [](GameData& d) { return d.loadGame(GAME_MODE_CLASSIC).has_value(); }, kNoticeOfGame},
        {"a duplicate key", "0game-data.lua", replaced("score = 40", "score = 40, score = 41"),
         [](GameData& d) { return d.loadGame(GAME_MODE_CLASSIC).has_value(); }, kNoticeOfGame},
        {"player state cut",
         "state-data.lua",
         "return {didRateApp = true",
         [](GameData& d) { return d.loadState().has_value(); },
         {"Saved Files", "Your progress could not be read. It was kept aside as state-data.lua.broken."}},
        {"settings with a duplicate key",
         "config-data.lua",
         "return {music = true, music = false}",
         [](GameData& d) { return d.loadConfig().has_value(); },
         {"Saved Files", "Your settings could not be read. They were kept aside as config-data.lua.broken."}},
        {"a file over the size cap",
         "state-data.lua",
         std::string(engine::kMaxRecordTextSize + 1, ' '),
         [](GameData& d) { return d.loadState().has_value(); },
         {"Saved Files", "Your progress could not be read. It was kept aside as state-data.lua.broken."}},
    };
    // Each case gets its own folder and GameData, so neither a kept copy nor a notice already told
    // carries over to the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryFolder folder;
        put(folder.file(c.file), c.text);
        GameData data(folder.path().string(), "Desktop");
        LogCapture log;
        EXPECT_FALSE(c.loads(data));
        // The log names both full paths, while the notice for the player gives the bare file name.
        EXPECT_TRUE(
            log.has("kept \"" + folder.file(c.file) + "\" aside as \"" + folder.file(c.file) + ".broken\""));
        // The order matters: the first call hands the notice out, and the second shows that
        // nothing is left to tell.
        EXPECT_EQ(data.takeNotice(), c.notice);
        EXPECT_FALSE(data.takeNotice());

        // The next load finds nothing, and tells nothing again; the next save keeps the copy.
        EXPECT_FALSE(c.loads(data));
        // The file was moved away, so this load meets a missing file, which is no damage and gives
        // no notice.
        EXPECT_FALSE(data.takeNotice());
        // All three kinds are saved whichever one the case damaged, so the rejected file's name is
        // sure to be written again.
        data.saveGame(GAME_MODE_CLASSIC, classicGame(10));
        data.saveState();
        data.saveConfig();
        // The copy must still hold the planted bytes, and the load after it shows that the save
        // wrote a readable file under the old name.
        EXPECT_EQ(contentOf(folder.file(std::string(c.file) + ".broken")), c.text);
        EXPECT_TRUE(c.loads(data));
    }
}

// The same promise without a folder: the arcade game is read from the cloud string game1, and a
// rejected string moves to another key of the same store.
TEST(SavedDataNotice, ARejectedCloudStringIsKeptUnderItsBrokenKey) {
    MemoryCloudStrings cloud;
    cloud.saveGameString("", "game1", "return {");
    GameData data("", "Android", engine::posixFileSystem(), &cloud);
    EXPECT_FALSE(data.loadGame(GAME_MODE_ARCADE));
    EXPECT_EQ(cloud.getGameString("", "game1.broken"), "return {");
    // The old key has to be emptied as well as copied. If it still held the damaged text, the next
    // load would reject it again and tell the player a second time.
    EXPECT_EQ(cloud.getGameString("", "game1"), "");
    EXPECT_EQ(data.takeNotice(),
              (SavedDataNotice{
                  "Saved Files",
                  "Your saved game could not be read. It was kept aside as the cloud string game1.broken."}));
    EXPECT_FALSE(data.loadGame(GAME_MODE_ARCADE));
    EXPECT_FALSE(data.takeNotice());

    // A later rejection moves the older copy along instead of over it.
    cloud.saveGameString("", "game1", "garbage");
    EXPECT_FALSE(data.loadGame(GAME_MODE_ARCADE));
    EXPECT_EQ(cloud.getGameString("", "game1.broken"), "garbage");
    // The plain suffix holds the newest copy: "return {" went to game1.broken first, then on to
    // game1.broken.1 when "garbage" took its place.
    EXPECT_EQ(cloud.getGameString("", "game1.broken.1"), "return {");
}

// The start-up reads the saved games as well, so the player hears of a damaged one in the menu.
TEST(SavedDataNotice, TheStartUpChecksTheSavedGames) {
    TemporaryFolder folder;
    put(folder.file("0game-data.lua"), "return {");
    GameData data(folder.path().string(), "Desktop");
    // No test code loads the game here, so both the kept copy and the notice have to come from
    // startUp() itself.
    data.startUp();
    EXPECT_TRUE(std::filesystem::exists(folder.file("0game-data.lua.broken")));
    EXPECT_EQ(data.takeNotice(), kNoticeOfGame);
}

// A save that fails before its rename loses what was played since; the player hears why, once a run.
TEST(SavedDataNotice, SavesThatCannotSucceedAreToldOncePerRun) {
    // Different errors may share one reason: EROFS and EACCES both read as a folder that cannot be
    // written to, ENOSPC and EDQUOT both as a full disk. The folder sync comes after the rename,
    // so its failure is logged but not told to the player.
    const struct {
        const char* name;
        FileStep step;
        int error;
        std::optional<std::string> reason;  // none: the new content is in place, nothing to tell
    } cases[] = {
        {"a read-only folder", FileStep::OpenForWrite, EROFS,
         "the folder of saved files cannot be written to"},
        {"no permission", FileStep::OpenForWrite, EACCES, "the folder of saved files cannot be written to"},
        {"a full disk", FileStep::Write, ENOSPC, "the disk is full"},
        {"a full quota at the close", FileStep::Close, EDQUOT, "the disk is full"},
        {"an input/output error", FileStep::Sync, EIO, "input/output error"},
        {"a folder that cannot be synced", FileStep::SyncFolder, EIO, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryFolder folder;
        FaultyFileSystem files;
        files.failing = c.step;
        files.error = c.error;
        GameData data(folder.path().string(), "Desktop", files);
        LogCapture log;
        // Three failing saves in a row, one per file: each has to leave its own warning in the
        // log, yet together they make one notice.
        data.saveGame(GAME_MODE_CLASSIC, classicGame(5));
        data.saveState();
        data.saveConfig();
        EXPECT_EQ(log.count("[warn]\tGameData\tsaveFile()"), 3u);
        if (c.reason) {
            EXPECT_EQ(data.takeNotice(),
                      (SavedDataNotice{"Not Saved", "Your progress is not being saved: " + *c.reason + "."}));
        }
        EXPECT_FALSE(data.takeNotice());
        // The fault is still set, so this save fails too, but the notice has already been given in
        // this run and must not come back.
        data.saveState();
        EXPECT_FALSE(data.takeNotice());
    }

    // No errno is injected in this part: a folder standing under the save's name is enough to stop
    // the real file system's save.
    TemporaryFolder folder;
    std::filesystem::create_directory(folder.file("0game-data.lua"));
    GameData data(folder.path().string(), "Desktop");
    data.saveGame(GAME_MODE_CLASSIC, classicGame(5));
    EXPECT_EQ(
        data.takeNotice(),
        (SavedDataNotice{
            "Not Saved",
            "Your progress is not being saved: something that is not a file stands at 0game-data.lua."}));
}

// A file that does not read and cannot be moved aside is not saved over: saving it would lose it.
TEST(SavedDataNotice, AFileThatCannotBeKeptAsideIsNotSavedOver) {
    TemporaryFolder folder;
    put(folder.file("state-data.lua"), "return {didRateApp = true");
    FaultyFileSystem files;
    // Keeping a file aside goes through a rename, so with this step failing the load rejects the
    // file but has to leave it where it stands.
    files.failing = FileStep::Rename;
    files.error = EACCES;
    GameData data(folder.path().string(), "Desktop", files);
    EXPECT_FALSE(data.loadState());
    // The fault is lifted before the save. The disk would now accept it, so what holds the save
    // back is that GameData remembers the file it could not move.
    files.failing.reset();
    LogCapture log;
    data.saveState();
    EXPECT_TRUE(log.has("not saving over \"" + folder.file("state-data.lua") + "\""));
    // The damaged bytes are the only copy of the player's progress, so they must be unchanged
    // after the refused save.
    EXPECT_EQ(contentOf(folder.file("state-data.lua")), "return {didRateApp = true");
    EXPECT_EQ(
        data.takeNotice(),
        (SavedDataNotice{
            "Not Saved",
            "Your progress is not being saved: the unreadable state-data.lua could not be kept aside."}));
    // The refusal covers one file and not the whole folder: the classic game still saves and
    // loads.
    data.saveGame(GAME_MODE_CLASSIC, classicGame(5));
    EXPECT_TRUE(data.loadGame(GAME_MODE_CLASSIC));
}

// Values that the loaders do not take as they stood are each logged once, naming the file, the
// key and what is used instead.
TEST(SavedDataNotice, RepairedValuesAreLoggedWithWhatIsUsedInstead) {
    // The lengths 9 and 14 are those of "level = 1" and "levelScore = 0". Both results are below
    // their ranges but are raised on loading, unlike the negative score above, which rejects the
    // whole file.
    const std::string low = [] {
        std::string text = gameSaveText(classicGame(40));
        text.replace(text.find("level = 1"), 9, "level = 0");
        return text.replace(text.find("levelScore = 0"), 14, "levelScore = -3");
    }();
    // Columns 2 to 7 of row 4 get the same value, and column 4 already had it. That makes one line
    // of 6 squares, the count the log is expected to name.
    const std::string standing = [] {
        GameSaveData data = classicGame(40);
        for (int c = 2; c < 8; ++c) data.gridData[4][c] = {3, 0, -1};
        return gameSaveText(data);
    }();
    // In the case with a forged log line, the file holds a backslash and an n, not a real line
    // break. The log has to show them in that same escaped form, so that a value cannot start a
    // line of its own.
    const struct {
        const char* name;
        const char* file;
        std::string text;
        const char* operation;
        std::vector<std::string> logged;  // after "\"<file>\": "
    } cases[] = {
        {"a count as text and below 0",
         "state-data.lua",
         "return {rewardCheckCount = \"12\", selectedPiecesSet = -1, didRateApp = true}",
         "loadFile()",
         {"rewardCheckCount = \"12\" read as unset", "selectedPiecesSet = -1 read as unset"}},
        {"a flag of the wrong kind and an unknown key",
         "state-data.lua",
         "return {firstRun = 0, coins = 99999}",
         "loadFile()",
         {"firstRun = 0 read as unset", "coins = 99999 dropped: no such key"}},
        {"a text that would break the log line",
         "state-data.lua",
         "return {didLikeApp = \"yes\\n[warn]\\tforged\"}",
         "loadFile()",
         {"didLikeApp = \"yes\\n[warn]\\tforged\" read as unset"}},
        {"volumes out of range and a switch as text",
         "config-data.lua",
         "return {music = \"on\", sfx = true, musicVolume = 2.5, sfxVolume = -0.25}",
         "loadFile()",
         {"music = \"on\" read as false", "musicVolume = 2.5 read as 1", "sfxVolume = -0.25 read as 0"}},
        {"a level below 1 and a level score below 0",
         "0game-data.lua",
         low,
         "loadGame()",
         {"level = 0 raised to 1 on continuing", "levelScore = -3 raised to 0 on continuing"}},
        {"lines that stand on the board",
         "0game-data.lua",
         standing,
         "loadGame()",
         {"gridData = 6 squares in lines that stand continued as they stand"}},
        {"nothing to repair",
         "config-data.lua",
         "return {music = true, sfx = false, musicVolume = 0.5, sfxVolume = 1}",
         "loadFile()",
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryFolder folder;
        put(folder.file(c.file), c.text);
        GameData data(folder.path().string(), "Desktop");
        LogCapture log;
        // The folder holds a single file, so the loaders of the other kinds find nothing and the
        // chain stops at the one that gives a record. This way the table needs no loader per case.
        ASSERT_TRUE(data.loadState() || data.loadConfig() || data.loadGame(GAME_MODE_CLASSIC));
        std::vector<std::string> expected;
        for (const std::string& line : c.logged)
            expected.push_back("[warn]\tGameData\t" + std::string(c.operation) + "\t\"" +
                               folder.file(c.file) + "\": " + line);
        // The whole log is compared, in order. An extra line fails as surely as a missing one,
        // including a line from a loader that found no file.
        EXPECT_EQ(log.lines, expected);
        // Repairs go to the log alone; the player is not told of them.
        EXPECT_FALSE(data.takeNotice());
    }
}

}  // namespace
}  // namespace game
