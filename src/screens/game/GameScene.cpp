/*
 * Carries one game screen through its life: creation builds three layers and a piece sprite
 * factory and hands them to the setup callback, start asks the game handler for a new or a
 * continued game, and destruction detaches the rules engine before the sprites go. Finger events
 * are converted and passed to the engine held in the game globals, and ignored while there is
 * none. Registration stores the setup callback, and each opened screen gets its own copy.
 */
#include "screens/game/GameScene.h"

#include <random>
#include <string>
#include <utility>

#include "game/BoardProfile.h"
#include "game/GameGlobals.h"
#include "game/GameHandler.h"
#include "game/GameSceneParams.h"
#include "game/PieceSprites.h"
#include "game/rules/LinesConstants.h"
#include "game/rules/LinesEngine.h"
#include "game/rules/RulesRandom.h"
#include "kit/Datablocks.h"
#include "kit/SceneNames.h"
#include "screens/game/GameBoardLayout.h"
#include "sv/display/Layer.h"
#include "sv/display/Scene.h"
#include "sv/display/SceneParams.h"
#include "sv/factory/SceneFactory.h"
#include "sv/manager/InputManager.h"

namespace screens {
namespace {

game::TouchEvent touchOf(const sv::InputEvent& e) { return {e.idx, e.x, e.y, e.tapCount}; }

}  // namespace

GameScene::GameScene(ScreenSetup setup) : setup_(std::move(setup)) {}

GameScene::~GameScene() = default;

void GameScene::onCreate(sv::SceneParams& params) {
  const auto scene = getScene();
  bgLayer_ = sv::Layer::create();
  bgLayer_->setScene(scene);
  layer_ = sv::Layer::create();
  layer_->setScene(scene);
  layer_->setTouchEnabled(true);
  controlLayer_ = sv::Layer::create();
  controlLayer_->setScene(scene);

  // Typed params are read first and named values after them, so a named value wins: a typed mode
  // of 1 with a "mode" value of 0 opens mode 0. With neither, the screen keeps its defaults, a new
  // game in mode 0.
  if (const auto* game = dynamic_cast<const game::GameSceneParams*>(&params)) {
    newGame_ = game->newGame;
    mode_ = game->mode;
  }
  if (const auto* v = params.values.find("newGame"); v && v->flag()) newGame_ = *v->flag();
  if (const auto* v = params.values.find("mode"); v && v->number()) mode_ = static_cast<int>(*v->number());

  kit::loadGameAssets();
  auto& effects = game::globals().particleHelper;
  // Only the badge offsets are taken from this layout; the half sizes serve the corner webs, so
  // zeros do here.
  const GameBoardLayout layout = gameBoardLayout(0, 0);
  // Made before the setup callback runs, which receives it as a bare pointer; this scene stays the
  // owner.
  pieceSprites_ = std::make_unique<game::BoardPieceSpriteFactory>(
      layer_, effects, std::make_shared<game::RulesRandom>(std::random_device{}()),
      game::BadgeOffset{layout.BADGE_POS_X, layout.BADGE_POS_Y});
  if (setup_) setup_(mode_, bgLayer_, layer_, controlLayer_, pieceSprites_.get());
  game::portOr(effects).createCache(layer_);
}

void GameScene::onStart() {
  auto& handler = game::portOr(game::globals().gameHandler);
  if (newGame_)
    handler.newGame();
  else
    handler.continueGame();
}

void GameScene::onPause() {
  // A scene that covers the game takes the finger's further events: the rules engine must not
  // wait for its touch-up.
  if (auto* engine = game::globals().linesEngine) engine->releaseTouch();
}

void GameScene::onDestroy() {
  game::globals().gameScenes.game.reset();
  kit::unloadGameAssets();
  game::portOr(game::globals().particleHelper).destroyCache();
  // The rules engine outlives the screen and must keep nothing of its layers or sprites.
  if (auto* engine = game::globals().linesEngine) engine->detach();
  // Freed only after the engine has let go of its borrowed pointer.
  pieceSprites_.reset();
}

void GameScene::onTouchDown(sv::InputEvent& event) {
  if (auto* engine = game::globals().linesEngine) engine->processTouchesDown(touchOf(event));
}

void GameScene::onTouchMove(sv::InputEvent& event) {
  if (auto* engine = game::globals().linesEngine) engine->processTouchesMove(touchOf(event));
}

void GameScene::onTouchUp(sv::InputEvent& event) {
  if (auto* engine = game::globals().linesEngine) engine->processTouchesUp(touchOf(event));
}

void registerGameScene() {
  // The callback runs in each screen's onCreate, not at registration, so the geometry is looked up
  // again for every opening.
  registerGameScene([](int mode, const std::shared_ptr<sv::Layer>& bgLayer, const std::shared_ptr<sv::Layer>& layer,
                       const std::shared_ptr<sv::Layer>& controlLayer, game::PieceSpriteFactory* pieceSprites) {
    game::GameScreenSetup setup;
    setup.pieceSprites = pieceSprites;
    // The board image of the HUD lies under the squares of the profile's geometry.
    setup.engine.geometry = game::boardGeometryForProfile();
    game::gameHandler().init(mode, bgLayer, layer, controlLayer, std::move(setup));
  });
}

void registerGameScene(GameScene::ScreenSetup setup) {
  sv::SceneFactory::registerHandler(std::string(kit::GAME_SCENE),
                                    [setup = std::move(setup)] { return std::make_shared<GameScene>(setup); });
}

}  // namespace screens
