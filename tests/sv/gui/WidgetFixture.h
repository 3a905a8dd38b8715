#pragma once

#include <gtest/gtest.h>

#include "engine/core/ActionTree.h"
#include "engine/core/FrameEnd.h"
#include "sv/display/Sprite.h"
#include "sv/display/TouchProcessor.h"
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
    // A touch as the layer's routing delivers it: a world point and an index.
    static void send(sv::DisplayObject& to, std::string_view type, int idx, double x, double y) {
        sv::TouchPoint p;
        p.idx = idx;
        p.x = x;
        p.y = y;
        to.dispatchEvent(std::make_shared<sv::TouchEvent>(type, p));
    }
    static void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            engine::actionTree().step();
            engine::endFrame();
        }
    }
};
