#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/ActionTree.h"
#include "engine/core/FrameEnd.h"
#include "engine/platform/Device.h"
#include "game/GameGlobals.h"
#include "game/rules/LinesEnginePorts.h"
#include "kit/Datablocks.h"
#include "kit/KVN.h"
#include "kit/TexturePacker.h"
#include "sv/display/Layer.h"
#include "sv/display/Sprite.h"
#include "sv/manager/ResourceManager.h"

// The sound catalogue as a list of "play <file>.<ext>" and "stop <file>.<ext>" lines.
class RecordingAudio : public game::GameAudioPort {
 public:
  void playMusic(const kit::SoundRequest& r) override {
    calls.push_back("play " + r.soundFile + "." + r.soundExt + (r.loop ? " loop" : ""));
    requests.push_back(r);
  }
  void stopMusic(const kit::SoundRequest& r) override {
    calls.push_back("stop " + r.soundFile + "." + r.soundExt);
    requests.push_back(r);
  }
  void playButtonSound() override { calls.push_back("button"); }
  std::vector<std::string> calls;
  std::vector<kit::SoundRequest> requests;
};

// A screen profile of the given view, the game atlas, a board layer of that view and a
// recording sound catalogue, on an empty running tree stepped by hand.
class ManagerFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::actionTree().clear();
    sv::ResourceManager::setRoot(LINES_RES_DIR);
    useProfile(1024, 768);
    game::resetGlobals();
    game::globals().gameAudio = &audio;
  }
  void TearDown() override {
    engine::actionTree().clear();
    kit::unloadGameAssets();
    game::resetGlobals();
    engine::injectDeviceFacts(std::nullopt);
    kit::KVN::init();
    engine::endFrame();
  }

  void useProfile(int width, int height) {
    kit::unloadGameAssets();
    engine::injectDeviceFacts(engine::DeviceFacts{width, height, "iOS", ""});
    kit::KVN::init();
    kit::loadGameAssets();
    layer = sv::Layer::create();
  }

  static void stepFrames(int n) {
    for (int i = 0; i < n; ++i) {
      engine::actionTree().step();
      engine::endFrame();
    }
  }
  static int frames(double seconds) { return static_cast<int>(seconds * 60 + 0.5); }

  RecordingAudio audio;
  std::shared_ptr<sv::Layer> layer;
};
