#include "game/GameHandler.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/BackgroundManager.h"
#include "game/DialogParams.h"
#include "game/GameData.h"
#include "game/GameSceneParams.h"
#include "kit/KVNTimer.h"
#include "kit/SceneNames.h"
#include "kit/Utils.h"
#include "ManagerFixture.h"
#include "sv/display/Scene.h"
#include "sv/display/SceneAnimation.h"
#include "sv/factory/SceneFactory.h"
#include "sv/manager/SceneManager.h"
#include "support/TemporaryFolder.h"

namespace {

using game::GameHandler;
using game::RewardOffer;

class RecordingBoard : public game::GameBoardPort {
 public:
  // Keeps the mode in the recorded text and drops the layers, so an arcade set-up reads "init 1".
  void init(int mode, const std::shared_ptr<sv::Layer>&, const std::shared_ptr<sv::Layer>&) override {
    calls.push_back("init " + std::to_string(mode));
  }
  void gameOver() override { calls.push_back("gameOver"); }
  std::vector<std::string> calls;
};

class RecordingMusic : public game::MusicManagerPort {
 public:
  void init() override { calls.push_back("init"); }
  void playTracks() override { calls.push_back("playTracks"); }
  void stop() override { calls.push_back("stop"); }
  std::vector<std::string> calls;
};

class RecordingRewards : public game::RewardHelperPort {
 public:
  // Hands back whatever the test put in offers, taken ones included, so the filtering is left to
  // the handler.
  std::vector<RewardOffer> getAvailableRewards() override {
    ++asked;
    return offers;
  }
  std::vector<RewardOffer> offers;
  int asked = 0;
};

class RecordingSgs : public game::SocialGamingPort {
 public:
  void submitScore(const std::string& id, int score) override { submitted.push_back(id + " " + std::to_string(score)); }
  std::vector<std::string> submitted;
};

// The program's scene manager with a recording handler under every scene name, the rules engine
// of its own on the clock, saved data in a folder of its own and recording ports.
class GameHandlerTest : public ManagerFixture {
 protected:
  // Stands in for each real scene: creating one builds nothing and just appends an Opening to the
  // test's list. It holds a reference to the test, so the scenes are closed in TearDown while the
  // fixture still exists.
  class Handler : public sv::SceneHandler {
   public:
    Handler(std::string name, GameHandlerTest& test) : name_(std::move(name)), test_(test) {}
    void onCreate(sv::SceneParams& p) override {
      // The braces follow the field order of Opening; the three optionals stay empty unless the
      // parameters turn out to be of the matching class.
      Opening o{name_, "", {}, {}, {}};
      // The animation is a variant, and one that holds no string leaves the text empty.
      if (const auto* a = std::get_if<std::string>(&p.animation)) o.animation = *a;
      if (const auto* d = dynamic_cast<const game::DialogParams*>(&p)) o.dialog = *d;
      if (const auto* g = dynamic_cast<const game::GameSceneParams*>(&p)) o.game = *g;
      if (const auto* r = dynamic_cast<const game::RewardSceneParams*>(&p)) o.reward = *r;
      test_.opened.push_back(std::move(o));
    }

   private:
    std::string name_;
    GameHandlerTest& test_;
  };
  // What an opening was given; the parameters themselves go with the opening.
  struct Opening {
    std::string name;
    std::string animation;  // empty without a transition
    std::optional<game::DialogParams> dialog;
    std::optional<game::GameSceneParams> game;
    std::optional<game::RewardSceneParams> reward;
  };

  void SetUp() override {
    ManagerFixture::SetUp();
    sv::SceneAnimation::setDefaultSecond(0.1);
    manager = sv::SceneManager::instance();
    for (auto name : {kit::MENU_SCENE, kit::GAME_SCENE, kit::DIALOG_SCENE, kit::HELP_SCENE, kit::REWARD_SCENE})
      sv::SceneFactory::registerHandler(std::string(name), [this, name] {
        // The name is captured by value because the loop variable is gone by the time a scene is
        // created.
        return std::make_shared<Handler>(std::string(name), *this);
      });
    data = std::make_unique<game::GameData>(folder.path().string(), "Desktop");
    // The globals take raw pointers to members of this fixture, so they have to be in place before
    // the first handler call and are good for this test only.
    auto& g = game::globals();
    g.gameData = data.get();
    g.linesEngine = &rules;
    g.gameHandler = &handler;
    g.gameBoard = &board;
    g.musicManager = &music;
    g.rewardHelper = &rewards;
    g.sgs = &sgs;
    g.rulesSeed = 7;
    // The line is copied into a string, since the view need not outlive the call. The sink
    // captures this, which is why TearDown puts the previous one back.
    previousSink = engine::setLogSink([this](std::string_view line) { printed.emplace_back(line); });
  }
  void TearDown() override {
    engine::setLogSink(previousSink);
    // Some tests end while paused, such as the one with the refused dialog, so the engine is
    // resumed before the scenes are closed.
    kit::resumeEngine();
    closeAll();
    ManagerFixture::TearDown();
  }
  void closeAll() {
    idle();
    // Each close may start a transition, so it is waited out before the next. The limit of 20
    // keeps a scene that refuses to close from hanging the run.
    for (int n = 0; manager->getScenesCount() > 0 && n < 20; ++n) {
      manager->closeScene();
      idle();
    }
  }
  void idle() {
    // Gives up after 600 frames, ten seconds, without reporting it; the checks that follow then
    // show the failure.
    for (int n = 0; manager->isTransitioning() && n < 600; ++n) stepFrames(1);
  }

  // A game screen as the game scene sets it up.
  void setUpScreen(int mode = game::GAME_MODE_CLASSIC) {
    bgLayer = sv::Layer::create();
    controlLayer = sv::Layer::create();
    // The middle layer comes from the base fixture, while the other two are new for each screen.
    handler.init(mode, bgLayer, layer, controlLayer);
  }
  std::vector<std::string> openedNames() const {
    std::vector<std::string> names;
    for (const auto& o : opened) names.push_back(o.name);
    return names;
  }
  static std::string name(std::string_view n) { return std::string(n); }

  // Declared before data, so it is destroyed after it and the folder outlasts the object that
  // saves into it.
  engine::testing::TemporaryFolder folder;
  std::unique_ptr<game::GameData> data;
  game::LE rules;
  GameHandler handler;
  RecordingBoard board;
  RecordingMusic music;
  RecordingRewards rewards;
  RecordingSgs sgs;
  std::shared_ptr<sv::SceneManager> manager;
  std::shared_ptr<sv::Layer> bgLayer, controlLayer;
  std::vector<Opening> opened;
  std::vector<std::string> printed;
  engine::LogSink previousSink;
};

TEST_F(GameHandlerTest, SettingUpAScreenShowsTheFirstBackgroundScalesTheBoardAndBuildsHudAndRules) {
  struct Case {
    int width, height;
    double scale;
  };
  // The scale doesn't follow from the aspect ratio in a smooth way: 1280x800 (1.6) gives 1.14 and
  // 1280x720 (1.778) gives 1.05, yet 1136x640 (1.775) stays at 1. The doubled sizes must give the
  // same scale as their halves.
  for (const Case c : {Case{1280, 800, 1.14}, Case{2560, 1600, 1.14}, Case{1280, 720, 1.05}, Case{2560, 1440, 1.05},
                       Case{1136, 640, 1}, Case{1024, 768, 1}}) {
    SCOPED_TRACE(c.width);
    useProfile(c.width, c.height);
    board.calls.clear();
    music.calls.clear();
    setUpScreen(game::GAME_MODE_ARCADE);
    EXPECT_EQ(game::backgroundManager().bgNum(), 1);
    EXPECT_EQ(bgLayer->getProps().size(), 1u);
    // The background keeps its own size; the profile's scale goes to the board and control layers.
    EXPECT_EQ(bgLayer->getScl().x, 1);
    for (const auto& l : {layer, controlLayer}) {
      EXPECT_NEAR(l->getScl().x, c.scale, 1e-6);
      EXPECT_NEAR(l->getScl().y, c.scale, 1e-6);
      EXPECT_EQ(l->getLoc().x, 0);
      EXPECT_EQ(l->getLoc().y, 0);
    }
    EXPECT_EQ(board.calls, std::vector<std::string>{"init 1"});
    // Setting up a screen prepares the music without starting any track.
    EXPECT_EQ(music.calls, std::vector<std::string>{"init"});
    EXPECT_EQ(rules.gameMode(), game::GAME_MODE_ARCADE);
  }
}

TEST_F(GameHandlerTest, NewAndContinuedGamesCountAndSaveTheCountRetriedOnesDoNot) {
  setUpScreen();
  handler.newGame();
  EXPECT_TRUE(handler.isGameRunning());
  // loadState reads what was saved, so this proves the count was written and not just raised in
  // memory.
  EXPECT_EQ(data->loadState()->rewardCheckCount, 1);
  handler.endGame(true);
  handler.continueGame();
  EXPECT_EQ(data->loadState()->rewardCheckCount, 2);
  handler.endGame(false);
  EXPECT_FALSE(handler.isGameRunning());
  handler.retryGame();
  EXPECT_TRUE(handler.isGameRunning());
  // A retry must leave both the count in memory and the saved one at 2.
  EXPECT_EQ(data->state().rewardCheckCount, 2);
  EXPECT_EQ(data->loadState()->rewardCheckCount, 2);
}

TEST_F(GameHandlerTest, CanContinueOnlyASavedGameThatIsNotOver) {
  EXPECT_FALSE(handler.canContinue(game::GAME_MODE_CLASSIC));
  game::GameSaveData saved;
  saved.level = 1;
  data->saveGame(game::GAME_MODE_CLASSIC, saved);
  EXPECT_TRUE(handler.canContinue(game::GAME_MODE_CLASSIC));
  // Saves are kept per mode, so the classic one doesn't make arcade continuable.
  EXPECT_FALSE(handler.canContinue(game::GAME_MODE_ARCADE));
  saved.gameOver = true;
  data->saveGame(game::GAME_MODE_CLASSIC, saved);
  EXPECT_FALSE(handler.canContinue(game::GAME_MODE_CLASSIC));
}

TEST_F(GameHandlerTest, RewardsAreDueOnEveryTenthStartWhileAnOfferIsOpen) {
  const RewardOffer open{1, true, "rate", "a.png"}, taken{2, false, "like", "b.png"};
  struct Case {
    std::optional<int> count;
    std::vector<RewardOffer> offers;
    size_t expected;
  };
  // Traced: 9 is no multiple of ten, and 0 doesn't count as one. At 10 a single open offer is
  // enough to return the whole list, the taken one too, hence 2; with both taken nothing is due.
  const Case cases[] = {
      {std::nullopt, {open}, 0}, {0, {open}, 0},         {9, {open}, 0},
      {10, {taken, open}, 2},    {10, {taken, taken}, 0}, {20, {open}, 1},
  };
  for (const Case& c : cases) {
    // An unset count is traced as -1 to tell it from the case of 0.
    SCOPED_TRACE(c.count.value_or(-1));
    data->state().rewardCheckCount = c.count;
    rewards.offers = c.offers;
    EXPECT_EQ(handler.checkRewards().size(), c.expected);
    // Checking doesn't advance the count, but it does turn an unset one into 0.
    EXPECT_EQ(data->state().rewardCheckCount, c.count.value_or(0));
  }
}

TEST_F(GameHandlerTest, PauseFreezesRunningTimersUntilTheResume) {
  bool fired = false;
  auto timer = kit::KVNTimer::startTimer(1, [&] { fired = true; });
  stepFrames(36);  // 0.4 s left
  handler.pauseGame();
  EXPECT_TRUE(handler.isEnginePaused());
  // The dialog isn't open when pauseGame returns; it needs these frames, and it opens although the
  // game's timers stand still.
  stepFrames(2);
  ASSERT_EQ(openedNames(), std::vector<std::string>{name(kit::DIALOG_SCENE)});
  ASSERT_TRUE(opened.back().dialog);
  // A reference into the opened list, good only until the next opening is appended.
  const auto& params = *opened.back().dialog;
  EXPECT_EQ(opened.back().animation, "popIn");
  EXPECT_EQ(params.dialogId, "pauseGame");
  EXPECT_EQ(params.title, "Game Paused");
  EXPECT_TRUE(game::globals().gameScenes.dialog.lock());
  // Five seconds, far beyond the 0.4 s the timer has left, so a timer that still ran would fire
  // here.
  stepFrames(300);
  EXPECT_FALSE(fired);

  handler.resumeGame();
  EXPECT_FALSE(handler.isEnginePaused());
  // 36 frames before the pause and 24 after make the timer's 60. Not firing at the 23rd shows that
  // paused time wasn't counted.
  stepFrames(23);
  EXPECT_FALSE(fired);
  stepFrames(1);
  EXPECT_TRUE(fired);
}

TEST_F(GameHandlerTest, PauseWhilePausedKeepsTheGamesTreeAndOpensOneDialog) {
  bool fired = false;
  auto timer = kit::KVNTimer::startTimer(0.5, [&] { fired = true; });
  handler.pauseGame();
  handler.pauseGame();  // before the dialog has opened
  stepFrames(2);
  // If a repeated pause stored the already paused tree as the game's, the resume would bring back
  // the wrong one and the timer below would never fire.
  handler.pauseGame();  // while it pops in
  stepFrames(60);
  EXPECT_EQ(openedNames(), std::vector<std::string>{name(kit::DIALOG_SCENE)});
  EXPECT_TRUE(handler.isEnginePaused());
  EXPECT_FALSE(fired);
  handler.resumeGame();
  // The timer was paused before its first frame, so it needs its full 0.5 s, 30 frames, from here.
  stepFrames(30);
  EXPECT_TRUE(fired);
}

TEST_F(GameHandlerTest, RefusedPauseDialogResumesTheGameAndKeepsTheStoredDialog) {
  game::globals().gameScenes.dialog.reset();
  auto first = std::make_shared<game::DialogParams>();
  // Opened through the manager and not the handler, so that the handler's own pause dialog meets
  // one of the same name and is refused.
  auto dialog = manager->openScene(kit::DIALOG_SCENE, first);  // a dialog already open
  idle();
  game::globals().gameScenes.dialog = dialog;
  bool fired = false;
  auto timer = kit::KVNTimer::startTimer(0.5, [&] { fired = true; });

  handler.pauseGame();
  stepFrames(2);
  // Without a dialog the player would have no way to resume, so a refused opening has to undo the
  // pause.
  EXPECT_FALSE(handler.isEnginePaused());
  EXPECT_EQ(game::globals().gameScenes.dialog.lock(), dialog);
  stepFrames(30);
  EXPECT_TRUE(fired);
  handler.pauseGame();  // and pausing works again afterwards
  EXPECT_TRUE(handler.isEnginePaused());
}

TEST_F(GameHandlerTest, MenuFromThePauseSavesTheGameAndPlaysTheMenu) {
  useProfile(1024, 768);
  setUpScreen();
  // The recording scene sets nothing up when it opens, which is why the screen was set up by hand
  // before.
  handler.openGameScene(game::GAME_MODE_CLASSIC, true);
  idle();
  handler.newGame();
  stepFrames(120);
  ASSERT_EQ(openedNames().back(), name(kit::HELP_SCENE));  // the first game of the mode
  // The help has to go first, and the pause follows while it may still be closing.
  manager->closeScene();
  handler.pauseGame();
  stepFrames(30);
  audio.calls.clear();
  printed.clear();

  handler.endGame(true);  // the pause dialog's Menu
  manager->closeScene();  // at once
  handler.openMenuScene(true);
  EXPECT_FALSE(handler.isEnginePaused());
  EXPECT_FALSE(handler.isGameRunning());
  EXPECT_TRUE(data->loadGame(game::GAME_MODE_CLASSIC));
  // endGame saves before it clears the running flag, so the save still sees true. There is no
  // second save line, because openMenuScene finds no game running any more.
  EXPECT_EQ(printed, (std::vector<std::string>{">>>>>>>>> GameHandler.endGame save=true",
                                               ">>>>>>>>> GameHandler.saveGame isGameRunning=true"}));
  EXPECT_EQ(audio.calls, std::vector<std::string>{"play menu." + std::string(kit::KVN::getMusicFormat()) + " loop"});
  EXPECT_TRUE(bgLayer->getProps().empty());
  EXPECT_EQ(music.calls.back(), "stop");
  idle();
  EXPECT_EQ(openedNames().back(), name(kit::MENU_SCENE));
  // The menu replaces the game and the pause dialog instead of lying on top of them.
  EXPECT_EQ(manager->getScenesCount(), 1);
  EXPECT_EQ(opened.back().animation, "fade");
  EXPECT_EQ(game::globals().gameScenes.menu.lock(), manager->getCurrentScene());

  handler.showHelp();  // scene changes work as before the pause
  idle();
  EXPECT_EQ(manager->getScenesCount(), 2);
  EXPECT_EQ(openedNames().back(), name(kit::HELP_SCENE));
}

TEST_F(GameHandlerTest, SaveWritesOnlyWhileAGameRuns) {
  setUpScreen();
  handler.saveGame();
  EXPECT_FALSE(data->loadGame(game::GAME_MODE_CLASSIC));
  EXPECT_EQ(printed.back(), ">>>>>>>>> GameHandler.saveGame isGameRunning=false");

  handler.newGame();
  stepFrames(120);
  handler.saveGame();
  EXPECT_EQ(printed.back(), ">>>>>>>>> GameHandler.saveGame isGameRunning=true");
  EXPECT_TRUE(data->loadGame(game::GAME_MODE_CLASSIC));

  // A game restarted from the game-over dialog is saved again.
  handler.endGame(false);
  EXPECT_EQ(printed.back(), ">>>>>>>>> GameHandler.endGame save=false");
  handler.retryGame();
  // Removes the earlier save, so that the load at the end can succeed only through the save made
  // after the retry. The file name is the mode number followed by a fixed ending.
  std::filesystem::remove(folder.file(std::to_string(game::GAME_MODE_CLASSIC) + game::GameData::GAME_FILE));
  ASSERT_FALSE(data->loadGame(game::GAME_MODE_CLASSIC));
  handler.saveGame();
  EXPECT_TRUE(data->loadGame(game::GAME_MODE_CLASSIC));
}

TEST_F(GameHandlerTest, LeavingARunningGameForTheMenuSavesItAndALaterSaveKeepsIt) {
  setUpScreen();
  handler.newGame();
  stepFrames(120);
  handler.openMenuScene(true);
  EXPECT_FALSE(handler.isGameRunning());
  const auto saved = data->loadGame(game::GAME_MODE_CLASSIC);
  ASSERT_TRUE(saved);
  // No game runs now, so this save must leave the file as it is and not write over it with a
  // cleared board.
  handler.saveGame();  // the window closing on the menu
  const auto after = data->loadGame(game::GAME_MODE_CLASSIC);
  ASSERT_TRUE(after);
  EXPECT_EQ(after->gridData[0][0].value, saved->gridData[0][0].value);
  // Comparing one square isn't enough, as it could be empty in both saves; counting pieces shows
  // that the board isn't blank.
  int pieces = 0;
  for (const auto& row : after->gridData)
    for (const auto& square : row) pieces += square.value > 0;
  EXPECT_GT(pieces, 0);
}

TEST_F(GameHandlerTest, OpeningTheGameAndTheMenu) {
  handler.openMenuScene(false);  // at start-up
  EXPECT_EQ(audio.calls, std::vector<std::string>{"play menu." + std::string(kit::KVN::getMusicFormat()) + " loop"});
  ASSERT_EQ(openedNames(), std::vector<std::string>{name(kit::MENU_SCENE)});
  // The argument false opens the menu without a transition, true with a fade.
  EXPECT_EQ(opened.back().animation, "");
  const auto menu = game::globals().gameScenes.menu.lock();
  EXPECT_TRUE(menu);
  idle();

  audio.calls.clear();
  handler.openGameScene(game::GAME_MODE_ARCADE, false);
  // Clearing calls leaves requests alone, so the menu's play is still there and the stop is the
  // second.
  ASSERT_EQ(audio.requests.size(), 2u);
  const auto& stop = audio.requests.back();
  EXPECT_EQ(audio.calls, std::vector<std::string>{"stop menu." + std::string(kit::KVN::getMusicFormat())});
  EXPECT_EQ(stop.channelType, kit::CHANNEL_MUSIC);
  EXPECT_FALSE(stop.fadeOut);
  EXPECT_EQ(stop.time, 2);
  ASSERT_EQ(openedNames().back(), name(kit::GAME_SCENE));
  ASSERT_TRUE(opened.back().game);
  const auto& params = *opened.back().game;
  EXPECT_EQ(opened.back().animation, "fade");
  EXPECT_FALSE(params.newGame);
  EXPECT_EQ(params.mode, game::GAME_MODE_ARCADE);
  const auto gameScene = game::globals().gameScenes.game.lock();
  EXPECT_TRUE(gameScene);

  // Refused during the transition: the stored scenes stay.
  handler.openGameScene(game::GAME_MODE_CLASSIC, true);
  // The game scene is still fading in, so both openings are refused and must not replace the
  // stored scene with an empty one.
  handler.openMenuScene(true);
  EXPECT_EQ(game::globals().gameScenes.game.lock(), gameScene);
  EXPECT_EQ(opened.size(), 2u);
}

TEST_F(GameHandlerTest, RewardScreenOpensOnceWhileOneIsOpen) {
  const std::vector<RewardOffer> offers{{1, true, "rate", "a.png"}};
  handler.showRewardScene(offers);
  idle();
  ASSERT_EQ(openedNames(), std::vector<std::string>{name(kit::REWARD_SCENE)});
  ASSERT_TRUE(opened.back().reward);
  EXPECT_EQ(opened.back().animation, "popIn");
  EXPECT_EQ(opened.back().reward->rewards.size(), 1u);
  // The first reward screen is still open, so this call must add no opening; after the close below
  // the same call works again.
  handler.showRewardScene(offers);
  idle();
  EXPECT_EQ(opened.size(), 1u);
  manager->closeScene();
  idle();
  handler.showRewardScene(offers);
  EXPECT_EQ(opened.size(), 2u);
}

TEST_F(GameHandlerTest, RetryOfAScreenThatHasGoneNeverRuns) {
  setUpScreen();
  handler.newGame();
  stepFrames(120);
  // Due in 60 frames, but the screen is left before that, which must cancel it.
  handler.retryGameAfter(1);
  handler.openMenuScene(true);  // left for the menu first
  EXPECT_FALSE(handler.isGameRunning());
  // Leaving for the menu logs its own save, so the list is cleared after it; a late retry would
  // log endGame.
  printed.clear();
  stepFrames(120);
  EXPECT_FALSE(handler.isGameRunning());
  EXPECT_TRUE(printed.empty());

  setUpScreen();
  handler.newGame();
  handler.retryGameAfter(1);
  // One frame short of the second: nothing may be logged yet, and the 60th frame ends the game
  // unsaved and starts it again.
  stepFrames(59);
  EXPECT_TRUE(printed.empty());
  stepFrames(1);
  EXPECT_EQ(printed, std::vector<std::string>{">>>>>>>>> GameHandler.endGame save=false"});
  EXPECT_TRUE(handler.isGameRunning());
}

}  // namespace
