/*
 * Checks how display objects take parameters, measure themselves, form groups, draw through a
 * layer and are disposed. Parameter tables passed to create are turned into setter calls, and
 * PropertyUtil reads the values back under the same keys. Groups hand their transform, colour,
 * visibility, priority and layer down to their children, so several tests change the group and
 * then examine a child or the vertices drawn. Disposal detaches objects at once but destroys them
 * only when engine::endFrame runs, an order the dispatch test depends on. Sprites are centred on
 * their location, which explains the half widths and half heights in the expected numbers.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DisplayFixture.h"
#include "engine/core/ActionTree.h"
#include "engine/core/FrameEnd.h"
#include "engine/graphics/DrawList.h"
#include "engine/graphics/Texture.h"
#include "sv/display/DisplayObject.h"
#include "sv/display/Group.h"
#include "sv/display/Layer.h"
#include "sv/display/Sprite.h"

namespace {

using sv::DisplayObject;
using sv::Group;
using sv::List;
using sv::Params;
using sv::Sprite;

class DisplayObjectTest : public DisplayFixture {
  protected:
    static std::shared_ptr<engine::Texture> texture(int w, int h) { return whiteTexture(w, h); }
};

TEST_F(DisplayObjectTest, ParameterTablesCallTheSettersNamedByTheirKeys) {
    const auto a = DisplayObject::create(), b = DisplayObject::create(), c = DisplayObject::create();
    const auto parent = Group::create();
    struct Case {
        const char* what;
        Params params;
        double x, y;
        std::vector<std::shared_ptr<DisplayObject>> children;
    };
    // A list stands for the setter's arguments, so {3, 4} becomes x and y. In {5, nullptr, 7} the
    // null ends the arguments: x is 5, y stays 0 and the 7 is ignored. To pass a list as a single
    // argument it has to be wrapped in another, as the two "children" cases show. An empty group
    // has no width, so left 10 puts its x at 10.
    const std::vector<Case> cases = {
        {"a list is spread over the arguments", {{"loc", List{3, 4}}, {"name", "n"}}, 3, 4, {}},
        {"spreading stops at the first gap", {{"pos", List{5, nullptr, 7}}}, 5, 0, {}},
        {"keys without a setter are dropped", {{"noSuchThing", 1}, {"left", 10}}, 10, 0, {}},
        {"a list wrapped in a list reaches the setter whole",
         {{"children", List{List{a, b, c}}}},
         0,
         0,
         {a, b, c}},
        {"an unwrapped list reaches it as separate arguments", {{"children", List{a, b, c}}}, 0, 0, {}},
    };
    for (const Case& k : cases) {
        const auto g = Group::create(k.params);
        EXPECT_EQ(g->getLoc().x, k.x) << k.what;
        EXPECT_EQ(g->getLoc().y, k.y) << k.what;
        EXPECT_EQ(g->getChildren(), k.children) << k.what;
        // a, b and c are shared by the cases, so the group gives them up before the next one is
        // built.
        g->removeChildren();
    }
    EXPECT_EQ(Group::create({{"name", "n"}})->getName(), "n");

    // An instance is passed whole, although it has fields of its own.
    const auto child = DisplayObject::create({{"parent", parent}});
    // Passing a parent in the table also enters the object in that parent's list of children.
    EXPECT_EQ(parent->getChildren(), std::vector<std::shared_ptr<DisplayObject>>{child});

    EXPECT_EQ(sv::PropertyUtil::getSetterName("x"), "setX");
    EXPECT_EQ(sv::PropertyUtil::getSetterName("touchEnabled"), "setTouchEnabled");
    EXPECT_EQ(sv::PropertyUtil::getProperty(*child, "name").text()->size(), 0u);
    // A key without a getter yields an empty value and no exception, much as a table key without a
    // setter is dropped.
    EXPECT_TRUE(sv::PropertyUtil::getProperty(*child, "nothing").isNothing());
}

// What a parameter table sets, getProperty reads back under the same key; values of several
// parts come as a list.
TEST_F(DisplayObjectTest, GettersAnswerUnderTheKeysTheSettersTake) {
    const auto parent = Group::create({{"name", "parent"}});
    const auto s = Sprite::create({{"texture", texture(40, 20)},
                                   {"loc", List{100, 50, 2}},
                                   {"red", 0.25},
                                   {"alpha", 0.5},
                                   {"priority", 4},
                                   {"parent", parent}});
    const auto number = [&](const char* key) { return sv::PropertyUtil::getProperty(*s, key).number(); };
    const auto numbers = [&](const char* key) {
        std::vector<double> out;
        const sv::Value value = sv::PropertyUtil::getProperty(*s, key);
        if (const auto* l = value.list()) {
            // A part that is not a number becomes -1, and a value that is not a list leaves the
            // result empty, so either shows up as a failed comparison.
            for (const auto& v : l->items) out.push_back(v.number().value_or(-1));
        }
        return out;
    };
    struct Case {
        const char* key;
        std::vector<double> expected;
    };
    // The sprite is 40 x 20 with its centre at (100, 50), so its edges are 100 - 20 = 80, 120, 50
    // - 10 = 40 and 60. Bounds are relative to the centre, the lower corner first and then the
    // upper. Green was not given and reads 1; nest level 2 means one group above the sprite.
    const Case cases[] = {
        {"left", {80}},          {"right", {120}},       {"top", {40}},       {"bottom", {60}},
        {"width", {40}},         {"height", {20}},       {"posZ", {2}},       {"red", {0.25}},
        {"green", {1}},          {"alpha", {0.5}},       {"priority", {4}},   {"nestLevel", {2}},
        {"loc", {100, 50, 2}},   {"pos", {100, 50}},     {"size", {40, 20}},  {"color", {0.25, 1, 1, 0.5}},
        {"bounds", {-20, -10, 0, 20, 10, 0}},
    };
    for (const Case& c : cases) {
        if (c.expected.size() == 1) {
            EXPECT_EQ(number(c.key), c.expected[0]) << c.key;
        } else {
            EXPECT_EQ(numbers(c.key), c.expected) << c.key;
        }
    }
    EXPECT_EQ(sv::PropertyUtil::getProperty(*s, "parent").object(), parent);
    EXPECT_EQ(sv::PropertyUtil::getProperty(*parent, "numChildren").number(), 1);
    EXPECT_EQ(sv::PropertyUtil::getProperty(*parent, "children").objects<DisplayObject>(),
              std::vector<std::shared_ptr<DisplayObject>>{s});
    EXPECT_EQ(*sv::PropertyUtil::getProperty(*s, "texture").as<std::shared_ptr<engine::Texture>>(),
              s->getTexture());
}

TEST_F(DisplayObjectTest, TheTextureIsSetBeforeTheOtherKeysAndSizesTheSpriteOnce) {
    const auto tex = texture(40, 30);
    // The width stands before the texture in the table. Applied in that order, the texture would
    // overwrite it with 40; since the texture goes first, the width ends at 10 and the height
    // keeps the texture's 30.
    const auto s = Sprite::create({{"width", 10}, {"texture", tex}});
    EXPECT_EQ(s->getWidth(), 10);
    EXPECT_EQ(s->getHeight(), 30);
    s->setTexture(texture(64, 64));  // a later texture keeps the size
    EXPECT_EQ(s->getWidth(), 10);
    EXPECT_THROW(s->setTexture(std::shared_ptr<engine::Texture>()), sv::AssertionFailed);
}

TEST_F(DisplayObjectTest, SetScaleMultipliesFromTheDefaultSpriteScale) {
    // This default is shared by all sprites; the fixture sets it back to 1 after the test, so it
    // does not carry over into others.
    Sprite::setDefaultScale(0.5, 0.5);
    const auto s = Sprite::create();
    EXPECT_EQ(s->getScl().x, 0.5);
    s->setScale(0.72, 0.72);
    s->flipVertical();
    // 0.5 * 0.72 = 0.36. The flips change the sign of one axis each and keep its size.
    EXPECT_FLOAT_EQ(s->getScl().x, 0.36f);
    EXPECT_FLOAT_EQ(s->getScl().y, -0.36f);
    s->flipHorizontal();
    EXPECT_FLOAT_EQ(s->getScl().x, -0.36f);
}

TEST_F(DisplayObjectTest, EdgesAreMeasuredFromTheCentreAndColoursFromBytes) {
    const auto s = Sprite::create({{"texture", texture(40, 20)}});
    struct Case {
        const char* what;
        // A pointer to the setter under test, so that the four edges can share one loop.
        void (DisplayObject::*set)(double);
        double value, x, y;
    } cases[] = {
        {"left", &DisplayObject::setLeft, 100, 120, 0},
        {"right", &DisplayObject::setRight, 100, 80, 0},
        {"top", &DisplayObject::setTop, 50, 0, 60},
        {"bottom", &DisplayObject::setBottom, 50, 0, 40},
    };
    for (const Case& c : cases) {
        // Starting from the origin shows that a setter for one axis leaves the other at 0.
        s->setLoc(0, 0);
        (s.get()->*c.set)(c.value);
        // The setters place an edge, and the centre follows by half the size: left 100 gives 100 +
        // 20 = 120, right 100 gives 80, top 50 gives y 60 and bottom 50 gives 40.
        EXPECT_EQ(s->getLoc().x, c.x) << c.what;
        EXPECT_EQ(s->getLoc().y, c.y) << c.what;
    }
    s->setLeft(100);
    EXPECT_EQ(s->getLeft(), 100);

    const auto g = Group::create();
    g->setLeft(0);
    EXPECT_EQ(g->getLoc().x, 0);

    s->setColor(0.2, 0.2, 0.2, 0.5);
    s->setRGB(255, 128, 0);
    // Bytes are divided by 255, and setRGB leaves the alpha of 0.5 as it was. setRGBA with an
    // empty alpha does the same below.
    EXPECT_EQ(s->getColor(), (engine::Color{1, 128 / 255.0f, 0, 0.5f}));
    s->setRGBA(0, 0, 255, std::nullopt);
    EXPECT_EQ(s->getAlpha(), 0.5f);
}

TEST_F(DisplayObjectTest, ParentLinksKeepEachChildInOneGroupOnce) {
    const auto g1 = Group::create(), g2 = Group::create();
    const auto o = DisplayObject::create();
    o->setParent(g1);
    o->setParent(g1);
    EXPECT_EQ(g1->getNumChildren(), 1);
    // The return value tells whether anything changed: false for a child that is already there,
    // just as removeChild returns false further down for one that is not.
    EXPECT_FALSE(g1->addChild(o));
    EXPECT_TRUE(g2->addChild(o));  // moves it out of g1
    EXPECT_EQ(g1->getNumChildren(), 0);
    EXPECT_EQ(o->getParent(), g2);
    EXPECT_EQ(o->getNestLevel(), 2);
    o->setParent(nullptr);
    EXPECT_EQ(g2->getNumChildren(), 0);
    EXPECT_FALSE(g2->removeChild(o));
    // The link has to be cleared on the platform's prop as well as in the object's own record.
    EXPECT_EQ(o->prop().parent(), nullptr);
}

TEST_F(DisplayObjectTest, ChildByNameSearchesDepthFirst) {
    const auto inner = Group::create({{"name", "first"}});
    const auto grandchild = DisplayObject::create({{"name", "target"}});
    inner->addChild(grandchild);
    const auto sibling = DisplayObject::create({{"name", "target"}});
    const auto root = Group::create({{"children", List{List{inner, sibling}}}});
    // Two objects bear this name. The grandchild wins because `inner` is searched to its bottom
    // before the search reaches `sibling`.
    EXPECT_EQ(root->getChildByName("target"), grandchild);
    EXPECT_EQ(root->getChildByName("first"), inner);
    EXPECT_EQ(root->getChildByName("none"), nullptr);
    // Positions count from 1, so 2 is the last child, and 3 lies past the end and gives null.
    EXPECT_EQ(root->getChildAt(2), sibling);
    EXPECT_EQ(root->getChildAt(3), nullptr);
}

// A group at (100, 50) scaled by 2 and half transparent, in a layer whose world is the
// 1024 x 768 window with the origin at its centre and y down.
TEST_F(DisplayObjectTest, GroupsPassTheirTransformColourAndLayerToTheirChildren) {
    const auto layer = sv::Layer::create();
    layer->platformLayer().setViewport({0, 0, 1024, 768, 1024, -768, 0, 0});
    const auto g = Group::create({{"loc", List{100, 50}}, {"color", List{1, 1, 1, 0.5}}});
    g->setScl(2, 2);
    const auto s = Sprite::create({{"texture", texture(10, 10)}, {"loc", List{10, 0}}});
    g->addChild(s);
    g->setLayer(layer);
    // Only the sprite is listed: setting a group's layer enters its children there and not the
    // group itself.
    EXPECT_EQ(layer->getProps(), std::vector<std::shared_ptr<DisplayObject>>{s});
    EXPECT_EQ(s->getLayer(), layer);
    // The child's own x is scaled by the group before the group's position is added: 100 + 2 * 10
    // = 120.
    EXPECT_EQ(s->getWorldLoc().x, 120);

    const auto vertices = drawnVertices(*layer);
    ASSERT_EQ(vertices.size(), 4u);
    const engine::Vertex& topLeft = vertices[0];
    // The 10 pixel sprite is drawn 20 wide, so its left edge lies 10 left of its centre: 512 + 120
    // - 10 = 622. In the same way the top is 384 + 50 - 10 = 424.
    EXPECT_FLOAT_EQ(topLeft.x, 512 + 120 - 10);
    EXPECT_FLOAT_EQ(topLeft.y, 384 + 50 - 10);
    // Alpha is the highest byte of the packed colour; the group's 0.5 times 255 is 127.5, rounded
    // up to 128.
    EXPECT_EQ(topLeft.rgba >> 24, 128u);

    g->setVisible(false);
    EXPECT_FALSE(s->getVisible());
    g->setPriority(7);
    EXPECT_EQ(s->getPriority(), 7);

    const auto late = Sprite::create();
    g->addChild(late);
    // A child added after setLayer joins the group's layer at once, and it leaves the layer again
    // when it is removed.
    EXPECT_EQ(late->getLayer(), layer);
    g->removeChild(late);
    EXPECT_EQ(late->getLayer(), nullptr);
    EXPECT_EQ(layer->getProps().size(), 1u);
    // The group is hit where its child is: the sprite spans x 110 to 130, so 120 is inside and 200
    // is not. The group was hidden above and not shown again, so visibility plays no part in this
    // test.
    EXPECT_TRUE(g->hitTestWorld(120, 50));
    EXPECT_FALSE(g->hitTestWorld(200, 50));
}

TEST_F(DisplayObjectTest, DisposingAGroupDisposesItsSubtreeAndLeavesItEmpty) {
    const auto layer = sv::Layer::create();
    const auto outer = Group::create();
    const auto g = Group::create();
    outer->addChild(g);
    // These references keep the sprites alive after the group is disposed, so their links can be
    // examined and one of them used again.
    std::vector<std::shared_ptr<DisplayObject>> children;
    for (int i = 0; i < 4; ++i) children.push_back(Sprite::create({{"texture", texture(4, 4)}}));
    g->addChildren(children);
    g->setLayer(layer);
    EXPECT_EQ(layer->getProps().size(), 4u);
    g->dispose();
    EXPECT_EQ(g->getNumChildren(), 0);
    EXPECT_EQ(outer->getNumChildren(), 0);
    EXPECT_EQ(layer->getProps().size(), 0u);
    // The layer's own list and the platform layer's props are kept separately, and disposal has to
    // empty both.
    EXPECT_EQ(layer->platformLayer().propCount(), 0u);
    for (const auto& c : children) {
        EXPECT_EQ(c->getParent(), nullptr);
        EXPECT_EQ(c->getLayer(), nullptr);
    }
    // A disposed object stays usable.
    children[0]->setLayer(layer);
    EXPECT_EQ(layer->getProps().size(), 1u);
}

TEST_F(DisplayObjectTest, DisposeDuringADispatchDestroysOnlyAtTheEndOfTheFrame) {
    auto layer = sv::Layer::create();
    auto g = Group::create();
    auto s = Sprite::create({{"texture", texture(4, 4)}});
    g->addChild(s);
    g->setLayer(layer);
    std::weak_ptr<Sprite> weakSprite = s;
    std::weak_ptr<Group> weakGroup = g;
    int laterListener = 0;
    s->addEventListener("touchDown", [&](sv::Event&) {
        // Disposes the group and drops the test's own references while the sprite is still working
        // through its listeners. The sprite must outlive this, as the second listener has yet to
        // be called with it as the target.
        g->dispose();
        g.reset();
        s.reset();
        EXPECT_FALSE(weakSprite.expired());
    });
    s->addEventListener("touchDown", [&](sv::Event& e) {
        ++laterListener;
        EXPECT_FALSE(e.target.expired());
    });
    // Goes through the weak pointer because the first listener empties `s`. The temporary owner
    // made by lock lasts until the end of this statement, so the sprite found alive afterwards is
    // being held by the pending disposal.
    weakSprite.lock()->dispatchEvent("touchDown");
    EXPECT_EQ(laterListener, 1);
    EXPECT_EQ(layer->getProps().size(), 0u);
    EXPECT_FALSE(weakSprite.expired());
    engine::endFrame();
    EXPECT_TRUE(weakSprite.expired());
    EXPECT_TRUE(weakGroup.expired());
}

TEST_F(DisplayObjectTest, HitTestsUseTheScaledBoundsInTheWorld) {
    const auto a = Sprite::create({{"texture", texture(20, 20)}});
    a->setScale(2, 2);
    // Scaled by 2, the sprite reaches 20 from its centre on each side: 19 is inside, 21 outside.
    EXPECT_TRUE(a->hitTestWorld(19, -19));
    EXPECT_FALSE(a->hitTestWorld(21, 0));
    const auto b = Sprite::create({{"texture", texture(4, 4)}, {"loc", List{21, 0}}});
    // b is 4 wide and spans 19 to 23, overlapping a's edge at 20; moved to 25 it spans 23 to 27
    // and is clear of it.
    EXPECT_TRUE(a->hitTestObject(*b));
    b->setLoc(25, 0);
    EXPECT_FALSE(a->hitTestObject(*b));

    const auto layer = sv::Layer::create();
    layer->platformLayer().setViewport({0, 0, 1024, 768, 1024, -768, 0, 0});
    a->setLayer(layer);
    // Screen points count from the window's top left corner, so (527, 399) is the world point (15,
    // 15), which objectAt takes directly.
    EXPECT_TRUE(a->hitTestScreen(512 + 15, 384 + 15));
    EXPECT_EQ(layer->objectAt(15, 15), a);
    // b is in no layer, so there is no viewport to convert a screen point with, and the call
    // throws.
    EXPECT_THROW(b->hitTestScreen(0, 0), sv::AssertionFailed);
}

}  // namespace
