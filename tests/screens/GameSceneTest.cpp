/*
 * Opens the registered game scene through the scene manager and checks what it asks of its
 * collaborators, in what order, and what it lets go of on leaving. The first fixture replaces the
 * set-up with a recorder, so one list shows the whole sequence: init and cache creation at
 * opening, the start of play after the fade, cache removal at the end. The derived fixture adds a
 * real rules engine to follow touches, selection and scaling. Both rely on the game globals, which
 * must be set before the scene opens.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "HudFixture.h"
#include "game/GameSceneParams.h"
#include "game/rules/LinesConstants.h"
#include "game/rules/LinesEngine.h"
#include "game/rules/LinesPieceSprite.h"
#include "kit/SceneNames.h"
#include "kit/TexturePacker.h"
#include "screens/game/GameBoard.h"
#include "screens/game/GameScene.h"
#include "sv/display/Scene.h"
#include "sv/display/TextLabel.h"

namespace {

using screens::GameScene;

// What the game scene asks of GameHandler and of the effects.
class Recorder final : public game::GameHandlerPort, public game::ParticleHelperPort {
 public:
  // Not an override: it is called by the function passed to registerGameScene. It keeps shared
  // references to the layers, so they can still be compared after the scene has gone.
  void setUp(int mode, const std::shared_ptr<sv::Layer>& bg, const std::shared_ptr<sv::Layer>& board,
             const std::shared_ptr<sv::Layer>& control, game::PieceSpriteFactory* sprites) {
    calls.push_back("init " + std::to_string(mode));
    layers = {bg, board, control};
    pieceSprites = sprites;
    // Stored at the moment of the call, because looking at the atlas map later would only show
    // that it was loaded at some point, not that it came before the set-up.
    atlasLoadedAtInit = kit::tpMaps().count("game") == 1;
  }
  void newGame() override { calls.push_back("newGame"); }
  void continueGame() override { calls.push_back("continueGame"); }
  void createCache(const std::shared_ptr<sv::Layer>& layer) override {
    calls.push_back("createCache");
    cacheLayer = layer;
  }
  void destroyCache() override { calls.push_back("destroyCache"); }

  std::vector<std::string> calls;
  std::vector<std::shared_ptr<sv::Layer>> layers;
  std::shared_ptr<sv::Layer> cacheLayer;
  game::PieceSpriteFactory* pieceSprites = nullptr;
  bool atlasLoadedAtInit = false;
};

// Stands in for the HUD and overrides only the marker request, which is how the engine's
// selections become visible to the tests.
class SelectionLog final : public game::GameBoardPort {
 public:
  void showSelectPiece(double x, double y) override { shown.push_back({x, y}); }
  std::vector<std::pair<double, double>> shown;
};

class GameSceneTest : public HudFixture {
 protected:
  void SetUp() override {
    HudFixture::SetUp();
    // Starts without the atlas, so finding it loaded at init proves that the scene loaded it.
    kit::unloadGameAssets();
    screens::registerGameScene([this](int mode, const auto& bg, const auto& board, const auto& control,
                                      game::PieceSpriteFactory* sprites) {
      recorder.setUp(mode, bg, board, control, sprites);
    });
    game::globals().gameHandler = &recorder;
    game::globals().particleHelper = &recorder;
  }

  // Opens the game scene over "A" with a fade, closing "A" as it goes, and returns while the
  // transition is still running; callers use framesUntilIdle to reach its end. It also enters the
  // scene in the globals, where the test of leaving expects the entry to be cleared.
  std::shared_ptr<sv::Scene> openGame(sv::Params values) {
    manager->openScene("A");
    auto params = with("fade");
    params->currentClosing = true;
    params->values = std::move(values);
    auto scene = manager->openNextScene(kit::GAME_SCENE, params);
    game::globals().gameScenes.game = scene;
    return scene;
  }

  // The cast to a reference throws if the scene has another kind of handler, so a wrong
  // registration fails at once.
  static GameScene& handlerOf(const sv::Scene& scene) { return dynamic_cast<GameScene&>(*scene.getSceneHandler()); }

  Recorder recorder;
};

// Without values the game is mode 0 and new. Only "newGame" set to false continues a saved game;
// leaving it out counts as true, as the third case shows with just a mode.
TEST_F(GameSceneTest, ParametersPickTheGameAndItStartsOnceTheFadeHasEnded) {
  struct Case {
    sv::Params values;
    const char* init;
    const char* start;
  } cases[] = {
      {{}, "init 0", "newGame"},
      {{{"newGame", false}, {"mode", game::GAME_MODE_ARCADE}}, "init 1", "continueGame"},
      {{{"mode", game::GAME_MODE_ARCADE}}, "init 1", "newGame"},
      {{{"newGame", true}}, "init 0", "newGame"},
  };
  for (const auto& c : cases) {
    // Returning to "A" at the end of a round adds calls of its own, which must not mix with the
    // next case.
    recorder.calls.clear();
    const auto scene = openGame(c.values);
    ASSERT_NE(scene, nullptr);
    // Compared before any frame is stepped: the scene is set up and cached at once, but play has
    // not started.
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{c.init, "createCache"}));
    framesUntilIdle();
    EXPECT_EQ(recorder.calls.back(), c.start);
    manager->openNextScene("A", with(""));
    framesUntilIdle();
  }
}

// Here the choice comes in typed fields of GameSceneParams instead of the map of named values, and
// the outcome has to be the same.
TEST_F(GameSceneTest, GameHandlersOwnParametersPickTheGameAsWell) {
  manager->openScene("A");
  auto params = std::make_shared<game::GameSceneParams>();
  params->animation = std::string("fade");
  params->currentClosing = true;
  params->newGame = false;
  params->mode = game::GAME_MODE_ARCADE;
  ASSERT_NE(manager->openNextScene(kit::GAME_SCENE, params), nullptr);
  framesUntilIdle();
  EXPECT_EQ(recorder.calls, (std::vector<std::string>{"init 1", "createCache", "continueGame"}));
}

TEST_F(GameSceneTest, ThreeLayersInDrawingOrderWithTheAtlasLoadedBeforeTheHandlerSetsUp) {
  const auto scene = openGame({});
  const auto& game = handlerOf(*scene);
  EXPECT_TRUE(recorder.atlasLoadedAtInit);
  ASSERT_EQ(recorder.layers.size(), 3u);
  EXPECT_EQ(recorder.layers[0], game.bgLayer());
  EXPECT_EQ(recorder.layers[1], game.layer());
  EXPECT_EQ(recorder.layers[2], game.controlLayer());
  EXPECT_EQ(recorder.cacheLayer, game.layer());
  ASSERT_EQ(scene->getChildren().size(), 3u);
  // Children are compared by position because that is the order they are drawn in: background,
  // board, then controls on top.
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(scene->getChildren()[i], recorder.layers[i]) << i;
  EXPECT_FALSE(game.bgLayer()->isTouchEnabled());
  EXPECT_TRUE(game.layer()->isTouchEnabled());

  // The pieces of the rules engine are drawn on the board layer.
  ASSERT_NE(recorder.pieceSprites, nullptr);
  const auto before = game.layer()->getProps().size();
  auto piece = recorder.pieceSprites->createPiece(1, 0);
  EXPECT_EQ(game.layer()->getProps().size(), before + 1);
}

TEST_F(GameSceneTest, LeavingReleasesAtlasCachesAndEntryAndComingBackBuildsAfresh) {
  const auto first = openGame({});
  framesUntilIdle();
  // Keeping the first layer alive means the second game cannot get one at the same address, so the
  // inequality below is reliable.
  const auto firstLayer = handlerOf(*first).layer();
  manager->openNextScene("A", with("fade"));
  framesUntilIdle();
  EXPECT_EQ(recorder.calls.back(), "destroyCache");
  EXPECT_EQ(kit::tpMaps().count("game"), 0u);
  // The variable first still holds the scene, so the weak entry cannot have expired by itself; it
  // is empty only because leaving the scene reset it.
  EXPECT_TRUE(game::globals().gameScenes.game.expired());

  recorder.calls.clear();
  const auto second = openGame({});
  EXPECT_EQ(kit::tpMaps().count("game"), 1u);
  EXPECT_NE(handlerOf(*second).layer(), firstLayer);
  EXPECT_EQ(recorder.calls, (std::vector<std::string>{"init 0", "createCache"}));
}

// Puts a real engine behind the scene, already in a game, with its marker requests going to
// SelectionLog. The engine is entered in the globals before a test opens the scene.
class GameSceneEngineTest : public GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    game::LinesEngineOptions options = game::defaultLinesEngineOptions();
    options.instant = true;
    // The engine's own geometry is kept so that touch positions are worked out from the same
    // margins and cell sizes.
    geometry = options.geometry;
    game::LinesEnginePorts ports;
    ports.gameBoard = &selection;
    engine.init(game::GAME_MODE_CLASSIC, ports, options);
    engine.newGame();
    game::globals().linesEngine = &engine;
  }
  void TearDown() override {
    // Cleared before the base tears down, and before the engine, a member of this fixture, is
    // destroyed.
    game::globals().linesEngine = nullptr;
    GameSceneTest::TearDown();
  }
  // The centre of a square that holds a piece to select, in touch units.
  std::pair<double, double> selectablePiece() const {
    // Takes the first square the engine would let the player select. The margins give the centre
    // of the first column and row, so row 2, column 3 lies at leftMargin + 3 * cellWidth and
    // topMargin + 2 * cellHeight. The {0, 0} at the end is reached only if no piece can be
    // selected.
    for (int i = 0; i < game::BOARD_SQUARES; ++i) {
      const int row = i / game::BOARD_COLS, col = i % game::BOARD_COLS;
      if (engine.canSelectPiece({row, col}))
        return {geometry.leftMargin + col * geometry.cellWidth, geometry.topMargin + row * geometry.cellHeight};
    }
    return {0, 0};
  }

  // Declared before the engine, which holds a pointer to it, so it is destroyed after the engine.
  SelectionLog selection;
  game::LE engine;
  game::BoardGeometry geometry;
};

// GameHandler scales the board and its buttons about the view's centre; the background stays.
TEST_F(GameSceneEngineTest, GameHandlerScalesTheBoardAndControlLayersByProfileGroup) {
  // Registers the scene again without the recorder, so that the scene's regular set-up runs and
  // applies the scale.
  screens::registerGameScene();
  screens::GameBoard hud;
  hud.setSceneManager(manager);
  game::globals().gameBoard = &hud;
  struct Case {
    int width, height;
    double scale;
  } cases[] = {{1280, 800, 1.14}, {2560, 1600, 1.14}, {1280, 720, 1.05}, {2560, 1440, 1.05}, {1024, 768, 1},
               {2048, 1536, 1},   {1136, 640, 1},     {960, 640, 1},     {480, 320, 1}};
  for (const auto& c : cases) {
    useProfile(c.width, c.height);
    // Drops the atlas of the previous profile, so each case loads its own.
    kit::unloadGameAssets();
    const auto scene = openGame({});
    ASSERT_NE(scene, nullptr);
    const auto& game = handlerOf(*scene);
    // Compared at float precision, since 1.14 and 1.05 have no exact binary form; the background's
    // 1 does and is compared as a double.
    EXPECT_FLOAT_EQ(game.layer()->getScl().x, c.scale) << c.width << "x" << c.height;
    EXPECT_FLOAT_EQ(game.layer()->getScl().y, c.scale) << c.width << "x" << c.height;
    EXPECT_FLOAT_EQ(game.controlLayer()->getScl().x, c.scale) << c.width << "x" << c.height;
    EXPECT_DOUBLE_EQ(game.bgLayer()->getScl().x, 1) << c.width << "x" << c.height;
    EXPECT_EQ(game.layer()->getLoc().x, 0);
    // The HUD was built on the scaled layer, and the pieces on the board image's squares.
    EXPECT_EQ(hud.modeTitle()->getLayer(), game.layer());
    // The square in row 4, column 4 has to fall within 2 units of the board image's position,
    // otherwise the pieces would sit beside the squares painted on it.
    const auto& centre = engine.boardPosition()[4][4];
    EXPECT_NEAR(centre.x, hud.layout().BOARD_POS_X, 2) << c.width << "x" << c.height;
    EXPECT_NEAR(centre.y, hud.layout().BOARD_POS_Y, 2) << c.width << "x" << c.height;
    framesUntilIdle();
    manager->openNextScene("A", with(""));
    framesUntilIdle();
  }
  // The HUD is local to this test, so the global pointer must not outlast it.
  game::globals().gameBoard = nullptr;
}

TEST_F(GameSceneEngineTest, ACoveringSceneMakesTheRulesEngineForgetTheHeldFinger) {
  openGame({});
  framesUntilIdle();
  const auto [x, y] = selectablePiece();
  touch("touchDown", 1, x, y);
  ASSERT_EQ(engine.touchFingerId(), 1);
  manager->openScene("B", with("popIn"));
  // No touchUp was sent and no frame stepped: opening the covering scene is enough to release
  // finger 1, and -1 stands for no finger.
  EXPECT_EQ(engine.touchFingerId(), -1);
}

TEST_F(GameSceneEngineTest, LeavingDetachesTheRulesEngineFromTheScreen) {
  openGame({});
  framesUntilIdle();
  manager->openNextScene("A", with(""));
  framesUntilIdle();
  // Detached, it tells nothing to the HUD of the screen that went.
  for (int i = 0; i < game::BOARD_SQUARES; ++i) engine.selectCell({i / game::BOARD_COLS, i % game::BOARD_COLS});
  EXPECT_TRUE(selection.shown.empty());
}

TEST_F(GameSceneEngineTest, TouchesReachTheRulesEngineUnchanged) {
  openGame({});
  framesUntilIdle();
  const auto [x, y] = selectablePiece();
  touch("touchDown", 1, x, y);
  // Pressing and lifting on the same spot selects the piece once. The marker comes back at exactly
  // the touched point, which holds only if the scene passes touches on in the engine's own units.
  touch("touchUp", 1, x, y);
  ASSERT_EQ(selection.shown.size(), 1u);
  EXPECT_EQ(selection.shown[0].first, x);
  EXPECT_EQ(selection.shown[0].second, y);
}

}  // namespace
