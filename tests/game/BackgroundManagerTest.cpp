/*
 * Drives a BackgroundManager against a sprite layer and reads back what lies on it. The fixture's
 * shown turns the layer's objects into image paths and image builds the path expected for a
 * number, so a whole layer is compared at once. Each test calls init with a layer first and
 * loadBackground next, and only then looks at the current background, dims it or unloads it.
 */
#include "game/BackgroundManager.h"

#include <variant>

#include "ManagerFixture.h"
#include "engine/graphics/DrawList.h"

namespace {

using game::BackgroundManager;

class BackgroundManagerTest : public ManagerFixture {
 protected:
  // The images of the sprites on the layer, in its order.
  static std::vector<std::string> shown(const sv::Layer& l) {
    std::vector<std::string> images;
    for (const auto& object : l.getProps()) {
      auto sprite = std::dynamic_pointer_cast<sv::Sprite>(object);
      // An object that is no sprite, or a sprite whose texture is not given by a path, becomes
      // "?". The list so keeps one entry per object, and a stray object on the layer fails the
      // comparison.
      const auto* path = sprite ? std::get_if<std::string>(&sprite->getTexturePath()) : nullptr;
      images.push_back(path ? *path : "?");
    }
    return images;
  }
  static std::string image(int n) { return "images/game/bg/bg-" + std::to_string(n) + kit::ASSET_SUFFIX + ".jpg"; }

  BackgroundManager backgrounds;
};

TEST_F(BackgroundManagerTest, OneBackgroundAtATimeInTurnAtEachLevelUpAndANewScreenRestartsAtOne) {
  backgrounds.init(layer);
  EXPECT_EQ(backgrounds.bgNum(), 0);
  backgrounds.loadBackground();
  EXPECT_EQ(shown(*layer), std::vector<std::string>{image(1)});
  // The load above showed 1, so these go on to 2 and 3 and then wrap round to 1. A list of one
  // image also shows that the previous background has left the layer.
  for (int n : {2, 3, 1, 2}) {
    backgrounds.loadBackground();
    EXPECT_EQ(backgrounds.bgNum(), n);
    EXPECT_EQ(shown(*layer), std::vector<std::string>{image(n)});
    EXPECT_EQ(backgrounds.current()->getLayer(), layer);
  }

  backgrounds.unloadBackground();  // leaving the game
  EXPECT_TRUE(shown(*layer).empty());
  EXPECT_FALSE(backgrounds.current());

  auto next = sv::Layer::create();
  backgrounds.init(next);
  backgrounds.loadBackground();
  EXPECT_EQ(shown(*next), std::vector<std::string>{image(1)});
  backgrounds.loadBackground();
  EXPECT_EQ(shown(*next), std::vector<std::string>{image(2)});
  EXPECT_TRUE(shown(*layer).empty());

  // Without the restart the next load would show 3, as the last one showed 2.
  backgrounds.init(next);  // set up again on the same layer
  backgrounds.loadBackground();
  EXPECT_EQ(shown(*next), std::vector<std::string>{image(1)});
}

TEST_F(BackgroundManagerTest, BackgroundsAreOpaqueAndScaledByProfile) {
  struct Case {
    int width, height;
    double scale;
  };
  for (const Case c : {Case{1136, 640, 1.11}, Case{1280, 720, 1.25}, Case{1280, 800, 1.25}, Case{2560, 1600, 1.25},
                       Case{2560, 1440, 1.25}, Case{1024, 768, 1}, Case{960, 640, 1}}) {
    SCOPED_TRACE(c.width);
    useProfile(c.width, c.height);
    backgrounds.init(layer);
    backgrounds.loadBackground();
    const auto bg = backgrounds.current();
    ASSERT_TRUE(bg);
    EXPECT_EQ(bg->prop().shader(), engine::Shader::TextureOnly);
    EXPECT_NEAR(bg->getScl().x, sv::Sprite::defaultScaleX() * c.scale, 1e-6);
    EXPECT_NEAR(bg->getScl().y, sv::Sprite::defaultScaleY() * c.scale, 1e-6);
  }
}

TEST_F(BackgroundManagerTest, DimmingTakesTheLayerToHalfAndBackTwoSecondsEachWay) {
  backgrounds.init(layer);
  backgrounds.loadBackground();
  backgrounds.dimBackground();
  stepFrames(frames(2) + 1);
  EXPECT_NEAR(layer->getColor().r, 0.5, 1e-3);
  EXPECT_NEAR(layer->getColor().a, 1, 1e-6);
  // Three of the four seconds have now passed, so the layer is strictly between half and full
  // brightness.
  stepFrames(frames(1));
  EXPECT_GT(layer->getColor().r, 0.5);
  EXPECT_LT(layer->getColor().r, 1);
  stepFrames(frames(1) + 1);
  EXPECT_NEAR(layer->getColor().r, 1, 1e-3);
}

}  // namespace
