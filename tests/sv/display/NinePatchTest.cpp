/*
 * Checks a patch whose size is kept as a scale: the deck stays as large as the texture, and the
 * drawn scale is the fitted one times the user's own. A texture therefore has to be set before a
 * size. getOrignScl reads the drawn product, getScl only the user's part.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/ActionTree.h"
#include "engine/graphics/Texture.h"
#include "sv/display/NinePatch.h"
#include "sv/util/Failure.h"

namespace {

std::shared_ptr<engine::Texture> skin(int w, int h) {
    return engine::Texture::fromStraightPixels(w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w * h * 4), 255));
}

TEST(NinePatch, SizeIsAScaleOverTheTextureSizedDeck) {
    auto patch = sv::NinePatch::create();
    patch->setTexture(skin(30, 30));
    EXPECT_DOUBLE_EQ(patch->getWidth(), 30);
    EXPECT_DOUBLE_EQ(patch->getOrignScl().x, 1);
    patch->setPos(7, 9);
    // 90 / 30 gives a drawn x scale of 3, while the user's scale stays 1 and the position is left
    // alone.
    patch->setSize(90, 30);
    EXPECT_DOUBLE_EQ(patch->getWidth(), 90);
    EXPECT_DOUBLE_EQ(patch->getOrignScl().x, 3);
    EXPECT_DOUBLE_EQ(patch->getOrignScl().y, 1);
    EXPECT_DOUBLE_EQ(patch->getScl().x, 1);
    EXPECT_EQ(patch->getPos(), std::make_pair(7.0, 9.0));
    const auto& rect = patch->patchDeck()->rect();
    EXPECT_FLOAT_EQ(rect.x0, -15);
    EXPECT_FLOAT_EQ(rect.x1, 15);
    patch->setWidth(60);
    EXPECT_DOUBLE_EQ(patch->getHeight(), 30);
    EXPECT_DOUBLE_EQ(patch->getOrignScl().x, 2);
    // Hit tests see the patch's size: its scaled deck.
    EXPECT_TRUE(patch->inside(7 + 29, 9));
    // Half the width of 60 reaches from 7 to x 37, so 36 is inside and 38 is not.
    EXPECT_FALSE(patch->inside(7 + 31, 9));
}

TEST(NinePatch, UserScaleMultipliesTheFittedOne) {
    auto patch = sv::NinePatch::create();
    patch->setTexture(skin(30, 30));
    patch->setSize(60, 30);
    // The fitted 60 / 30 = 2 times the user's 2 gives 4 across; 1 times 3 gives 3 down.
    patch->setScl(2, 3);
    EXPECT_DOUBLE_EQ(patch->getOrignScl().x, 4);
    EXPECT_DOUBLE_EQ(patch->getOrignScl().y, 3);
    EXPECT_DOUBLE_EQ(patch->getScl().y, 3);
    EXPECT_DOUBLE_EQ(patch->getOrignScl().z, 1);
    patch->setSize(30, 30);  // the user's scale stays in the drawn one
    EXPECT_DOUBLE_EQ(patch->getOrignScl().x, 2);
    // The action tree is shared, so it is emptied before the steps and again after them.
    engine::actionTree().clear();
    auto seek = patch->seekScl(2, 1, 1, 1.0, engine::EaseType::Linear);
    // Half of a linear second takes the drawn x scale from 2 to about 3; the next 40 steps pass
    // the end, where it rests at 4.
    for (int i = 0; i < 30; ++i) engine::actionTree().step();
    EXPECT_NEAR(patch->getOrignScl().x, 3, 0.01);
    for (int i = 0; i < 40; ++i) engine::actionTree().step();
    EXPECT_DOUBLE_EQ(patch->getOrignScl().x, 4);
    EXPECT_FALSE(seek->isBusy());
    engine::actionTree().clear();
}

TEST(NinePatch, StretchProportionsAndTheMissingTexture) {
    auto patch = sv::NinePatch::create();
    EXPECT_THROW(patch->setSize(10, 10), sv::AssertionFailed);
    patch->setStretchColumns(0.25, 0.5, 0.25);
    const auto& columns = patch->patchDeck()->columns();
    ASSERT_EQ(columns.size(), 3u);
    EXPECT_FLOAT_EQ(columns[0].proportion, 0.25f);
    EXPECT_FALSE(columns[0].stretch);
    EXPECT_TRUE(columns[1].stretch);
    EXPECT_FALSE(columns[2].stretch);
    patch->setTexture(skin(40, 20));
    // A quarter of the texture's width either side.
    const auto edges = engine::StretchPatch::edges(columns, -20, 20, 1);
    EXPECT_FLOAT_EQ(edges[1] - edges[0], 10);
}

}  // namespace
