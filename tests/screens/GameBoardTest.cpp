/*
 * Drives a GameBoard on bare layers and reads the results back from its accessors, from the
 * objects on the board layer and from recorders plugged into the game globals. The fixture builds
 * a classic-mode board before each test, and tests call build again to get a fresh board and fresh
 * layers. Dialogs go through the scene manager, and their parameters are copied as the dialog
 * scene is created. Animations and waiting dialogs advance only with stepped frames, so the frame
 * counts are part of what is checked.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "HudFixture.h"
#include "game/DialogParams.h"
#include "game/ProgressMeter.h"
#include "game/rules/LinesConstants.h"
#include "game/rules/LinesEngine.h"
#include "kit/SceneNames.h"
#include "screens/game/GameBoard.h"
#include "sv/display/TextLabel.h"
#include "sv/gui/Button2.h"
#include "sv/manager/FontManager.h"

namespace {

using screens::GameBoard;

// Filled by position in createSparkingEffect, so the order of the fields must stay that of the
// arguments.
struct Sparkle {
  double x, y, width, height, seconds;
};

// Notes each sparkle request instead of drawing it; the layer it was asked for is not kept.
class RecordingEffects final : public game::ParticleHelperPort {
 public:
  void createSparkingEffect(const std::shared_ptr<sv::Layer>&, double x, double y, double width, double height,
                            double seconds) override {
    sparkles.push_back({x, y, width, height, seconds});
  }
  std::vector<Sparkle> sparkles;
};

// Keeps help and pause requests in the order they arrive, so a test can compare the whole sequence
// at once.
class RecordingGameHandler final : public game::GameHandlerPort {
 public:
  void showHelp() override { calls.push_back("showHelp"); }
  void pauseGame() override { calls.push_back("pauseGame"); }
  std::vector<std::string> calls;
};

class GameBoardTest : public HudFixture {
 protected:
  void SetUp() override {
    HudFixture::SetUp();
    registerScene(std::string(kit::DIALOG_SCENE));
    onCreate = [this](SceneFixture::RecordingHandler&, sv::SceneParams& p) {
      // The cast passes over scenes opened with other parameters, such as "A" and "B", so dialogs
      // counts dialog openings only. The parameters are copied and stay readable after the scene
      // has closed.
      if (const auto* d = dynamic_cast<game::DialogParams*>(&p)) dialogs.push_back(*d);
    };
    game::globals().particleHelper = &effects;
    game::globals().gameHandler = &handler;
    build(game::GAME_MODE_CLASSIC);
  }

  // Replaces the layers and the board together. The manager is handed over before init, and
  // objects of an earlier board survive only where a test still holds them.
  void build(int mode) {
    layer = sv::Layer::create();
    controlLayer = sv::Layer::create();
    hud = std::make_unique<GameBoard>();
    hud->setSceneManager(manager);
    hud->init(mode, layer, controlLayer);
  }

  // Every level-up panel and "Level Up!" text on the board layer.
  std::vector<std::shared_ptr<sv::DisplayObject>> panels() const { return showing(*layer, "level-up-panel.png"); }
  // Matches on the exact text, since the score, level and mode labels sit among the same layer's
  // objects.
  std::vector<std::shared_ptr<sv::TextLabel>> levelUpTexts() const {
    std::vector<std::shared_ptr<sv::TextLabel>> found;
    for (const auto& o : layer->getProps())
      if (auto t = std::dynamic_pointer_cast<sv::TextLabel>(o); t && t->getText() == "Level Up!") found.push_back(t);
    return found;
  }

  RecordingEffects effects;
  RecordingGameHandler handler;
  std::vector<game::DialogParams> dialogs;
  std::shared_ptr<sv::Layer> layer, controlLayer;
  std::unique_ptr<GameBoard> hud;
};

TEST_F(GameBoardTest, InitShowsTheModeAndZeroesOnTheLayoutOfTheProfile) {
  EXPECT_EQ(hud->modeTitle()->getText(), "Classic");
  EXPECT_EQ(hud->scoreText()->getText(), "0");
  EXPECT_EQ(hud->levelText()->getText(), "Level: 1");
  EXPECT_EQ(hud->requiredText()->getText(), "0");
  EXPECT_EQ(hud->scoreText()->getFont()->path, GameBoard::FONT);
  EXPECT_EQ(hud->selectMarker(), nullptr);
  EXPECT_EQ(hud->comboPlate(), nullptr);
  const auto& l = hud->layout();
  EXPECT_EQ(hud->levelText()->getLoc().x, l.TEXT_LEVEL_POS_X);
  ASSERT_EQ(showing(*layer, "board.png").size(), 1u);
  EXPECT_EQ(showing(*layer, "board.png")[0]->getLoc().x, 120);
  EXPECT_EQ(showing(*layer, "star-bar.png").size(), 2u);
  EXPECT_EQ(showing(*layer, "rope.png").size(), 3u);
  EXPECT_EQ(hud->undoButton()->getLayer(), controlLayer);
  EXPECT_TRUE(controlLayer->isTouchEnabled());

  // A second board on new layers, so the title cannot be left over from the classic one.
  build(game::GAME_MODE_ARCADE);
  EXPECT_EQ(hud->modeTitle()->getText(), "Arcade");
}

TEST_F(GameBoardTest, FourThreeLayoutPlacesTheSidePanelAndButtonsWhereTheBoardLeavesRoom) {
  // Both sizes must give the same numbers: layout units do not grow with the pixel count, so
  // 2048x1536 is not twice 1024x768.
  for (const auto& [w, h] : {std::pair{1024, 768}, std::pair{2048, 1536}}) {
    useProfile(w, h);
    build(game::GAME_MODE_CLASSIC);
    const auto& l = hud->layout();
    // Row i here is compared with row i of want, so a position added to one table needs its
    // partner at the same place in the other. The failure text prints the row number to find the
    // pair.
    const double got[][2] = {{l.BOARD_POS_X, l.BOARD_POS_Y},
                             {l.HUD_POS_X, l.HUD_POS_Y},
                             {l.TEXT_GAMEMODE_TITLE_POS_X, l.TEXT_GAMEMODE_TITLE_POS_Y},
                             {l.TEXT_LEVEL_POS_X, l.TEXT_LEVEL_POS_Y},
                             {l.SCORE_LABEL_POS_X, l.SCORE_LABEL_POS_Y},
                             {l.TEXT_SCORE_POS_X, l.TEXT_SCORE_POS_Y},
                             {l.REQUIRED_TEXT_SCORE_POS_X, l.REQUIRED_TEXT_SCORE_POS_Y},
                             {l.METER_BAR_POS_X, l.METER_BAR_POS_Y},
                             {l.METER_POS_X, l.METER_POS_Y},
                             {l.BTN_UNDO_POS_X, l.BTN_UNDO_POS_Y},
                             {l.BTN_UNDO_HANGER_POS_X, l.BTN_UNDO_HANGER_POS_Y},
                             {l.BTN_HELP_POS_X, l.BTN_HELP_POS_Y},
                             {l.BTN_HELP_HANGER_POS_X, l.BTN_HELP_HANGER_POS_Y},
                             {l.BTN_MENU_POS_X, l.BTN_MENU_POS_Y},
                             {l.BTN_MENU_HANGER_POS_X, l.BTN_MENU_HANGER_POS_Y},
                             {l.COMBO_HANGER_POS_X, l.COMBO_HANGER_POS_Y},
                             {l.COMBO_POS_X, l.COMBO_POS_Y},
                             {l.BADGE_POS_X, l.BADGE_POS_Y}};
    // Each button's hanger lies 70 units before its button in y: undo -230 and -300, help -280 and
    // -350, menu -220 and -290. For the combo badge the distance is 90, from -180 to -270.
    const double want[][2] = {{120, 0},     {-370, 140},  {-377, -105}, {-365, -44},  {-345, 142},  {-345, 140},
                              {-350, 204},  {-349, 273},  {-349, 273},  {-350, -230}, {-350, -300}, {-410, -280},
                              {-410, -350}, {-465, -220}, {-465, -290}, {-250, -270}, {-250, -180}, {22, -25}};
    for (std::size_t i = 0; i < std::size(want); ++i) {
      EXPECT_EQ(got[i][0], want[i][0]) << w << " row " << i;
      EXPECT_EQ(got[i][1], want[i][1]) << w << " row " << i;
    }
    EXPECT_EQ(l.TEXT_GAMEMODE_TITLE_FONT, 26);
    EXPECT_EQ(l.TEXT_GAMEMODE_TITLE_SIZE_W, 180);
    EXPECT_EQ(l.TEXT_SCORE_SIZE_W, 340);
    EXPECT_EQ(l.READY_MESSAGE_TEXT_FONT_SIZE, 60);
  }
  useProfile(960, 640);
  build(game::GAME_MODE_CLASSIC);
  // On this profile font and width are half the values above: 13 against 26, and 170 against 340.
  EXPECT_EQ(hud->layout().TEXT_GAMEMODE_TITLE_FONT, 13);
  EXPECT_EQ(hud->layout().TEXT_SCORE_SIZE_W, 170);
  EXPECT_EQ(hud->layout().BOARD_SCALE_X, 0.95);
}

TEST_F(GameBoardTest, ScoreLevelAndPointsNeededFollowTheRulesEngine) {
  hud->updateScore(12345);
  hud->updateLevel(7);
  EXPECT_EQ(hud->scoreText()->getText(), "12345");
  EXPECT_EQ(hud->levelText()->getText(), "Level: 7");

  // The text shows required minus score without any clamping, so 320 of 300 reads "-20" and -5
  // reads "305". The meter's percentage is held between 0 and 100 and cut to a whole number: 299
  // of 300 is 99.67 percent and counts as 99, while 1 of 300 counts as 0.
  struct Case {
    int score, required;
    const char* needed;
    double percent;
  } cases[] = {{0, 300, "300", 0}, {150, 300, "150", 50}, {320, 300, "-20", 100}, {-5, 300, "305", 0},
               {1, 300, "299", 0}, {299, 300, "1", 99}};
  // One shared meter serves all cases, and updateScoreProgress on the board sets its target size.
  auto& meter = game::progressMeter();
  for (const auto& c : cases) {
    hud->updateScoreProgress(c.score, c.required);
    EXPECT_EQ(hud->requiredText()->getText(), c.needed) << c.score;
    EXPECT_EQ(meter.targetSize(), std::floor(meter.maxSize() * c.percent / 100)) << c.score;
  }
  // With a maximum of zero each target would be zero too, and the comparisons in the loop would
  // prove nothing.
  EXPECT_GT(meter.maxSize(), 0);
}

TEST_F(GameBoardTest, ComboBadgeCountsOnOneBadgeWithAFreshSparkleEachTimeAndGoesAtZero) {
  hud->createComboEffect(2, 0, 0);
  const auto plate = hud->comboPlate();
  ASSERT_NE(plate, nullptr);
  EXPECT_EQ(hud->comboText()->getText(), "2x");
  // Other coordinates on purpose: the badge is reused, and its sparkle still appears at the fixed
  // combo position, as the loop below checks.
  hud->createComboEffect(3, 100, 100);
  EXPECT_EQ(hud->comboPlate(), plate);
  EXPECT_EQ(hud->comboText()->getText(), "3x");
  EXPECT_EQ(showing(*layer, "combo-bar.png").size(), 1u);
  ASSERT_EQ(effects.sparkles.size(), 2u);
  for (const auto& s : effects.sparkles) {
    EXPECT_EQ(s.x, -250);
    EXPECT_EQ(s.y, -180);
    EXPECT_EQ(s.width, 200);
    EXPECT_EQ(s.seconds, 1);
  }

  // Plate and text are held here because the board drops its own references when it hides them,
  // and the test still has to see that they left the layer.
  const auto text = hud->comboText();
  hud->hideComboEffect();
  EXPECT_EQ(hud->comboPlate(), nullptr);
  EXPECT_EQ(plate->getLayer(), nullptr);
  EXPECT_EQ(text->getLayer(), nullptr);
  // Hiding with no badge shown must do nothing.
  hud->hideComboEffect();

  hud->createComboEffect(2, 0, 0);
  // The old plate is still held by this test, so a new object cannot reuse its address and the
  // comparison really tells the two apart.
  EXPECT_NE(hud->comboPlate(), plate);
  EXPECT_EQ(hud->comboText()->getText(), "2x");
}

TEST_F(GameBoardTest, SelectionMarkerWobblesOnTheSelectedPieceAndGoesWhenHidden) {
  hud->showSelectPiece(10, 20);
  const auto marker = hud->selectMarker();
  ASSERT_NE(marker, nullptr);
  EXPECT_TRUE(marker->isBouncing());
  // A second selection moves the existing marker instead of adding another one.
  hud->showSelectPiece(-30, 40);
  EXPECT_EQ(hud->selectMarker(), marker);
  EXPECT_EQ(marker->getLoc().x, -30);
  EXPECT_EQ(marker->getLoc().y, 40);
  hud->hideSelectPiece();
  EXPECT_EQ(hud->selectMarker(), nullptr);
  // Taking the marker off the layer is not enough; its bounce has to be stopped as well.
  EXPECT_FALSE(marker->isBouncing());
  EXPECT_EQ(marker->getLayer(), nullptr);
  hud->hideSelectPiece();

  // A new game screen starts without the marker and the badge the last one showed.
  hud->showSelectPiece(0, 0);
  hud->createComboEffect(2, 0, 0);
  build(game::GAME_MODE_CLASSIC);
  EXPECT_EQ(hud->selectMarker(), nullptr);
  EXPECT_EQ(hud->comboPlate(), nullptr);
  hud->showSelectPiece(5, 5);
  hud->createComboEffect(2, 0, 0);
  // The layer member now points to the one made by the last build, so this also shows that nothing
  // was drawn on the previous screen's layer.
  EXPECT_EQ(hud->selectMarker()->getLayer(), layer);
  EXPECT_EQ(hud->comboPlate()->getLayer(), layer);
}

// Follows one level-up frame by frame at 60 frames a second. After the one frame that starts the
// runs, 30 + 30 + 41 + 2 + 58 + 1 = 162 frames pass, which is 2.7 seconds. The checks sit just
// before and just after each change, so altering one step count shifts all later ones.
TEST_F(GameBoardTest, LevelUpPanelAndTextRunTheirTimingsAndGoAfterTwoPointSevenSeconds) {
  hud->levelUp();
  ASSERT_EQ(panels().size(), 1u);
  ASSERT_EQ(levelUpTexts().size(), 1u);
  const auto panel = panels()[0];
  const auto text = levelUpTexts()[0];
  const double panelScale = panel->getScl().x;
  EXPECT_EQ(panel->getLoc().x, 120);
  // The panel is drawn mirrored vertically. Its y scale is negative, so growing means x goes up
  // while y goes further down, which is why the later checks compare in opposite directions.
  EXPECT_EQ(panel->getScl().y, -panelScale);
  EXPECT_EQ(text->getColor().a, 0);

  // The runs begin at the next frame's step; the times count from there.
  stepFrames(1);
  stepFrames(30);  // 0.5 s: the text half faded in, linearly, in gold
  EXPECT_NEAR(text->getColor().a, 0.5, 0.02);
  // Green tells the two colours apart: 0.8 for the gold, and above 0.9 once the text turns white.
  EXPECT_NEAR(text->getColor().g, 0.8, 1e-6);
  stepFrames(30);  // 1 s
  EXPECT_NEAR(text->getColor().a, 1, 1e-6);
  stepFrames(41);  // 1.683 s: both hold
  EXPECT_NEAR(text->getColor().g, 0.8, 1e-6);
  EXPECT_EQ(panel->getColor().a, 1);
  EXPECT_EQ(panel->getScl().x, panelScale);
  stepFrames(2);  // 1.717 s: the text turned white, both fade and grow
  EXPECT_GT(text->getColor().g, 0.9);
  EXPECT_LT(panel->getColor().a, 1);
  EXPECT_GT(panel->getScl().x, panelScale);
  EXPECT_LT(panel->getScl().y, -panelScale);
  EXPECT_GT(text->getScl().x, 1);
  stepFrames(58);  // 2.683 s
  // Frame 161 of 162: both are still on the layer although the growth of 6 is practically
  // complete, so removal comes at the end of the run and not earlier.
  EXPECT_EQ(panel->getLayer(), layer);
  EXPECT_EQ(text->getLayer(), layer);
  EXPECT_NEAR(panel->getScl().x, panelScale + 6, 0.05);
  stepFrames(1);  // 2.7 s
  EXPECT_EQ(panel->getLayer(), nullptr);
  EXPECT_EQ(text->getLayer(), nullptr);
  EXPECT_TRUE(panels().empty());
  EXPECT_TRUE(levelUpTexts().empty());
}

TEST_F(GameBoardTest, TwoLevelUpsInQuickSuccessionEachPlayTheirOwnAndGoAtTheirOwnEnd) {
  hud->levelUp();
  // One starting frame plus 30 counted ones, so the second level-up begins half a second into the
  // first.
  stepFrames(31);
  const auto firstText = levelUpTexts().at(0);
  hud->levelUp();
  EXPECT_EQ(panels().size(), 2u);
  EXPECT_EQ(levelUpTexts().size(), 2u);
  // Brings the first run to 30 + 131 = 161 counted frames, one short of its end.
  stepFrames(131);
  EXPECT_EQ(panels().size(), 2u);
  stepFrames(1);  // the first at 2.7 s from its first step
  EXPECT_EQ(panels().size(), 1u);
  ASSERT_EQ(levelUpTexts().size(), 1u);
  EXPECT_NE(levelUpTexts()[0], firstText);
  // The second run also spent one frame on starting. It has counted 131 so far, these 30 make 161,
  // and the single step after them ends it at 162.
  stepFrames(30);
  EXPECT_EQ(panels().size(), 1u);
  stepFrames(1);
  EXPECT_TRUE(panels().empty());
  EXPECT_TRUE(levelUpTexts().empty());
}

TEST_F(GameBoardTest, ButtonsActOnlyWhileTheRulesEngineIsIdle) {
  // A real rules engine reports to this board through its ports, so selecting a piece in the
  // engine puts the marker on the screen. The engine is local to the test, while the board belongs
  // to the fixture and outlives it.
  game::LE engine;
  game::LinesEngineOptions options = game::defaultLinesEngineOptions();
  options.instant = true;
  game::LinesEnginePorts ports;
  ports.gameBoard = hud.get();
  engine.init(game::GAME_MODE_CLASSIC, ports, options);
  engine.newGame();
  // The buttons reach the engine through the globals, not through the board, so it has to be
  // entered here before they are pressed.
  game::globals().linesEngine = &engine;
  ASSERT_TRUE(engine.isStateReady());
  game::Cell* selected = nullptr;
  // Walks the squares row by row and stops at the first one the engine accepts. selectCell yields
  // null for a square it will not select.
  for (int i = 0; i < game::BOARD_SQUARES && !selected; ++i)
    selected = engine.selectCell({i / game::BOARD_COLS, i % game::BOARD_COLS});
  ASSERT_NE(hud->selectMarker(), nullptr);

  // Clicks undo, help and pause in that order; the expected call list below relies on it.
  const auto press = [&] {
    for (const auto& b : {hud->undoButton(), hud->helpButton(), hud->pauseButton()})
      b->dispatchEvent(sv::Button2::EVENT_CLICK);
  };
  for (int state : {game::LINES_STATE_MOVING, game::LINES_STATE_DESTROYING, game::LINES_STATE_SPAWNING,
                    game::LINES_STATE_UNDOING, game::LINES_STATE_GAME_OVER}) {
    // The state is forced directly, without playing a move, so the selected piece and its marker
    // stay in place for the next round.
    engine.setState(state);
    press();
    EXPECT_TRUE(handler.calls.empty()) << state;
    EXPECT_NE(hud->selectMarker(), nullptr) << state;
  }
  engine.setState(game::LINES_STATE_NORMAL);
  press();
  // Undo is missing from the list because it does not go through the game handler; its effect
  // shows in the marker that disappears.
  EXPECT_EQ(handler.calls, (std::vector<std::string>{"showHelp", "pauseGame"}));
  // Undo deselects first.
  EXPECT_EQ(hud->selectMarker(), nullptr);
  // The engine ends with this test, so the global pointer to it must not remain.
  game::globals().linesEngine = nullptr;
}

TEST_F(GameBoardTest, WebsSpiderAndTreeShowOutsideTheIPhoneProfilesOnly) {
  struct Case {
    int width, height;
    bool decorated;
  } cases[] = {{480, 320, false}, {960, 640, false}, {1136, 640, false}, {1024, 768, true},
               {1280, 720, true},  {1280, 800, true}, {2048, 1536, true}};
  for (const auto& c : cases) {
    useProfile(c.width, c.height);
    build(game::GAME_MODE_CLASSIC);
    std::size_t shown = 0;
    for (const char* frame : {"spider -02.png", "spider -03.png", "spider -04.png", "spider -05.png", "spider.png",
                              "tree.png"})
      shown += showing(*layer, frame).size();
    // Six frames, each expected exactly once, or none at all. The sum is also compared with the
    // board's own list, so a decoration that is drawn but not listed, or the reverse, fails.
    EXPECT_EQ(shown, c.decorated ? 6u : 0u) << c.width << "x" << c.height;
    EXPECT_EQ(hud->decorations().size(), shown) << c.width << "x" << c.height;
  }
}

TEST_F(GameBoardTest, TreeStandsFlushInTheBottomRightCornerOfTheView) {
  const auto tree = showing(*layer, "tree.png");
  ASSERT_EQ(tree.size(), 1u);
  EXPECT_EQ(tree[0]->getLoc().x, 432);
  EXPECT_EQ(tree[0]->getLoc().y, 164);
}

TEST_F(GameBoardTest, GameOverAndMatchFiveOpenTheirDialogs) {
  hud->showMatch5Dialog();
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0].dialogId, "message");
  EXPECT_EQ(dialogs[0].isSmallBoard, true);
  EXPECT_FALSE(dialogs[0].title.has_value());
  EXPECT_EQ(dialogs[0].msgTxt, "You need to match 5 pieces\nor more to remove them\nfrom now on.");
  // std::get throws if the animation holds another alternative than a string, which fails the test
  // as well.
  EXPECT_EQ(std::get<std::string>(dialogs[0].animation), "popIn");
  EXPECT_EQ(game::globals().gameScenes.dialog.lock(), manager->findSceneByName(kit::DIALOG_SCENE));
  // The opening transition has to end before the scene can be closed, and the closing one before
  // the next dialog; otherwise gameOver would only be put in the waiting list.
  framesUntilIdle();
  manager->closeScene();
  framesUntilIdle();

  hud->gameOver();
  ASSERT_EQ(dialogs.size(), 2u);
  EXPECT_EQ(dialogs[1].dialogId, "gameOver");
  EXPECT_EQ(dialogs[1].title, "Game Over");
  EXPECT_EQ(dialogs[1].msgTxt, "Would you like to play again?");
  EXPECT_EQ(dialogs[1].isSmallBoard, true);
}

// The scene manager refuses every opening while a transition runs; the game must still end
// with its dialog, not with a full board and nothing to press.
TEST_F(GameBoardTest, ADialogRefusedDuringATransitionOpensOnceTheTransitionEnds) {
  manager->openScene("A");
  // The animated opening leaves the manager in a transition, since no frame is stepped before
  // gameOver is called.
  manager->openScene("B", with("popIn"));
  ASSERT_TRUE(manager->isTransitioning());
  hud->gameOver();
  // The second request is for a dialog that already waits, so the list keeps a single "gameOver".
  hud->gameOver();
  EXPECT_TRUE(dialogs.empty());
  EXPECT_EQ(hud->pendingDialogs(), (std::vector<std::string>{"gameOver"}));
  // Taken after the requests above, so only what is logged while waiting counts against it.
  const auto warnings = logLines.size();

  framesUntilIdle();
  // Waiting dialogs are looked at as frames pass, so one more frame is allowed after the
  // transition has ended.
  stepFrames(1);
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0].dialogId, "gameOver");
  EXPECT_TRUE(hud->pendingDialogs().empty());
  EXPECT_EQ(game::globals().gameScenes.dialog.lock(), manager->findSceneByName(kit::DIALOG_SCENE));
  // Waiting asked nothing of the manager, so it warned no more.
  EXPECT_EQ(logLines.size(), warnings);

  // Asked again while its dialog is open, it is not shown a second time.
  hud->gameOver();
  framesUntilIdle();
  manager->closeScene();
  framesUntilIdle();
  // Gives a wrongly queued second dialog time to appear before the count is taken.
  stepFrames(5);
  EXPECT_EQ(dialogs.size(), 1u);
}

TEST_F(GameBoardTest, TheMatchFiveNoticeWaitsForAnOpenDialogToClose) {
  hud->gameOver();
  framesUntilIdle();
  // No transition runs here; an open dialog alone is enough to make a different one wait. It is
  // queued and not dropped, unlike a repeat of the open one.
  hud->showMatch5Dialog();
  stepFrames(10);
  ASSERT_EQ(dialogs.size(), 1u);
  manager->closeScene();
  framesUntilIdle();
  stepFrames(2);
  ASSERT_EQ(dialogs.size(), 2u);
  EXPECT_EQ(dialogs[1].dialogId, "message");
}

TEST_F(GameBoardTest, ANewGameScreenDropsWhatTheLastOneLeftWaiting) {
  manager->openScene("A");
  manager->openScene("B", with("popIn"));
  hud->gameOver();
  // Calls init on the same board instead of build, because a new GameBoard would start with an
  // empty list anyway and show nothing.
  hud->init(game::GAME_MODE_CLASSIC, layer, controlLayer);
  framesUntilIdle();
  stepFrames(3);
  EXPECT_TRUE(dialogs.empty());
}

TEST_F(GameBoardTest, AWaitingDialogGoesWithItsGameScreen) {
  manager->openScene("A");
  manager->openScene("B", with("popIn"));
  hud->gameOver();
  // The board object stays alive and only the fixture's references to its layers go. The waiting
  // dialog has to vanish with the layers, so the board must not keep them alive itself.
  layer.reset();
  controlLayer.reset();
  framesUntilIdle();
  stepFrames(3);
  EXPECT_TRUE(dialogs.empty());
  EXPECT_TRUE(hud->pendingDialogs().empty());
}

}  // namespace
