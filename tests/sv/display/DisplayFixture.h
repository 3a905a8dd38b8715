#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/ActionTree.h"
#include "engine/core/FrameEnd.h"
#include "engine/graphics/DrawList.h"
#include "engine/graphics/Texture.h"
#include "sv/display/Layer.h"
#include "sv/display/Sprite.h"

// Each test starts with an empty action tree and sprites at scale 1, steps frames by hand, and
// ends its frame, so that what it disposed is destroyed before the next test.
class DisplayFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::actionTree().clear();
        sv::Sprite::setDefaultScale(1, 1);
    }
    void TearDown() override {
        sv::Sprite::setDefaultScale(1, 1);
        engine::actionTree().clear();
        engine::endFrame();
    }
    static void step(int frames) {
        for (int i = 0; i < frames; ++i) engine::actionTree().step();
    }
    static std::shared_ptr<engine::Texture> whiteTexture(int w, int h) {
        return engine::Texture::fromStraightPixels(
            w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w * h * 4), 255));
    }
    static std::vector<engine::Vertex> drawnVertices(const sv::Layer& layer) {
        engine::DrawList list;
        layer.platformLayer().drawInto(list);
        return list.vertices();
    }
};
