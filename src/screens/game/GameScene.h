#pragma once

#include <memory>

#include "sv/display/SceneHandler.h"

namespace sv {
class Layer;
}

namespace screens {

// The screen a game is played on: three layers (the background, the board and its HUD, the
// HUD buttons), the game atlas and the effect caches while it is open. It starts or continues
// the game once it is shown and hands its touches to the rules engine; the rules live there.
class GameScene final : public sv::SceneHandler {
 public:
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

 private:
  bool newGame_ = true;
  int mode_ = 0;
  std::shared_ptr<sv::Layer> bgLayer_, layer_, controlLayer_;
};

// Registers the handler with the scene factory under GAME_SCENE.
void registerGameScene();

}  // namespace screens
