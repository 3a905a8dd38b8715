/*
 * Shows rows of atlas sprites in two scenes that lead on to the next scene when touched.
 * DemoHandler does the shared work in onCreate, which loads the atlas, makes the layer and its
 * listener, and then calls build, where each subclass places its sprites. The target scene is
 * fixed by the subclass's constructor: monsters lead to bombs, and bombs to the list.
 */
#include "app/demo/DemoScene.h"

#include <array>
#include <memory>
#include <string>

#include "app/demo/DemoListScene.h"
#include "kit/Datablocks.h"
#include "kit/TexturePacker.h"
#include "kit/Utils.h"
#include "sv/display/Layer.h"
#include "sv/display/Scene.h"
#include "sv/display/Sprite.h"
#include "sv/factory/SceneFactory.h"
#include "sv/manager/SceneManager.h"

namespace app {
namespace {

// Each word is put into frame names such as "monster-red-2.png", so it must match the atlas.
constexpr std::array<const char*, 7> kColours = {"white", "cyan", "green", "red", "blue", "purple", "orange"};

// A sprite of the game atlas at a place of the large world (iPhoneAdjust halves it).
std::shared_ptr<sv::Sprite> piece(const std::string& frame, const std::shared_ptr<sv::Layer>& layer, double x,
                                  double y, double scale = 1) {
    // The position is adjusted to the current world, but the scale is passed on as given.
    auto sprite = kit::newSpriteFromSheet(frame, kit::getGameAssetsId(), layer);
    sprite->setLoc(kit::iPhoneAdjust(x), kit::iPhoneAdjust(y));
    sprite->setScale(scale, scale);
    return sprite;
}

// A scene of one touchable layer that fades into `next` when clicked.
class DemoHandler : public sv::SceneHandler {
  public:
    // Copied into a string, so the view passed in need not outlive the constructor.
    explicit DemoHandler(std::string_view next) : next_(next) {}

    void onCreate(sv::SceneParams&) override {
        // Both scenes draw from the game atlas, and they overlap in the fade: it stays loaded.
        kit::loadGameAssets();
        layer_ = sv::Layer::create();
        layer_->setScene(getScene());
        layer_->setTouchEnabled(true);
        // The listener captures its own copy of the name and not `this`, so it does not depend on
        // the handler being alive.
        layer_->addEventListener(sv::Event::TOUCH_UP, [next = next_](sv::Event&) {
            auto params = std::make_shared<sv::SceneParams>();
            params->animation = std::string("fade");
            sv::SceneManager::instance()->openNextScene(next, params);
        });
        // Called from onCreate and not from the constructor, where the subclass's override could
        // not yet be reached.
        build(layer_);
    }

  protected:
    virtual void build(const std::shared_ptr<sv::Layer>& layer) = 0;

  private:
    std::string next_;
    std::shared_ptr<sv::Layer> layer_;
};

class MonstersHandler final : public DemoHandler {
  public:
    MonstersHandler() : DemoHandler(DEMO_BOMBS_SCENE) {}

  private:
    void build(const std::shared_ptr<sv::Layer>& layer) override {
        for (std::size_t i = 0; i < kColours.size(); ++i) {
            // Seven columns 110 apart, centred on 0: index 0 gives -330, index 3 gives 0 and index
            // 6 gives 330.
            const double x = -330.0 + 110.0 * static_cast<double>(i);
            piece(std::string("monster-") + kColours[i] + "-1.png", layer, x, -80, 1.2);
            piece(std::string("monster-") + kColours[i] + "-2.png", layer, x, 50);
        }
        piece("Bomb.png", layer, -110, 200, 1.2);
        piece("LARGER-BOMB.png", layer, 0, 200, 1.2);
        piece("Multi-color.png", layer, 110, 200, 1.2);
    }
};

class BombsHandler final : public DemoHandler {
  public:
    BombsHandler() : DemoHandler(DEMO_LIST_SCENE) {}

  private:
    void build(const std::shared_ptr<sv::Layer>& layer) override {
        piece("Bomb.png", layer, -200, -40, 2.5);
        piece("LARGER-BOMB.png", layer, 0, -40, 2.5);
        piece("Multi-color.png", layer, 200, -40, 2.5);
        // The same centring with a step of 90, from -270 to 270.
        for (std::size_t i = 0; i < kColours.size(); ++i)
            piece(std::string("monster-") + kColours[i] + "-3.png", layer, -270.0 + 90.0 * static_cast<double>(i),
                  180, 0.8);
    }
};

}  // namespace

// Must run before a demo scene is opened by name; it takes in the list scene too, because the
// bombs lead there.
void registerDemoScenes() {
    sv::SceneFactory::registerHandler(std::string(DEMO_SCENE), [] { return std::make_shared<MonstersHandler>(); });
    sv::SceneFactory::registerHandler(std::string(DEMO_BOMBS_SCENE), [] { return std::make_shared<BombsHandler>(); });
    registerDemoListScene();
}

}  // namespace app
