/*
 * Drives sprites through the display fixture and checks creation, the wobble and colour-cycle
 * effects, disposal and texture release. Each test starts from a default scale of 0.5 and a seeded
 * effect generator, then advances time with step() and reads scale or colour back from the sprite.
 * Whether a sprite draws is judged by the vertices its layer emits: 4 for one textured quad, 0 for
 * nothing.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "DisplayFixture.h"
#include "engine/core/ActionTree.h"
#include "engine/core/FrameEnd.h"
#include "engine/graphics/DrawList.h"
#include "engine/graphics/Texture.h"
#include "sv/display/Animation.h"
#include "sv/display/Layer.h"
#include "sv/display/Sprite.h"
#include "sv/manager/ResourceManager.h"

namespace {

using sv::Sprite;

class SpriteTest : public DisplayFixture {
  protected:
    void SetUp() override {
        DisplayFixture::SetUp();
        // The wobble limits used below, 0.45 and 0.55, are this base of 0.5 with a tenth of it
        // either way, so a change here must be carried over to them.
        Sprite::setDefaultScale(0.5, 0.5);
        // The generator is static and its state outlives a test; reseeding makes the draws
        // independent of which tests ran before.
        Sprite::effectRandom().seed(7);
    }
    static std::shared_ptr<engine::Texture> texture(int w, int h) { return whiteTexture(w, h); }
    static std::size_t verticesDrawn(const sv::Layer& layer) { return drawnVertices(layer).size(); }
};

TEST_F(SpriteTest, APathAndATableWithThatPathMakeTheSameSprite) {
    sv::ResourceManager::setRoot(LINES_RES_DIR);
    const char* path = "images/dialog/dialog-assets@2x.png";
    const auto a = Sprite::create(path);
    const auto b = Sprite::create({{"texture", path}});
    EXPECT_EQ(a->getTexture(), b->getTexture());
    for (const auto& s : {a, b}) {
        EXPECT_EQ(s->getWidth(), 1024);
        EXPECT_EQ(s->getHeight(), 2048);
        EXPECT_EQ(s->getScl().x, 0.5);
        EXPECT_EQ(s->getScl().y, 0.5);
    }
    // Releasing frees the shared texture for every user: both draw nothing.
    const auto layer = sv::Layer::create();
    // Only b enters the layer, so the 4 vertices are its own and the shared texture is its only
    // link to a.
    b->setLayer(layer);
    EXPECT_EQ(verticesDrawn(*layer), 4u);
    a->release();
    EXPECT_TRUE(b->getTexture()->released());
    EXPECT_EQ(verticesDrawn(*layer), 0u);
}

TEST_F(SpriteTest, TheWobbleStaysNearItsFirstBaseScaleAndEndsExactlyThere) {
    const auto s = Sprite::create({{"texture", texture(8, 8)}});
    s->bounce();
    EXPECT_TRUE(s->isBouncing());
    // Both start on the far side of the expected 0.5, so the first frame replaces them.
    double lo = 1, hi = 0;
    bool moved = false;
    for (int f = 0; f < 600; ++f) {
        step(1);
        const auto scl = s->getScl();
        lo = std::min({lo, scl.x, scl.y});
        hi = std::max({hi, scl.x, scl.y});
        moved = moved || scl.x != 0.5;
    }
    EXPECT_TRUE(moved);
    EXPECT_GE(lo, 0.45 - 1e-6);
    EXPECT_LE(hi, 0.55 + 1e-6);

    s->stopBounce();
    // Stopping freezes the scale wherever it happens to be and still counts as bouncing; only
    // endBounce() below clears that state and restores 0.5 exactly.
    const auto stoppedAt = s->getScl();
    step(120);
    EXPECT_EQ(s->getScl().x, stoppedAt.x);
    EXPECT_TRUE(s->isBouncing());
    s->bounce();  // goes on around the first base, not where it stopped
    step(300);
    EXPECT_GE(s->getScl().x, 0.45 - 1e-6);
    EXPECT_LE(s->getScl().x, 0.55 + 1e-6);
    s->endBounce();
    EXPECT_FALSE(s->isBouncing());
    EXPECT_EQ(s->getScl().x, 0.5);
    EXPECT_EQ(s->getScl().y, 0.5);
    step(60);
    EXPECT_EQ(s->getScl().x, 0.5);
}

TEST_F(SpriteTest, TheColourCycleWaitsTintsAndReturnsToWhite) {
    const auto s = Sprite::create({{"texture", texture(8, 8)}});
    s->autoTransformColor();
    EXPECT_TRUE(s->isTransformColor());
    bool tinted = false, whiteAgain = false;
    for (int f = 0; f < 60 * 60 && !whiteAgain; ++f) {
        step(1);
        const auto c = s->getColor();
        if (c.g < 0.85f) tinted = true;
        // White counts only after a tint has been seen, because the sprite starts white and would
        // otherwise end the loop on the first frame.
        if (tinted && c == engine::Color{}) whiteAgain = true;
        ASSERT_GE(c.r, 0.6f - 1e-6f);
        ASSERT_EQ(c.a, 1.0f);
    }
    EXPECT_TRUE(tinted);
    EXPECT_TRUE(whiteAgain);
    s->endAutoTransformColor();
    EXPECT_FALSE(s->isTransformColor());
}

TEST_F(SpriteTest, EndingTheColourCycleDuringItsFirstWaitChangesNothing) {
    // Find a seed whose first draw makes the cycle wait.
    for (unsigned seed = 1;; ++seed) {
        Sprite::effectRandom().seed(seed);
        const auto s = Sprite::create({{"texture", texture(8, 8)}});
        s->autoTransformColor();
        // A seed whose cycle does not begin with a wait is no use here, so its effect is ended and
        // the next seed tried. The loop has no upper limit and leaves only through the break.
        if (!s->isWaitingToTransformColor()) {
            s->endAutoTransformColor();
            continue;
        }
        step(60);
        s->endAutoTransformColor();
        EXPECT_FALSE(s->isWaitingToTransformColor());
        // Runs 1800 more steps, so that a wait still pending after the end call would show up as a
        // tint.
        step(60 * 30);
        EXPECT_EQ(s->getColor(), engine::Color{});
        break;
    }
}

TEST_F(SpriteTest, DisposingKeepsTheEffectsAndDestroyingEndsThem) {
    for (bool disposeFirst : {true, false}) {
        auto s = Sprite::create({{"texture", texture(8, 8)}});
        const auto layer = sv::Layer::create();
        s->setLayer(layer);
        s->bounce();
        s->autoTransformColor();
        step(45);
        // Weak pointers let the test watch both objects without keeping them alive.
        std::weak_ptr<sv::Animation> wobble = s->bounceAnim();
        std::weak_ptr<Sprite> weak = s;
        if (disposeFirst) {
            s->dispose();
            EXPECT_TRUE(s->isBouncing());
            EXPECT_TRUE(s->isTransformColor());
            const auto before = s->getScl();
            step(60);
            EXPECT_NE(s->getScl().x, before.x);  // still wobbling, out of every layer
        } else {
            // Emptying the layer's list takes the sprite out without disposing it, so dropping the
            // last reference has to end the effects by itself.
            layer->setProps({});
        }
        s.reset();
        engine::endFrame();
        EXPECT_TRUE(weak.expired());
        step(60 * 20);
        EXPECT_TRUE(wobble.expired());
    }
}

TEST_F(SpriteTest, ASpriteWhoseTextureWasReleasedDrawsNothing) {
    const auto tex = texture(8, 8);
    const auto s = Sprite::create({{"texture", tex}});
    const auto layer = sv::Layer::create();
    s->setLayer(layer);
    EXPECT_EQ(verticesDrawn(*layer), 4u);
    tex->release();
    EXPECT_EQ(verticesDrawn(*layer), 0u);
    // The size outlives the pixels: the sprite still reports 8 although it no longer draws.
    EXPECT_EQ(s->getWidth(), 8);
}

}  // namespace
