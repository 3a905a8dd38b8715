#pragma once

#include <functional>
#include <memory>

#include "sv/display/SceneHandler.h"

namespace game {
class PieceSpriteFactory;
}

namespace sv {
class Layer;
}

namespace screens {

// The screen a game is played on: three layers (the background, the board and its HUD, the
// HUD buttons), the game atlas and the effect caches while it is open. It starts or continues
// the game once it is shown and hands its touches to the rules engine; the rules live there.
class GameScene final : public sv::SceneHandler {
 public:
  // Sets a new game screen up on its layers (GameHandler's init in the program): the first
  // background, the layers' scale, the HUD and the rules engine with the screen's piece sprites.
  using ScreenSetup = std::function<void(int mode, const std::shared_ptr<sv::Layer>& bgLayer,
                                         const std::shared_ptr<sv::Layer>& layer,
                                         const std::shared_ptr<sv::Layer>& controlLayer,
                                         game::PieceSpriteFactory* pieceSprites)>;

  explicit GameScene(ScreenSetup setup);
  ~GameScene() override;

  void onCreate(sv::SceneParams& params) override;
  void onStart() override;
  void onPause() override;
  void onDestroy() override;
  void onTouchDown(sv::InputEvent& event) override;
  void onTouchMove(sv::InputEvent& event) override;
  void onTouchUp(sv::InputEvent& event) override;

  bool isNewGame() const { return newGame_; }
  int mode() const { return mode_; }
  const std::shared_ptr<sv::Layer>& bgLayer() const { return bgLayer_; }
  const std::shared_ptr<sv::Layer>& layer() const { return layer_; }
  const std::shared_ptr<sv::Layer>& controlLayer() const { return controlLayer_; }
  game::PieceSpriteFactory* pieceSprites() const { return pieceSprites_.get(); }

 private:
  ScreenSetup setup_;
  // The rules engine borrows it until it is detached, when the screen goes.
  std::unique_ptr<game::PieceSpriteFactory> pieceSprites_;
  bool newGame_ = true;
  int mode_ = 0;
  std::shared_ptr<sv::Layer> bgLayer_, layer_, controlLayer_;
};

// Registers the handler with the scene factory under GAME_SCENE; every game screen is set up
// through `setup`, or by GameHandler when none is given.
void registerGameScene(GameScene::ScreenSetup setup);
void registerGameScene();

}  // namespace screens
