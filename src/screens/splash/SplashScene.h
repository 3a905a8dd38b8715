#pragma once

#include <memory>

#include "sv/display/SceneHandler.h"

namespace sv {
class Layer;
class Sprite;
}  // namespace sv

namespace screens {

// The first screen after launch: one full-screen picture of the profile's splash size, shown
// while start-up finishes. No buttons; it reacts to nothing.
class SplashScene final : public sv::SceneHandler {
  public:
    void onCreate(sv::SceneParams& params) override;
    void onDestroy() override;

    const std::shared_ptr<sv::Sprite>& picture() const { return picture_; }

  private:
    std::shared_ptr<sv::Layer> layer_;
    std::shared_ptr<sv::Sprite> picture_;
};

// Registers the handler under SPLASH_SCENE.
void registerSplashScene();

}  // namespace screens
