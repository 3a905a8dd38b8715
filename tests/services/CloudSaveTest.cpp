/*
 * Checks how saved games travel on the Android brand: GameData writes a game's text into the
 * services' cloud strings, which keep it in a store file inside a temporary folder. start() wires
 * the parts together and must run before a test uses data or the installed services. The conflict
 * tests feed two copies of a game to the recording extension and read back which answer it was
 * given. The last tests write a damaged store file before start(), so that the services meet it as
 * they come up.
 */
#include <filesystem>
#include <fstream>

#include "ServicesFixture.h"
#include "game/GameData.h"
#include "game/rules/SaveGame.h"
#include "services/AmazonGameCircle.h"
#include "services/android/KVNEXTAmazonGameCircle.h"
#include "support/TemporaryFolder.h"

namespace {

using Strings = std::vector<std::string>;

// Mode, level and score vary by test, while the moves and the one filled cell are fixed. The cell
// gives a round trip something to prove beyond the plain numbers.
game::GameSaveData savedGame(int mode, int level, int score) {
    game::GameSaveData data;
    data.gameMode = mode;
    data.level = level;
    data.score = score;
    data.moves = 12;
    data.gridData[4][4].value = 3;
    return data;
}

// The saved data on Android over the services' cloud strings, in a documents folder of its own.
class CloudSaveTest : public ServicesTest {
  protected:
    // May be called again within a test: the folder stays the same, so a later start finds the
    // store that an earlier one left.
    services::Services& start() {
        auto& s = install("Android", "", fullSettings(), false, folder.path().string());
        data = std::make_unique<game::GameData>(folder.path().string(), "Android", engine::posixFileSystem(), s.cloudStrings());
        // The globals get a plain pointer while the fixture keeps ownership, so it has to be set
        // again each time data is replaced.
        game::globals().gameData = data.get();
        // On Android this leads to setConflictListener() on the extension, which the conflict
        // tests depend on to get an answer.
        game::globals().sgs->init();
        return s;
    }

    // Declared before data and so destroyed after it: the folder outlives the saved data that was
    // given its path.
    engine::testing::TemporaryFolder folder;
    std::unique_ptr<game::GameData> data;
};

TEST_F(CloudSaveTest, AGameIsSavedAndContinuedThroughTheCloudStrings) {
    auto& s = start();
    auto& cloud = *s.cloudStrings();
    EXPECT_EQ(cloud.getGameString("", "game1"), "");
    EXPECT_EQ(data->loadGame(game::GAME_MODE_ARCADE), std::nullopt);

    // Each mode has a key of its own, "game" followed by the mode's number; the arcade game lands
    // under game1.
    data->saveGame(game::GAME_MODE_ARCADE, savedGame(game::GAME_MODE_ARCADE, 3, 420));
    EXPECT_EQ(cloud.getGameString("", "game1"), game::gameSaveText(savedGame(game::GAME_MODE_ARCADE, 3, 420)));
    EXPECT_EQ(cloud.getGameString("", "game0"), "");
    const auto back = data->loadGame(game::GAME_MODE_ARCADE);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->score, 420);
    EXPECT_EQ(back->gridData[4][4].value, 3);
    // No saved-game file is written on Android: the folder holds the cloud's own file only.
    EXPECT_FALSE(std::filesystem::exists(folder.file("1game-data.lua")));
}

TEST_F(CloudSaveTest, ASecondRunContinuesTheCloudSave) {
    start();
    data->saveGame(game::GAME_MODE_CLASSIC, savedGame(game::GAME_MODE_CLASSIC, 2, 250));
    // With the services and the data both gone, only the store file can carry the game into the
    // second start.
    services::uninstallServices();
    data.reset();

    start();
    const auto back = data->loadGame(game::GAME_MODE_CLASSIC);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->score, 250);
}

TEST_F(CloudSaveTest, AConflictOfASavedGameIsAnsweredOnceWithTheWinningCopy) {
    struct Case {
        const char* key;
        int localLevel;
        int cloudLevel;
        bool localWins;
    };
    // The level decides, not the score: the cloud copy has the higher score of 200 in each case,
    // yet loses at 8 against 2. Level 7 beats 5 for the cloud, and at 7 against 7 the local copy
    // wins the tie.
    const Case cases[] = {{"game1", 5, 7, false}, {"game1", 7, 7, true}, {"game0", 8, 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.localLevel) + "/" + std::to_string(c.cloudLevel));
        auto& s = start();
        auto& extension = *s.amazonGameCircle();
        // The digit after "game" is the mode, so "game1" gives 1.
        const int mode = c.key[4] - '0';
        const std::string local = game::gameSaveText(savedGame(mode, c.localLevel, 100));
        const std::string cloud = game::gameSaveText(savedGame(mode, c.cloudLevel, 200));
        // Drops what start() itself made the extension record, so that the comparison below sees
        // the answer alone.
        extension.clearCalls();
        ASSERT_TRUE(extension.reportConflict("", c.key, local, cloud));
        // The answer is given while reportConflict() runs, so it can be checked without stepping
        // anything. Its last argument is true when the local copy wins.
        EXPECT_EQ(extension.calls(),
                  Strings{"resolveConflict(\"\", \"" + std::string(c.key) + "\", " + (c.localWins ? "true" : "false") + ")"});
        EXPECT_FALSE(extension.hasPendingConflict("", c.key));
        EXPECT_EQ(data->loadGame(mode)->score, c.localWins ? 100 : 200);
    }
}

TEST_F(CloudSaveTest, AConflictOfAnyOtherKeyIsNotAnswered) {
    auto& s = start();
    auto& extension = *s.amazonGameCircle();
    const std::string text = game::gameSaveText(savedGame(1, 2, 10));
    // Near misses of the saved-game keys: no digit, one digit too many, another prefix, and an
    // unrelated name.
    for (const char* key : {"game", "game10", "gems1", "other"}) {
        SCOPED_TRACE(key);
        extension.clearCalls();
        extension.reportConflict("", key, text, text);
        EXPECT_TRUE(extension.calls().empty());
        EXPECT_TRUE(extension.hasPendingConflict("", key));
    }
}

TEST_F(CloudSaveTest, SettlingAConflictAnswersWhatTheExtensionAnswers) {
    auto& s = start();
    auto& extension = *s.amazonGameCircle();
    const std::string text = game::gameSaveText(savedGame(1, 2, 10));
    // A key that the game does not answer by itself is needed here; a saved-game key would be
    // settled before the calls below.
    extension.reportConflict("", "other", text, text);
    game::CloudStrings& cloud = *s.cloudStrings();
    EXPECT_TRUE(cloud.resolveWhispersyncConflict("", "other", false)) << "the conflict was pending";
    EXPECT_FALSE(cloud.resolveWhispersyncConflict("", "other", false)) << "nothing left to settle";
    services::KVNEXTAmazonGameCircle desktopExtension;
    services::AmazonGameCircle desktop(services::Platform::Desktop, desktopExtension);
    // The desktop adapter has nothing to settle and says so, even for a saved-game key.
    EXPECT_FALSE(desktop.resolveWhispersyncConflict("", "game0", true));
}

TEST_F(CloudSaveTest, TheSignInAndTheCloudDoNothingOffAPhone) {
    services::KVNEXTAmazonGameCircle extension;
    services::AmazonGameCircle adapter(services::Platform::Desktop, extension);
    adapter.init();
    adapter.showLogin();
    // The adapter drops the text before it reaches the extension, which records no call at all.
    adapter.saveGameString("", "game0", "text");
    EXPECT_EQ(adapter.getGameString("", "game0"), "");
    EXPECT_TRUE(extension.calls().empty());
}

TEST_F(CloudSaveTest, AStoreFileThatDoesNotReadStartsEmpty) {
    // The unnamed stream is closed at the end of this statement, so the file is complete before
    // start() reads it.
    std::ofstream(folder.file(services::Services::CLOUD_FILE)) << "{ not a record";
    auto& s = start();
    EXPECT_EQ(s.cloudStrings()->getGameString("", "game0"), "");
    EXPECT_EQ(logLinesWith("does not read").size(), 1u);
}

// Entries that are not three strings are dropped with one warning naming the file; the rest stay.
TEST_F(CloudSaveTest, StoreEntriesOfTheWrongShapeAreDroppedAndLogged) {
    // Two of the three entries are at fault: one has the number 5 as its key and one is no table
    // at all. That makes the 2 in the warning, which is logged once and not per entry.
    std::ofstream(folder.file(services::Services::CLOUD_FILE))
        << "return {{map = \"\", key = \"game0\", value = \"kept\"}, {map = \"\", key = 5, value = \"x\"}, "
           "true}";
    auto& s = start();
    EXPECT_EQ(s.cloudStrings()->getGameString("", "game0"), "kept");
    EXPECT_EQ(logLinesWith(std::string(services::Services::CLOUD_FILE) +
                           ": 2 entries without a string map, key and value are dropped")
                  .size(),
              1u);
}

}  // namespace
