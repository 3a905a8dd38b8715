/*
 * Checks how a sprite sheet cuts its texture into frames, plays them as timed animations and
 * reports the end of a play-once run, and how a background sprite repeats its texture. Frames are
 * judged by the texture corners of the vertices the layer really draws, not just by the index the
 * sheet reports. Time moves only through step(), at 1/60 s a frame, so key changes can be pinned
 * to exact frame counts.
 */
#include <gtest/gtest.h>

#include "sv/display/DisplayFixture.h"
#include "sv/display/MapSprite.h"
#include "sv/display/SpriteSheet.h"

namespace {

class SpriteSheetTest : public DisplayFixture {
  protected:
    // Each call replaces the fixture's layer with a new one holding just this sheet, so shownUV()
    // sees the four vertices of the latest sheet and nothing from an earlier case.
    std::shared_ptr<sv::SpriteSheet> sheet(int w, int h) {
        auto s = sv::SpriteSheet::create(sv::Params{{"texture", whiteTexture(w, h)}});
        layer = sv::Layer::create();
        s->setLayer(layer);
        return s;
    }
    // The texture corners of the frame shown: top left and bottom right.
    std::pair<engine::Vec2, engine::Vec2> shownUV() {
        const auto v = drawnVertices(*layer);
        EXPECT_EQ(v.size(), 4u);
        // EXPECT_EQ does not end the function, so this return keeps v[0] from being read when
        // nothing was drawn.
        if (v.size() != 4) return {};
        float u0 = v[0].u, v0 = v[0].v, u1 = v[0].u, v1 = v[0].v;
        for (const auto& p : v) {
            u0 = std::min(u0, p.u);
            v0 = std::min(v0, p.v);
            u1 = std::max(u1, p.u);
            v1 = std::max(v1, p.v);
        }
        return {{u0, v0}, {u1, v1}};
    }
    std::shared_ptr<sv::Layer> layer;
};

TEST_F(SpriteSheetTest, TiledSheetsCutFramesRowByRow) {
    struct Case {
        int texW, texH;
        double tile, spacing, margin;
        int frames, frame;
        float u0, v0, u1, v1;
    };
    const std::vector<Case> cases = {
        {96, 64, 32, 0, 0, 6, 4, 0, 0.5f, 1.0f / 3, 1},
        // floor(99 / 34) = 2 columns; the second starts at x 35.
        {100, 35, 32, 2, 1, 2, 2, 0.35f, 1.0f / 35, 0.67f, 33.0f / 35},
    };
    // Frames count from 1, row by row. The 96 x 64 texture gives 3 columns and 2 rows of 32, so
    // frame 4 opens the second row: u 0 to 1/3, v 0.5 to 1. In the second case frame 2 spans x 35
    // to 67 of 100, hence u 0.35 to 0.67.
    for (const Case& c : cases) {
        auto s = sheet(c.texW, c.texH);
        s->setTiledSheets(c.tile, c.tile, std::nullopt, std::nullopt, c.spacing, c.margin);
        EXPECT_EQ(s->sheetSize(), c.frames);
        s->setIndex(c.frame);
        const auto [a, b] = shownUV();
        EXPECT_NEAR(a.x, c.u0, 1e-5);
        EXPECT_NEAR(a.y, c.v0, 1e-5);
        EXPECT_NEAR(b.x, c.u1, 1e-5);
        EXPECT_NEAR(b.y, c.v1, 1e-5);
        EXPECT_DOUBLE_EQ(s->getWidth(), c.tile);
    }
    auto s = sheet(128, 64);
    // Here the arguments are counts, not pixels: 128 / 4 and 64 / 2 both give frames of 32, 8 in
    // all.
    s->setTileSize(4, 2);
    EXPECT_EQ(s->sheetSize(), 8);
    EXPECT_DOUBLE_EQ(s->getWidth(), 32);
    EXPECT_DOUBLE_EQ(s->getHeight(), 32);
}

TEST_F(SpriteSheetTest, AnAnimationStepsTheFrameAtItsKeys) {
    auto s = sheet(96, 64);
    s->setTiledSheets(32, 32);
    s->setSheetAnim("walk", {2, 1, 2, 3, 2}, 0.25);
    EXPECT_DOUBLE_EQ(s->animTime(), 1.25);
    s->playAnim("walk");
    EXPECT_EQ(s->getIndex(), 2);
    // 15 frames of 1/60 s a key: 0.25 s.
    const std::vector<int> want = {1, 2, 3, 2, 2};
    // The keys are 2, 1, 2, 3, 2, and the first shows at once, so the list begins with the second
    // key. Its last entry falls at 75 frames, or 1.25 s, where the loop has wrapped to the first
    // key, again a 2.
    for (int frame : want) {
        step(15);
        EXPECT_EQ(s->getIndex(), frame);
    }
    // Looping: after 1.25 s it starts over.
    step(15);
    EXPECT_EQ(s->getIndex(), 1);
    s->stopAnim();
    step(30);
    EXPECT_EQ(s->getIndex(), 1) << "the frame shown stays";
    EXPECT_TRUE(s->isCurrentAnim("walk"));
    // A name without an animation restarts the current one.
    s->playAnim("none");
    EXPECT_EQ(s->getIndex(), 2);
    EXPECT_TRUE(s->isCurrentAnim("walk"));
}

TEST_F(SpriteSheetTest, APlayOnceAnimationCallsBackOnceAtItsEnd) {
    auto s = sheet(128, 32);
    s->setTiledSheets(32, 32);
    int calls = 0;
    sv::SpriteSheet* seen = nullptr;
    s->setSheetAnim("once", {1, 2, 3, 4}, 0.1, sv::SpriteSheet::MODE_NORMAL);
    s->playAnimWithCallback("once", [&](sv::SpriteSheet& who) {
        ++calls;
        seen = &who;
    });
    // Four keys of 0.1 s last 0.4 s, or 24 frames: no call after 23, one on the next. The timer is
    // then gone and the last key stays shown.
    step(23);
    EXPECT_EQ(calls, 0);
    step(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, s.get());
    EXPECT_EQ(s->timer(), nullptr);
    step(60);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(s->getIndex(), 4);

    s->playAnimWithCallback("once", [&](sv::SpriteSheet&) { ++calls; });
    // Ten frames are about 0.17 s, so the stop comes well before the end at 0.4 s.
    step(10);
    s->stopAnim();
    step(60);
    EXPECT_EQ(calls, 1) << "stopped first: no call";

    // In loop mode no timer is made.
    s->setSheetAnim("loop", {1, 2}, 0.1);
    s->playAnimWithCallback("loop", [&](sv::SpriteSheet&) { ++calls; });
    EXPECT_EQ(s->timer(), nullptr);
    step(120);
    EXPECT_EQ(calls, 1);
}

TEST_F(SpriteSheetTest, ASheetDestroyedWhileAnimatingLeavesNothingRunning) {
    int calls = 0;
    {
        auto s = sheet(64, 32);
        s->setTiledSheets(32, 32);
        s->setSheetAnim("once", {1, 2}, 0.1, sv::SpriteSheet::MODE_NORMAL);
        s->playAnimWithCallback("once", [&](sv::SpriteSheet&) { ++calls; });
        s->dispose();
        layer.reset();
        engine::endFrame();
    }
    // The animation would have ended after 0.2 s, or 12 frames; 60 give a leftover timer ample
    // time to make the call.
    step(60);
    EXPECT_EQ(calls, 0);
}

TEST_F(SpriteSheetTest, StartsAtTheGlobalDisplayScale) {
    sv::Sprite::setDefaultScale(0.5, 0.5);
    auto s = sv::SpriteSheet::create();
    EXPECT_DOUBLE_EQ(s->getScl().x, 0.5);
    EXPECT_DOUBLE_EQ(s->getScl().y, 0.5);
}

TEST_F(SpriteSheetTest, BackgroundRepeatsItsWholeTexture) {
    auto background = sv::BackgroundSprite::create(sv::Params{{"texture", whiteTexture(64, 64)}});
    EXPECT_TRUE(background->grid().repeatX());
    EXPECT_TRUE(background->grid().repeatY());
    EXPECT_EQ(background->grid().columns(), 1);
    EXPECT_FLOAT_EQ(background->grid().cellWidth(), 64);
    EXPECT_EQ(background->getTile(1, 1), 1u);
    background->setTexture(whiteTexture(32, 16));
    EXPECT_FLOAT_EQ(background->grid().cellWidth(), 32);
    EXPECT_FLOAT_EQ(background->grid().cellHeight(), 16);
    // Over a layer, the pattern covers every part of the view.
    layer = sv::Layer::create();
    background->setLayer(layer);
    // Four vertices make one tile, so this asks for more than 30 tiles from a single-cell grid,
    // which takes repetition in the drawing.
    EXPECT_GT(drawnVertices(*layer).size(), 4u * 30);
}

}  // namespace
