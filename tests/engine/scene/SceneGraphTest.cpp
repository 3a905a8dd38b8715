/*
 * Tests the scene graph by building small chains of Prop objects and layers, then comparing
 * positions, colours and hits with values worked out by hand. Transforms and colours flow from
 * parent to child, so the transform tests set local values, link the chain with setParent and read
 * the result at its lower end. One test also compares a transform that may be kept between calls
 * with a product formed afresh. The layer tests insert boxes from boxProp, then ask which is on
 * top, who owns a prop, and how window points map to world points. The tests share no state.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "engine/scene/Deck.h"
#include "engine/scene/Layer.h"

namespace engine {
namespace {

// The rectangle is centred on the prop's origin: a width of 100 covers x from -50 to 50. Rotation,
// scale and location therefore act about the middle of the box, which the hit points in the layer
// tests rely on.
std::shared_ptr<Prop> boxProp(float w, float h) {
    auto deck = std::make_shared<ScriptDeck>();
    deck->setRect({-w / 2, -h / 2, w / 2, h / 2});
    auto p = std::make_shared<Prop>();
    p->setDeck(deck);
    return p;
}

// The tolerance is needed because a rotation by 90 or 180 degrees in floats leaves tiny remainders
// where the hand-worked value is exactly 0.
void expectNear(Vec2 got, Vec2 want) {
    EXPECT_NEAR(got.x, want.x, 1e-3f);
    EXPECT_NEAR(got.y, want.y, 1e-3f);
}

TEST(PropTransform, ParentChainComposesLocationRotationScaleAndPivot) {
    struct Case {
        const char* name;
        Vec3 parentLoc, parentRot, parentScl;
        Vec3 loc, rot, scl, piv;
        Vec2 local, world;
    };
    // A point goes through pivot, scale, rotation and location of the child, then of the parent.
    // In the second row the local (1, 0) plus the child's (5, 5) gives (6, 5), which the parent's
    // scale (2, 3) turns into (12, 15). In the pivot row (5, 5) minus the pivot is zero, so the
    // scale has nothing to enlarge and the point lands at the location.
    const Case cases[] = {
        {"translation adds", {10, 20, 0}, {}, {1, 1, 1}, {1, 2, 0}, {}, {1, 1, 1}, {}, {0, 0}, {11, 22}},
        {"parent scale scales child offset", {0, 0, 0}, {}, {2, 3, 1}, {5, 5, 0}, {}, {1, 1, 1}, {}, {1, 0}, {12, 15}},
        {"rotation turns about the location", {}, {}, {1, 1, 1}, {10, 0, 0}, {0, 0, 90}, {1, 1, 1}, {}, {1, 0}, {10, 1}},
        {"pivot is the point placed at the location", {}, {}, {1, 1, 1}, {100, 0, 0}, {}, {2, 2, 1}, {5, 5, 0},
         {5, 5}, {100, 0}},
        {"parent rotation carries the child round", {}, {0, 0, 180}, {1, 1, 1}, {10, 0, 0}, {}, {1, 1, 1}, {}, {0, 0},
         {-10, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto parent = std::make_shared<Prop>();
        parent->setLoc(c.parentLoc.x, c.parentLoc.y);
        parent->setRot(c.parentRot.x, c.parentRot.y, c.parentRot.z);
        parent->setScl(c.parentScl.x, c.parentScl.y);
        auto child = std::make_shared<Prop>();
        child->setLoc(c.loc.x, c.loc.y);
        child->setRot(c.rot.x, c.rot.y, c.rot.z);
        child->setScl(c.scl.x, c.scl.y);
        child->setPiv(c.piv.x, c.piv.y);
        ASSERT_TRUE(child->setParent(parent));
        expectNear(child->worldTransform().apply(c.local), c.world);
    }
}

// Red is 1 * 0.5 * 1, green 1 * 1 * 0.5 and alpha 0.5 * 1 * 0.5 = 0.25. The inherited colour
// leaves out the sprite's own factor, which is why its alpha is 0.5.
TEST(PropTransform, ColourMultipliesDownTheChainAndLinksAreWeak) {
    auto scene = std::make_shared<Prop>();
    scene->setColor({1, 1, 1, 0.5f});
    auto group = std::make_shared<Prop>();
    group->setColor({0.5f, 1, 1, 1});
    auto sprite = std::make_shared<Prop>();
    sprite->setColor({1, 0.5f, 1, 0.5f});
    group->setParent(scene);
    sprite->setParent(group);
    const Color c = sprite->worldColor();
    EXPECT_FLOAT_EQ(c.r, 0.5f);
    EXPECT_FLOAT_EQ(c.g, 0.5f);
    EXPECT_FLOAT_EQ(c.a, 0.25f);
    EXPECT_FLOAT_EQ(sprite->inheritedColor().a, 0.5f);

    // The scene is the sprite's ancestor through the group, so the refusal needs a walk up the
    // whole chain and not just a look at the direct parent.
    EXPECT_FALSE(scene->setParent(sprite)) << "a cycle is refused";
    EXPECT_FALSE(scene->setParent(scene));

    // With the scene gone the group becomes a root: its location alone places the sprite at (3,
    // 4), and the sprite's alpha is its own 0.5 times the group's 1.
    scene.reset();  // the parent link does not keep it alive
    group->setLoc(3, 4);
    EXPECT_EQ(group->parent(), nullptr);
    expectNear(sprite->worldLoc(), {3, 4});
    EXPECT_FLOAT_EQ(sprite->worldColor().a, 0.5f);
}

// The world transform as a product of the chain's local transforms, nothing kept.
Affine uncachedWorld(const Prop& prop) {
    // Each parent is multiplied in from the left, which groups a chain of three as grand * (parent
    // * child). Keep that grouping: float products round differently when grouped otherwise, and
    // expectSameBits tolerates no difference.
    Affine m = prop.localTransform();
    for (auto p = prop.parent(); p; p = p->parent()) m = p->localTransform() * m;
    return m;
}

// Used only in failure messages. The stream prints six significant digits, so two transforms that
// differ in their last bits can read the same here.
std::string text(const Affine& m) {
    std::ostringstream s;
    s << m.a << ' ' << m.b << ' ' << m.c << ' ' << m.d << ' ' << m.tx << ' ' << m.ty;
    return s.str();
}

// Compares the bytes and not the values, so a difference in the last bit counts, and so does 0
// against -0.
void expectSameBits(const Affine& got, const Affine& want) {
    EXPECT_EQ(std::memcmp(&got, &want, sizeof(Affine)), 0) << "got " << text(got) << ", want " << text(want);
}

TEST(PropTransform, KeptWorldFollowsEveryChangeAboveIt) {
    // The chain holds the parent; the child's link to it is weak. The child's own rotation and
    // scale leave its origin in place but make the products inexact.
    struct Chain {
        // These are the owning references. Resetting one member ends that prop's life, which the
        // "parent expires" row depends on.
        std::shared_ptr<Prop> grand = std::make_shared<Prop>(), parent = std::make_shared<Prop>(),
                              child = std::make_shared<Prop>();
    };
    struct Case {
        const char* name;
        // Applied once the chain has been read, so it changes props whose results may already be
        // kept.
        std::function<void(Chain&)> change;
        Vec2 childOrigin;
        // The alpha the child inherits, without its own colour.
        float childAlpha;
    };
    // Unchanged, the origin is (10, 0) + (0, 5) + (1, 0) = (11, 5) and the inherited alpha 0.5 *
    // 0.5 = 0.25. When the grandparent turns by 90 degrees, the offset (1, 5) becomes (-5, 1) and
    // the origin (5, 1). When it scales by 2, the offset becomes (2, 10) and the origin (12, 10).
    const Case cases[] = {
        {"nothing", [](Chain&) {}, {11, 5}, 0.25f},
        {"grandparent moves", [](Chain& c) { c.grand->setLoc(20, 0); }, {21, 5}, 0.25f},
        {"grandparent turns", [](Chain& c) { c.grand->setRot(0, 0, 90); }, {5, 1}, 0.25f},
        {"grandparent scales", [](Chain& c) { c.grand->setScl(2, 2); }, {12, 10}, 0.25f},
        {"grandparent pivot", [](Chain& c) { c.grand->setPiv(1, 1); }, {10, 4}, 0.25f},
        {"grandparent colour", [](Chain& c) { c.grand->setColor({1, 1, 1, 1}); }, {11, 5}, 0.5f},
        {"re-parented to the grandparent", [](Chain& c) { c.child->setParent(c.grand); }, {11, 0}, 0.5f},
        {"parent expires", [](Chain& c) { c.parent.reset(); }, {1, 0}, 1},
        {"parent detached", [](Chain& c) { c.parent->setParent(nullptr); }, {1, 5}, 0.5f},
        {"refused cycle", [](Chain& c) { EXPECT_FALSE(c.grand->setParent(c.child)); }, {11, 5}, 0.25f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Chain c;
        c.grand->setLoc(10, 0);
        c.grand->setColor({1, 1, 1, 0.5f});
        c.parent->setLoc(0, 5);
        c.parent->setColor({1, 1, 1, 0.5f});
        c.child->setLoc(1, 0);
        c.child->setRot(0, 0, 30);
        c.child->setScl(3, 3);
        ASSERT_TRUE(c.parent->setParent(c.grand));
        ASSERT_TRUE(c.child->setParent(c.parent));
        // Reading every prop first gives it a result to keep. Without this the checks below would
        // see a first calculation and could not catch a stale one. The list holds copies of the
        // pointers only until the loop ends, so a later reset of the parent still drops its last
        // reference.
        for (const auto& p : {c.grand, c.parent, c.child}) {
            p->worldTransform();
            p->inheritedColor();
        }

        k.change(c);
        expectNear(c.child->worldLoc(), k.childOrigin);
        EXPECT_FLOAT_EQ(c.child->inheritedColor().a, k.childAlpha);
        expectSameBits(c.child->worldTransform(), uncachedWorld(*c.child));
        // Asked again with nothing changed: the kept value, still the same.
        expectSameBits(c.child->worldTransform(), uncachedWorld(*c.child));
    }
}

TEST(LayerPartition, TopmostVisibleByPriorityThenInsertion) {
    auto layer = std::make_shared<Layer>();
    auto low = boxProp(100, 100);
    auto high = boxProp(100, 100);
    auto laterSame = boxProp(100, 100);
    auto hidden = boxProp(100, 100);
    auto far = boxProp(10, 10);
    // Two props share priority 5, so only insertion order separates them. The hidden one has the
    // highest priority and would win at the origin if visibility were ignored.
    high->setPriority(5);
    laterSame->setPriority(5);
    hidden->setPriority(9);
    hidden->setVisible(false);
    far->setLoc(300, 0);
    for (auto& p : {low, high, laterSame, hidden, far}) layer->insertProp(p);

    EXPECT_EQ(layer->propAt({0, 0}), laterSame);
    // The far box covers x from 295 to 305 and y from -5 to 5. The point (200, 0) lies between it
    // and the large boxes, which end at x = 50.
    EXPECT_EQ(layer->propAt({301, 2}), far);
    EXPECT_EQ(layer->propAt({200, 0}), nullptr);
    // Changing the priority of a prop already in the layer must reorder it without a new
    // insertion.
    laterSame->setPriority(1);
    EXPECT_EQ(layer->propAt({0, 0}), high);

    const auto order = layer->propsInDrawOrder();
    // The hidden prop is counted too: the draw order lists what the layer holds, and visibility
    // does not shorten it.
    ASSERT_EQ(order.size(), 5u);
    EXPECT_EQ(order.front(), low);
    EXPECT_EQ(order[1], far);
    EXPECT_EQ(order[2], laterSame);
    EXPECT_EQ(order[3], high);

    // A rotated, scaled prop is hit in its own frame.
    auto turned = boxProp(100, 10);
    // Scaling comes before turning: the box is 200 by 10, then stands upright, reaching 100 above
    // and below its location but only 5 to each side. A point 90 away along y hits and one 90 away
    // along x misses. Without the scale the reach would be 50 and the first point would miss too.
    turned->setRot(0, 0, 90);
    turned->setScl(2, 1);
    turned->setLoc(500, 500);
    turned->setPriority(100);
    layer->insertProp(turned);
    EXPECT_EQ(layer->propAt({500, 590}), turned);
    EXPECT_EQ(layer->propAt({590, 500}), nullptr);
}

TEST(LayerPartition, PropLivesInOneLayerAndLeavesItWhenRemoved) {
    auto a = std::make_shared<Layer>();
    auto b = std::make_shared<Layer>();
    auto p = boxProp(10, 10);
    a->insertProp(p);
    // Inserting into a second layer takes the prop out of the first, so no explicit removal is
    // needed.
    b->insertProp(p);
    EXPECT_EQ(a->propCount(), 0u);
    EXPECT_EQ(p->layer(), b);
    b->removeProp(p);
    EXPECT_EQ(p->layer(), nullptr);
    b->insertProp(p);
    b.reset();
    EXPECT_EQ(p->layer(), nullptr) << "the layer link is weak";

    // The draw order a layer keeps between frames holds no prop that has left it.
    auto gone = boxProp(10, 10);
    a->insertProp(gone);
    a->insertProp(p);
    // This call makes the layer build its draw order while both props are inside, so the removal
    // below has a kept list to clean.
    ASSERT_EQ(a->propsInDrawOrder().size(), 2u);
    std::weak_ptr<Prop> watched = gone;
    a->removeProp(gone);
    // Drops the test's own reference. The prop can only expire if the layer has let go of it
    // everywhere, including in its draw order.
    gone.reset();
    EXPECT_TRUE(watched.expired());
    EXPECT_EQ(a->propsInDrawOrder(), std::vector<std::shared_ptr<Prop>>{p});
}

TEST(LayerViewport, WindowToWorld) {
    struct Case {
        const char* name;
        Viewport viewport;
        Camera camera;
        bool useCamera;
        Vec3 layerLoc;
        Vec2 window, world;
    };
    // The first four numbers are the window rectangle, the next two the world units across it, and
    // the last two the offset. A negative y scale makes world y grow downwards like window y.
    const Viewport fullY{0, 0, 1024, 768, 1024, -768, 0, 0};
    const Viewport halfWorld{0, 0, 1024, 768, 512, -384, 0, 0};
    // The offset counts in halves of the viewport: -1 and 1 move the origin from the centre to the
    // left and top edges.
    const Viewport topLeft{0, 0, 1024, 768, 1024, -768, -1, 1};
    const Viewport yUp{0, 0, 1024, 768, 1024, 768, 0, 0};
    // The half-world row has 512 units over 1024 pixels, so the corner, 512 and 384 pixels from
    // the centre, maps to (256, 192). With the camera's 2, a point 100 pixels right of the centre
    // is 200 units away. A layer moved by 50 shows its own -50 at the centre.
    const Case cases[] = {
        {"centre is the origin", fullY, {}, false, {}, {512, 384}, {0, 0}},
        {"y grows downwards", fullY, {}, false, {}, {0, 0}, {-512, -384}},
        {"half world halves units", halfWorld, {}, false, {}, {1024, 768}, {256, 192}},
        {"offset puts the origin top left", topLeft, {}, false, {}, {100, 50}, {100, 50}},
        {"positive scale keeps y up", yUp, {}, false, {}, {512, 0}, {0, 384}},
        {"camera shifts the world", fullY, {{100, 10}, 1}, true, {}, {512, 384}, {100, 10}},
        {"camera zoom", fullY, {{0, 0}, 2}, true, {}, {612, 384}, {200, 0}},
        {"layer follows its own location", fullY, {}, false, {50, 0, 0}, {512, 384}, {-50, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto layer = std::make_shared<Layer>();
        layer->setViewport(c.viewport);
        if (c.useCamera) layer->setCamera(std::make_shared<Camera>(c.camera));
        layer->setLoc(c.layerLoc.x, c.layerLoc.y);
        const auto w = layer->windowToWorld(c.window);
        ASSERT_TRUE(w.has_value());
        expectNear(*w, c.world);
        // Checks the opposite direction with the same pair, so the two mappings have to be
        // inverses of each other.
        expectNear(layer->worldToWindow().apply(c.world), c.window);
    }
}

}  // namespace
}  // namespace engine
