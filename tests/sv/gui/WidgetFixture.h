#pragma once

#include <gtest/gtest.h>

#include "engine/core/ActionTree.h"
#include "engine/platform/FrameEnd.h"
#include "sv/display/Sprite.h"
#include "sv/manager/LayoutManager.h"

// An empty running tree and empty validation queues, sprites at scale 1; frames stepped by hand.
class WidgetFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::actionTree().clear();
        sv::Sprite::setDefaultScale(1, 1);
    }
    void TearDown() override {
        sv::LayoutManager::validate();
        sv::Sprite::setDefaultScale(1, 1);
        engine::actionTree().clear();
        engine::endFrame();
    }
    static void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            engine::actionTree().step();
            engine::endFrame();
        }
    }
};
