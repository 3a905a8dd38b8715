/*
 * Draws small scenes into a DrawList and checks the batches, indices and vertices that come out.
 * The usual path is a pixelLayer() holding props made by sprite(), one of them altered by the
 * test, then drawInto() on the layer; the test of light runs calls addQuad() itself to control
 * materials and transforms. The deck tests build their own decks to follow corners, pen shapes and
 * scissors to the vertices. The last test uses weak pointers to see when the frame end and the
 * list let go of what they hold.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/FrameEnd.h"
#include "engine/graphics/Canvas.h"
#include "engine/graphics/Texture.h"
#include "engine/scene/Deck.h"
#include "engine/scene/Layer.h"

namespace engine {
namespace {

// Every call makes a separate texture. Batches tell textures apart by identity and not by their
// pixels, so two white ones still split a batch.
std::shared_ptr<Texture> white() { return Texture::fromStraightPixels(1, 1, {255, 255, 255, 255}); }

// Coordinates pass through this layer unchanged, so tests can state expected vertices in the
// props' own units: a 20 by 10 quad on a prop at (50, 50) spans (50, 50) to (70, 60).
std::shared_ptr<Layer> pixelLayer() {
    auto layer = std::make_shared<Layer>();
    layer->setViewport({0, 0, 100, 100, 100, -100, -1, 1});  // world = window pixels
    return layer;
}

// Adds a prop with a 10 by 10 quad to the layer and returns it for the test to alter. Each sprite
// gets its own deck, so sprites that merge do so because their state is equal, not because they
// share a deck.
std::shared_ptr<Prop> sprite(const std::shared_ptr<Layer>& layer, std::shared_ptr<const Texture> tex) {
    auto deck = std::make_shared<Quad>();
    deck->setTexture(std::move(tex));
    deck->setRect({0, 0, 10, 10});
    auto p = std::make_shared<Prop>();
    p->setDeck(deck);
    layer->insertProp(p);
    return p;
}

TEST(DrawListBatching, OneBatchUntilTextureBlendShaderOrScissorChanges) {
    struct Case {
        const char* name;
        void (*change)(Prop& second, const std::shared_ptr<Texture>& other);
        std::size_t batches;
    };
    // Only the middle one of three sprites is changed. A change that splits gives three batches
    // and not two: the third sprite has the first one's state again, but cannot join it across the
    // second without changing the drawing order.
    const Case cases[] = {
        {"same state merges", [](Prop&, const std::shared_ptr<Texture>&) {}, 1},
        {"texture change",
         [](Prop& p, const std::shared_ptr<Texture>& other) {
             auto deck = std::make_shared<Quad>();
             deck->setTexture(other);
             deck->setRect({0, 0, 10, 10});
             p.setDeck(deck);
         },
         3},
        {"blend change", [](Prop& p, const std::shared_ptr<Texture>&) { p.setBlendMode(BlendMode::Add); }, 3},
        {"shader change", [](Prop& p, const std::shared_ptr<Texture>&) { p.setShader(Shader::TextureOnly); }, 3},
        {"scissor change",
         [](Prop& p, const std::shared_ptr<Texture>&) {
             auto s = std::make_shared<ScissorRect>();
             s->rect = {0, 0, 5, 5};
             p.setScissor(s);
         },
         3},
        {"colour does not split", [](Prop& p, const std::shared_ptr<Texture>&) { p.setColor({1, 0, 0, 0.5f}); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto tex = white();
        auto other = white();
        auto layer = pixelLayer();
        sprite(layer, tex);
        auto second = sprite(layer, tex);
        sprite(layer, tex);
        c.change(*second, other);
        DrawList list;
        layer->drawInto(list);
        EXPECT_EQ(list.batches().size(), c.batches);
        // Three quads of two triangles are 3 * 6 = 18 indices, however they are divided into
        // batches.
        EXPECT_EQ(list.indices().size(), 18u);
    }
}

TEST(DrawListBatching, NestedRenderListsDrawInOrderAndTexelExactnessIsTracked) {
    auto a = pixelLayer(), b = pixelLayer(), c = pixelLayer();
    auto ta = white(), tb = white(), tc = white();
    sprite(a, ta);
    sprite(b, tb);
    sprite(c, tc);
    auto inner = std::make_shared<RenderList>();
    inner->add(b);
    inner->add(c);
    RenderList outer;
    outer.add(inner);
    // Added after the inner list, so its texture comes last although a was made first: the order
    // is b, c, a.
    outer.add(a);
    DrawList list;
    outer.drawInto(list);
    ASSERT_EQ(list.batches().size(), 3u);
    EXPECT_EQ(list.batches()[0].state.texture, tb.get());
    EXPECT_EQ(list.batches()[1].state.texture, tc.get());
    EXPECT_EQ(list.batches()[2].state.texture, ta.get());

    struct Case {
        const char* name;
        Vec3 loc, scl, rot;
        bool exact;
    };
    // The sprite is 10 by 10 on a 1-texel texture: only a 1x1 quad on whole pixels is exact.
    const Case cases[] = {
        {"one texel a pixel", {3, 4, 0}, {0.1f, 0.1f, 1}, {}, true},
        {"half-pixel offset", {3.5f, 4, 0}, {0.1f, 0.1f, 1}, {}, false},
        {"magnified", {3, 4, 0}, {1, 1, 1}, {}, false},
        {"flipped keeps the scale", {3, 4, 0}, {-0.1f, 0.1f, 1}, {}, true},
        {"turned a quarter", {3, 4, 0}, {0.1f, 0.1f, 1}, {0, 0, 90}, false},
    };
    // The quad's 10 units at scale 0.1 cover one pixel, matching the single texel. Scale 1 spreads
    // that texel over ten pixels, and an offset of 3.5 puts the edges between pixels. At -0.1 the
    // quad runs from x 3 to 2, still one whole pixel, while a quarter turn is refused although its
    // size would fit.
    for (const Case& k : cases) {
        auto layer = pixelLayer();
        auto p = sprite(layer, white());
        p->setLoc(k.loc.x, k.loc.y);
        p->setScl(k.scl.x, k.scl.y);
        p->setRot(k.rot.x, k.rot.y, k.rot.z);
        DrawList one;
        layer->drawInto(one);
        ASSERT_EQ(one.batches().size(), 1u);
        EXPECT_EQ(one.batches()[0].texelExact, k.exact) << k.name;
    }
}

// Light adds up in any order, so a run of it batches by material; everything else, and the runs
// themselves, keep the order they were added in. Vertices reach window pixels through their
// command's transform.
TEST(DrawListBatching, ALightRunSortsByMaterialTheRestKeepsItsOrder) {
    auto a = white(), b = white(), light1 = white(), light2 = white();
    // Sets just the texture and the blend mode; the rest stays at its defaults, so these two alone
    // decide which commands can share a batch.
    const auto m = [](const std::shared_ptr<Texture>& t, BlendMode blend) {
        Material mat;
        mat.texture = t.get();
        mat.blend = blend;
        return mat;
    };
    // A unit square in white: ~0u sets all four colour bytes to 255. Its first corner is the
    // origin, so that vertex ends up exactly at its command's translation.
    const Vertex corners[4] = {{0, 0, 0, 0, ~0u}, {1, 0, 1, 0, ~0u}, {1, 1, 1, 1, ~0u}, {0, 1, 0, 1, ~0u}};
    const Material added[] = {m(a, BlendMode::Normal),   m(light1, BlendMode::Add),      m(light2, BlendMode::Add),
                              m(light1, BlendMode::Add), m(light2, BlendMode::AlphaAdd), m(b, BlendMode::Normal),
                              m(light2, BlendMode::Add), m(a, BlendMode::Normal)};
    DrawList list;
    for (std::size_t i = 0; i < std::size(added); ++i)
        list.addQuad(added[i], Affine::translation(10.0f * static_cast<float>(i), 5), corners);
    // Commands 1 to 4 form one run of light between the normal quads 0 and 5. In it 1 and 3 share
    // a material and merge; 2 and 4 share a texture but differ in blend mode, so they stay apart.
    // Command 6 has the material of 2, but lies beyond quad 5 and so outside the run. The
    // materials of a run come in the order of their first use.
    const Material want[] = {added[0], added[1], added[2], added[4], added[5], added[6], added[7]};
    const std::uint32_t quads[] = {1, 2, 1, 1, 1, 1, 1};
    ASSERT_EQ(list.batches().size(), std::size(want));
    for (std::size_t i = 0; i < std::size(want); ++i) {
        EXPECT_EQ(list.batches()[i].state, want[i]) << i;
        EXPECT_EQ(list.batches()[i].indexCount, 6 * quads[i]) << i;
    }
    // The second batch holds the light of commands 1 and 3, each moved by its own transform.
    const Vertex& third = list.vertices()[list.indices()[list.batches()[1].firstIndex + 6]];
    // Six indices on from the batch's start is past the quad of command 1, at the first corner of
    // command 3, which was moved by 10 * 3 = 30.
    EXPECT_FLOAT_EQ(third.x, 30);
    EXPECT_FLOAT_EQ(third.y, 5);
    // The batches have been read by now, so this checks that a list still accepts quads
    // afterwards. The material equals that of the last command, whose batch grows from 6 to 12
    // indices.
    list.addQuad(added[0], {}, corners);
    EXPECT_EQ(list.batches().size(), std::size(want)) << "batched again after the change, joining the last batch";
    EXPECT_EQ(list.batches().back().indexCount, 12u);
}

TEST(DrawListBatching, VertexColourIsPremultipliedExceptInPremultipliedMode) {
    struct Case {
        BlendMode mode;
        std::uint32_t rgba;
    };
    // colour (1, 0.5, 0, 0.5): bytes R, G, B, A from the low end
    const Case cases[] = {{BlendMode::Normal, 0x80004080u},
                          {BlendMode::Add, 0x80004080u},
                          {BlendMode::AlphaAdd, 0x80004080u},
                          {BlendMode::Premultiplied, 0x800080FFu}};
    // Outside premultiplied mode the colour channels are multiplied by alpha: red 1 * 0.5 gives
    // 0x80, green 0.5 * 0.5 gives 0x40, blue stays 0 and alpha is 0x80. Premultiplied mode takes
    // the colour as given, so red stays 0xFF and green 0x80.
    for (const Case& c : cases) {
        auto layer = pixelLayer();
        auto p = sprite(layer, white());
        p->setColor({1, 0.5f, 0, 0.5f});
        p->setBlendMode(c.mode);
        DrawList list;
        layer->drawInto(list);
        ASSERT_EQ(list.vertices().size(), 4u);
        EXPECT_EQ(list.vertices()[0].rgba, c.rgba) << static_cast<int>(c.mode);
    }
}

TEST(DrawListBatching, ABatchKnowsWhetherAllItsVerticesShareOneColour) {
    struct Case {
        const char* name;
        Color second;
        bool oneColour;
    };
    const Case cases[] = {
        {"same colour", {1, 0.5f, 0, 0.5f}, true},
        {"other colour", {1, 0.5f, 0, 1}, false},
    };
    for (const Case& c : cases) {
        auto layer = pixelLayer();
        auto tex = white();
        sprite(layer, tex)->setColor({1, 0.5f, 0, 0.5f});
        // The colour that may differ sits in the middle, so a check of just the first and last
        // vertices of the batch would miss it.
        sprite(layer, tex)->setColor(c.second);
        sprite(layer, tex)->setColor({1, 0.5f, 0, 0.5f});
        DrawList list;
        layer->drawInto(list);
        ASSERT_EQ(list.batches().size(), 1u) << c.name;
        EXPECT_EQ(list.batches()[0].oneColour, c.oneColour) << c.name;
        // Holds in both cases: with mixed colours the batch still reports the one of its outer
        // sprites.
        EXPECT_EQ(list.batches()[0].colour, 0x80004080u) << c.name;
    }
}

TEST(DeckGeometry, QuadListCornersFollowTheEntryAndIndexOutOfRangeDrawsNothing) {
    auto layer = pixelLayer();
    // Entries count from 1: with two of them index 2 is the last, and the 0 and 3 tried below lie
    // just outside on either side.
    auto deck = std::make_shared<QuadList>(2);
    deck->setTexture(white());
    deck->setRect(2, {0, 0, 20, 10});
    const Vec2 corners[4] = {{0.1f, 0.2f}, {0.3f, 0.2f}, {0.3f, 0.4f}, {0.1f, 0.4f}};
    deck->setUVQuad(2, corners);
    auto p = std::make_shared<Prop>();
    p->setDeck(deck);
    p->setIndex(2);
    p->setLoc(50, 50);
    layer->insertProp(p);
    DrawList list;
    layer->drawInto(list);
    ASSERT_EQ(list.vertices().size(), 4u);
    // Corners belong to (x0, y1), (x1, y1), (x1, y0), (x0, y0) of the entry.
    const Vec2 want[4] = {{50, 60}, {70, 60}, {70, 50}, {50, 50}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(list.vertices()[i].x, want[i].x);
        EXPECT_FLOAT_EQ(list.vertices()[i].y, want[i].y);
        EXPECT_FLOAT_EQ(list.vertices()[i].u, corners[i].x);
        EXPECT_FLOAT_EQ(list.vertices()[i].v, corners[i].y);
    }
    for (int index : {0, 3}) {
        p->setIndex(index);
        // Drawing adds to what the list holds, so the four vertices of the earlier draw must go
        // before emptiness can mean anything.
        list.clear();
        layer->drawInto(list);
        EXPECT_TRUE(list.vertices().empty()) << index;
        // A prop without a valid entry has no bounds at all, rather than an empty box at its
        // location.
        EXPECT_FALSE(p->bounds().has_value());
    }
}

TEST(DeckGeometry, ScriptDeckPenShapesCarryThePenColourAndScissorFollowsAParent) {
    auto layer = pixelLayer();
    auto deck = std::make_shared<ScriptDeck>();
    deck->setRect({0, 0, 40, 40});
    deck->setDrawFunction([](int, Canvas& c) {
        c.setPenColor({0, 0, 0, 1});
        c.fillRect({0, 0, 40, 40});
        c.setPenWidth(2);
        // Three points make two segments, and each is drawn as a quad of two triangles.
        const Vec2 line[3] = {{0, 0}, {10, 0}, {10, 10}};
        c.drawLines(line);
        c.fillCircle({20, 20}, 5, 8);
    });
    // The group has no deck and is not in the layer; it acts only through p, which takes its
    // location, opacity and scissor from it as its parent.
    auto group = std::make_shared<Prop>();
    group->setColor({1, 1, 1, 0.5f});
    group->setLoc(10, 10);
    auto clip = std::make_shared<ScissorRect>();
    clip->rect = {0, 0, 20, 30};
    clip->follows = group;
    group->setScissor(clip);
    auto p = std::make_shared<Prop>();
    p->setDeck(deck);
    p->setParent(group);
    layer->insertProp(p);
    DrawList list;
    layer->drawInto(list);
    ASSERT_EQ(list.batches().size(), 1u) << "shapes batch together";
    // the fill 2 triangles, two segments 4, the circle's fan 8
    EXPECT_EQ(list.indices().size(), (2u + 4u + 8u) * 3u);
    EXPECT_EQ(list.vertices()[0].rgba, 0x80000000u) << "black at the parent's half opacity";
    ASSERT_TRUE(list.batches()[0].state.scissor.has_value());
    // The rectangle follows the group to (10, 10). The last two numbers of the box are a width and
    // a height, so the move leaves them at 20 and 30.
    EXPECT_EQ(*list.batches()[0].state.scissor, (ScissorBox{10, 10, 20, 30}));
}

TEST(FrameLifetime, ReleaseIsDeferredToTheEndOfTheFrameAndDrawingHoldsTextures) {
    std::weak_ptr<Prop> watched;
    {
        auto p = std::make_shared<Prop>();
        watched = p;
        // Leaves the frame end as an owner, so the prop outlives the end of this block, where p
        // goes, and dies in endFrame().
        releaseAtFrameEnd(p);
    }
    EXPECT_FALSE(watched.expired());
    endFrame();
    EXPECT_TRUE(watched.expired());

    auto layer = pixelLayer();
    auto tex = white();
    std::weak_ptr<Texture> weakTex = tex;
    auto p = sprite(layer, tex);
    DrawList list;
    layer->drawInto(list);
    // Drops the test's own pointer, the sprite and the layer's hold on it in turn, so that the
    // list alone is left to keep the texture alive.
    tex.reset();
    p.reset();
    layer->clear();
    EXPECT_FALSE(weakTex.expired()) << "a built frame keeps its textures";
    list.clear();
    EXPECT_TRUE(weakTex.expired());
}

}  // namespace
}  // namespace engine
