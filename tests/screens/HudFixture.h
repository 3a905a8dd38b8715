#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "sv/SceneFixture.h"
#include "engine/platform/Device.h"
#include "game/GameGlobals.h"
#include "kit/Datablocks.h"
#include "kit/KVN.h"
#include "kit/TexturePacker.h"
#include "sv/display/Layer.h"
#include "sv/display/Sprite.h"
#include "sv/manager/ResourceManager.h"

// The scene fixture on a screen profile of the test's choosing, with the program's generated
// assets and the game atlas loaded; the wired singletons are the test's own and reset after.
class HudFixture : public SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    savedRoot_ = sv::ResourceManager::getRoot();
    sv::ResourceManager::setRoot(LINES_RES_DIR);
    useProfile(1024, 768);
  }

  void TearDown() override {
    kit::unloadGameAssets();
    game::resetGlobals();
    engine::injectDeviceFacts(std::nullopt);
    kit::KVN::init();
    sv::ResourceManager::setRoot(savedRoot_);
    SceneFixture::TearDown();
  }

  // The screen profile of a view of this size, and the game atlas of its scale.
  void useProfile(int width, int height) {
    kit::unloadGameAssets();
    engine::injectDeviceFacts(engine::DeviceFacts{width, height, "Desktop", ""});
    kit::KVN::init();
    kit::loadGameAssets();
  }

  // The deck index of a frame of the game atlas.
  static int frameIndex(const std::string& frame) {
    return kit::getTextureDeckFromTP(frame, kit::getGameAssetsId()).index;
  }

  // The sprites on a layer that show the frame.
  static std::vector<std::shared_ptr<sv::DisplayObject>> showing(const sv::Layer& layer, const std::string& frame) {
    std::vector<std::shared_ptr<sv::DisplayObject>> found;
    const int index = frameIndex(frame);
    for (const auto& object : layer.getProps())
      if (std::dynamic_pointer_cast<sv::Sprite>(object) && object->getDeck() && object->getIndex() == index)
        found.push_back(object);
    return found;
  }

 private:
  std::filesystem::path savedRoot_;
};
