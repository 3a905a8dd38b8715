/*
 * Runs the program's start and shutdown against a temporary folder and checks what gets saved,
 * which settings reach the audio, and when the services and the menu are called. A test may first
 * write files with put(), then launch() wires the globals, swaps in recorders and starts; frames()
 * moves time on, and calls collects what the recorders were asked. Saved files are read back
 * through stored().
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "SceneFixture.h"
#include "app/Startup.h"
#include "effects/ParticleGenerate.h"
#include "engine/data/RecordText.h"
#include "engine/platform/Device.h"
#include "game/GameAudio.h"
#include "game/GameData.h"
#include "game/GameGlobals.h"
#include "kit/KVN.h"
#include "kit/KvnAudio.h"
#include "kit/SceneNames.h"
#include "screens/menu/MenuScene.h"
#include "screens/splash/SplashScene.h"
#include "support/TemporaryFolder.h"
#include "sv/manager/ResourceManager.h"

namespace app {
namespace {

using engine::testing::TemporaryFolder;

struct Call {
    std::string what;
    int frame;
    double musicVolume;
    // Compares the volume exactly, so a test that matches whole calls needs a volume that binary
    // floating point holds exactly, such as 0.25.
    friend bool operator==(const Call&, const Call&) = default;
    // GoogleTest finds this by argument lookup and uses it to print calls when an expectation
    // fails.
    friend void PrintTo(const Call& c, std::ostream* os) {
        *os << c.what << " in frame " << c.frame << " at music volume " << c.musicVolume;
    }
};

// Records, with the frame it came in and the mixer's master music volume at that moment, what
// the game control and the services were asked.
class Recorder final : public game::GameHandlerPort,
                       public game::SocialGamingPort,
                       public game::AnalyticsPort,
                       public game::AdNetworkPort,
                       public game::SocialNetworkPort,
                       public game::RewardHelperPort {
  public:
    // Keeps references to the list and the frame counter, so both must outlive the recorder, and
    // note() reads the counter as it stands at the time of the call.
    Recorder(std::string name, std::vector<struct Call>& calls, const int& frame)
        : name_(std::move(name)), calls_(calls), frame_(frame) {}
    void openMenuScene(bool isPlaying) override { note(isPlaying ? "openMenuScene(true)" : "openMenuScene(false)"); }
    void saveGame() override { note("saveGame"); }
    // One override answers for every service port that has an init(); the name given to the
    // recorder tells them apart in the list.
    void init() override { note("init"); }

  private:
    void note(const std::string& what) {
        calls_.push_back({name_ + "." + what, frame_, kit::KvnAudio::masterMusicVolume()});
    }
    std::string name_;
    std::vector<Call>& calls_;
    const int& frame_;
};

class StartupTest : public SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // The facts go in before KVN::init(). Tests that change the device inject their own facts
        // and call it again, in the same order.
        engine::injectDeviceFacts(engine::DeviceFacts{1024, 768, "Desktop", ""});
        kit::KVN::init();
        sv::ResourceManager::setRoot(LINES_RES_DIR);
        screens::registerSplashScene();
        screens::registerMenuScene();
    }
    void TearDown() override {
        SceneFixture::TearDown();
        // The globals hold plain addresses of this fixture's recorders, so they are reset while
        // those members are still alive.
        game::resetGlobals();
        kit::KvnAudio::reset();
        engine::injectDeviceFacts(std::nullopt);
        kit::KVN::init();
    }

    // One launch over the folder, with recording ports in place of the program's.
    void launch() {
        // A test may launch more than once; the reset keeps audio settings of the earlier launch
        // from passing for those of the next. The frame counter is not reset here.
        kit::KvnAudio::reset();
        wireGlobals(docs.path().string(), std::nullopt);
        auto& g = game::globals();
        // The recorders go in after wireGlobals() and before runStart(), so that whatever the
        // start sets going finds them in place.
        g.gameHandler = &handler;
        g.sgs = &sgs;
        g.analytics = &analytics;
        g.chartboost = &chartboost;
        g.facebook = &facebook;
        g.rewardHelper = &reward;
        runStart(*manager, nullptr);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            // Counted before the step, so a call made during the first step is recorded as frame
            // 1, not 0.
            ++frame;
            stepFrames(1);
        }
    }
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // a following launch() reads it. An existing file is replaced.
    void put(const std::string& name, const std::string& text) { std::ofstream(docs.file(name)) << text; }
    engine::Record stored(const std::string& name) {
        std::ifstream in(docs.file(name));
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto parsed = engine::parseRecordText(text);
        // ASSERT_TRUE cannot be used in a function that returns a value, so a failed parse is
        // reported here and the test goes on with an empty record.
        EXPECT_TRUE(parsed.ok()) << name;
        return parsed.ok() ? parsed.value() : engine::Record{};
    }

    TemporaryFolder docs;
    int frame = 0;
    std::vector<Call> calls;
    Recorder handler{"gameHandler", calls, frame}, sgs{"sgs", calls, frame}, analytics{"analytics", calls, frame},
        chartboost{"chartboost", calls, frame}, facebook{"facebook", calls, frame}, reward{"rewardHelper", calls, frame};
};

TEST_F(StartupTest, FirstLaunchSavesTheDefaultsAndSecondReadsThem) {
    launch();
    auto& g = game::globals();
    EXPECT_TRUE(g.appDelegate->isFirstRun);
    EXPECT_TRUE(kit::KvnAudio::isMusicConfigured());
    EXPECT_TRUE(kit::KvnAudio::isSFXConfigured());
    EXPECT_DOUBLE_EQ(kit::KvnAudio::masterMusicVolume(), 0.8);
    EXPECT_DOUBLE_EQ(kit::KvnAudio::masterSoundVolume(), 0.8);
    game::GameState first = game::gameStateFromRecord(stored("state-data.lua"));
    game::GameState expected;
    // The running program still reports a first run while the file already says false, so the next
    // launch will not count as one.
    expected.firstRun = false;
    expected.showedTutorial = false;
    expected.selectedPiecesSet = 1;
    EXPECT_EQ(first, expected);

    // The second launch: the stored state is read and saved again at once.
    manager->closeScene();
    // The text leaves out selectedPiecesSet, yet the state read back below must have it as 1.
    put("state-data.lua", "return {firstRun = false, showedFirstHelp = true}");
    launch();
    EXPECT_FALSE(g.appDelegate->isFirstRun);
    game::GameState second;
    second.firstRun = false;
    second.showedFirstHelp = true;
    second.selectedPiecesSet = 1;
    EXPECT_EQ(game::gameStateFromRecord(stored("state-data.lua")), second);
}

TEST_F(StartupTest, StoredSettingsReplaceTheDefaultsWhole) {
    struct Case {
        const char* text;
        bool music, sfx;
        double musicVolume, sfxVolume;
    };
    // A settings file that is present but lacks a key does not get the first-launch values for it:
    // a missing volume becomes 1, not 0.8, and a missing flag false. A stored 0 is kept as a real
    // volume.
    const Case cases[] = {
        {"return {music = true, sfx = true, musicVolume = 0, sfxVolume = 0.5}", true, true, 0, 0.5},
        {"return {music = true, sfx = true, sfxVolume = 0.5}", true, true, 1, 0.5},
        {"return {music = true, musicVolume = 0.3, sfxVolume = 0.3}", true, false, 0.3, 0.3},
        {"return {}", false, false, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        put("config-data.lua", c.text);
        launch();
        EXPECT_EQ(kit::KvnAudio::isMusicConfigured(), c.music);
        EXPECT_EQ(kit::KvnAudio::isSFXConfigured(), c.sfx);
        EXPECT_DOUBLE_EQ(kit::KvnAudio::masterMusicVolume(), c.musicVolume);
        EXPECT_DOUBLE_EQ(kit::KvnAudio::masterSoundVolume(), c.sfxVolume);
        manager->closeScene();
        stepFrames(1);
    }
}

// On Android the saved games live in the cloud store; a store file that does not read is kept
// aside and the player told, as a saved file is.
TEST_F(StartupTest, AnUnreadableCloudStoreIsKeptAsideAndTold) {
    engine::injectDeviceFacts(engine::DeviceFacts{1024, 768, "Android", "Samsung"});
    kit::KVN::init();
    // Neither opening brace is closed, so the text cannot be parsed.
    put("gamecircle-strings.lua", "return {{map = \"\", key = \"game1\"");
    launch();
    EXPECT_TRUE(std::filesystem::exists(docs.file("gamecircle-strings.lua.broken")));
    EXPECT_EQ(game::globals().gameData->takeNotice(),
              (game::SavedDataNotice{"Saved Files",
                                     "Your saved games could not be read. They were kept aside as "
                                     "gamecircle-strings.lua.broken."}));
    // Taking the notice clears it, so the player is told once.
    EXPECT_FALSE(game::globals().gameData->takeNotice());
}

TEST_F(StartupTest, SplashForExactlyThreeSecondsServicesOnceAtAFifthOfASecond) {
    // 0.25 differs from the default 0.8, so finding it in each recorded call proves the stored
    // settings were applied before the services started.
    put("config-data.lua", "return {music = true, sfx = true, musicVolume = 0.25, sfxVolume = 0.5}");
    launch();
    EXPECT_EQ(manager->getCurrentScene()->getName(), kit::SPLASH_SCENE);
    EXPECT_TRUE(calls.empty());
    // The services in their order, in the twelfth frame (0.2 s), after the settings were applied;
    // the menu in the 180th (3 s), the splash current until then.
    const std::vector<Call> expected = {
        {"sgs.init", 12, 0.25},        {"analytics.init", 12, 0.25},    {"chartboost.init", 12, 0.25},
        {"facebook.init", 12, 0.25},   {"rewardHelper.init", 12, 0.25}, {"gameHandler.openMenuScene(false)", 180, 0.25},
    };
    // Stops one frame short of the menu call. The recorder only notes openMenuScene(), so no scene
    // is switched by it.
    for (int i = 0; i < 179; ++i) {
        frames(1);
        EXPECT_EQ(manager->getCurrentScene()->getName(), kit::SPLASH_SCENE);
    }
    // Runs on to frame 780, 13 seconds in all, so a service or menu call that repeated would show
    // up as an extra entry.
    frames(601);
    EXPECT_EQ(calls, expected);
}

TEST_F(StartupTest, ClosingTheWindowSavesOnlyAGameOnTheGameScreen) {
    launch();
    shutDownProgram(*manager);
    // The splash is current here, so closing saves nothing. No frame has been stepped either,
    // which keeps the timed service calls out of the list.
    EXPECT_TRUE(calls.empty());
    auto game = manager->openScene("A");
    // Scene A counts as the game screen once it is the one held in gameScenes.game.
    game::globals().gameScenes.game = game;
    shutDownProgram(*manager);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].what, "gameHandler.saveGame");
}

// The screens go with their hooks before the process ends its singletons; the start-up timers
// still armed never fire.
TEST_F(StartupTest, ClosingTheWindowDestroysEveryScreenAndDropsWhatStillRuns) {
    launch();
    manager->openScene("A");
    // Drops the entries from opening A, leaving just the hooks that the shutdown runs.
    log.clear();
    shutDownProgram(*manager);
    EXPECT_EQ(log, (std::vector<std::string>{"A.onStop", "A.onDestroy"}));
    EXPECT_EQ(manager->getScenesCount(), 0);
    // Ten seconds, well past the 0.2 and 3 second marks at which the services and the menu would
    // have been called.
    frames(600);
    EXPECT_TRUE(calls.empty());
}

TEST_F(StartupTest, TheBoardEffectsAreWired) {
    launch();
    // The cast gives null for a helper of another class as well as for none, so this checks the
    // type and not merely that something is set.
    EXPECT_NE(dynamic_cast<effects::ParticleGenerate*>(game::globals().particleHelper), nullptr);
}

TEST_F(StartupTest, OnAndroidTheEffectsEnterTheNativePool) {
    engine::injectDeviceFacts(engine::DeviceFacts{1024, 768, "Android", "Samsung"});
    kit::KVN::init();
    launch();
    const game::GameAudio& audio = game::gameAudio();
    // Each id is an optional that must hold a value after the launch; the list takes addresses so
    // that the ids are checked in place.
    for (const auto* id : {&audio.hitButton, &audio.levelStart, &audio.specialPieceAppear, &audio.pieceDrop,
                           &audio.pieceDestroy, &audio.zap, &audio.bombExplode, &audio.selectPiece, &audio.wrongMove,
                           &audio.combox1, &audio.combox2, &audio.combox3})
        EXPECT_TRUE(id->has_value());
    EXPECT_DOUBLE_EQ(kit::KvnAudio::masterMusicVolume(), 0.8);
}

}  // namespace
}  // namespace app
