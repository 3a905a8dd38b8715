/*
 * Shows one picture at (0, 0) on a touch-enabled layer and destroys it with the scene; the factory
 * makes a new handler on each call.
 */
#include "screens/splash/SplashScene.h"

#include <string>

#include "kit/KVN.h"
#include "kit/SceneNames.h"
#include "kit/Utils.h"
#include "sv/display/Layer.h"
#include "sv/display/Sprite.h"
#include "sv/factory/SceneFactory.h"

namespace screens {

void SplashScene::onCreate(sv::SceneParams&) {
    layer_ = sv::Layer::create();
    layer_->setScene(getScene());
    layer_->setTouchEnabled(true);
    // The suffix picks the file: "-x" would load game-splash-x.jpg.
    picture_ = sv::Sprite::create("images/splash/game-splash" + kit::BG_SUFFIX + ".jpg");
    picture_->setLayer(layer_);
    picture_->setLoc(0, 0);
}

void SplashScene::onDestroy() {
    kit::safeDestroy(picture_);
    picture_.reset();
}

void registerSplashScene() {
    sv::SceneFactory::registerHandler(std::string(kit::SPLASH_SCENE), [] { return std::make_shared<SplashScene>(); });
}

}  // namespace screens
