/*
 * Runs box layouts over components of known sizes and checks the size given to the parent and the
 * centre given to each child. Most tests build a parent with stackOf, create a layout from a
 * parameter map and call update directly; the last one attaches the layout to the component and
 * lets a fixture step run it. Children are read back by position, counted from 1, with the
 * parent's hit surface in front of them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "../gui/WidgetFixture.h"
#include "sv/gui/Component.h"
#include "sv/layout/BoxLayout.h"
#include "sv/layout/VBoxLayout.h"
#include "sv/util/Failure.h"

namespace {

using sv::Component;
using sv::List;

struct Child {
    double w, h;
    // A negative factor mirrors the child; the layout then has to use its magnitude, as in 60 *
    // 0.7 = 42.
    double sx = 1, sy = 1;
};

// A component of children of the given sizes (sizes are components' own).
std::shared_ptr<Component> stackOf(const std::vector<Child>& children) {
    auto parent = Component::create();
    for (const auto& c : children) {
        auto child = Component::create({{"size", List{c.w, c.h}}});
        child->setScl(c.sx, c.sy);
        parent->addChild(child);
    }
    return parent;
}

class BoxLayoutTest : public WidgetFixture {};

TEST_F(BoxLayoutTest, VerticalStackSizesAndPlacesItsChildren) {
    // Paddings are listed left, top, right, bottom. In the first row the height is 10 + 100 + 5 +
    // 50 + 5 + 80 + 20 = 270 and the second centre lies at 10 + 100 + 5 + 25 = 140.
    struct Case {
        const char* what;
        sv::Params params;
        std::vector<Child> children;
        double width, height;            // the parent's size after the layout
        // A given w or h moves the origin to the middle of that box; without it, children run from
        // zero. A width of 99 in 400 leaves 301, whose half floors to 150, so the centre is 150 -
        // 200 + 49.5 = -0.5.
        std::vector<double> xs, ys;      // the children's centres
    } cases[] = {
        {"gaps and paddings", {{"gap", List{5, 5}}, {"padding", List{0, 10, 0, 20}}},
         {{40, 100}, {60, 50}, {20, 80}}, 60, 270, {20, 30, 10}, {60, 140, 210}},
        {"one child, no gap", {}, {{30, 100}}, 30, 100, {15}, {50}},
        {"no child: the paddings", {{"padding", List{4, 3, 2, 1}}}, {}, 6, 4, {}, {}},
        {"mirrored scale counts by magnitude", {}, {{100, 60, 0.7, -0.7}}, 70, 42, {35}, {21}},
        {"centred in a 400 box", {{"w", 400}, {"align", List{"center", "top"}}}, {{100, 10}},
         400, 10, {0}, {5}},
        {"odd difference floors", {{"w", 400}, {"align", List{"center", "top"}}}, {{99, 10}},
         400, 10, {150 - 200 + 49.5}, {5}},
        {"box taller than content", {{"h", 300}, {"padding", List{0, 10, 0, 0}}}, {{10, 200}},
         10, 300, {5}, {-140 + 100}},
        {"content taller than box", {{"h", 300}}, {{10, 500}}, 10, 500, {5}, {250 - 150}},
        {"bottom and right", {{"align", List{"right", "bottom"}}, {"padding", List{0, 0, 3, 4}}, {"w", 50}, {"h", 50}},
         {{10, 10}}, 50, 50, {50 - 10 - 3 - 25 + 5}, {50 - 14 - 4 - 25 + 5}},  // content height has the paddings
    };
    for (const auto& c : cases) {
        auto parent = stackOf(c.children);
        auto layout = sv::VBoxLayout::create(c.params);
        layout->update(*parent);
        EXPECT_NEAR(parent->getWidth(), c.width, 1e-5) << c.what;
        EXPECT_NEAR(parent->getHeight(), c.height, 1e-5) << c.what;
        for (std::size_t i = 0; i < c.xs.size(); ++i) {
            const auto child = parent->getChildAt(static_cast<int>(i) + 2);  // after the hit surface
            EXPECT_NEAR(child->getLoc().x, c.xs[i], 1e-5) << c.what << " child " << i;
            EXPECT_NEAR(child->getLoc().y, c.ys[i], 1e-5) << c.what << " child " << i;
        }
    }
}

TEST_F(BoxLayoutTest, ExcludedComponentsAndTheHitSurfaceDoNotCount) {
    auto parent = stackOf({{10, 100}, {10, 50}});
    // Position 2 is the first stacked child, the one 100 high, so only the 50 of the other
    // remains.
    std::dynamic_pointer_cast<Component>(parent->getChildAt(2))->setIncludeLayout(false);
    auto layout = sv::VBoxLayout::create({});
    EXPECT_DOUBLE_EQ(layout->getLayoutSize(parent->getChildren())->second, 50);
    // An unknown direction is not raised as an error here; the size comes back empty, so callers
    // have to test it before use.
    layout->setDirection("diagonal");
    EXPECT_FALSE(layout->getLayoutSize(parent->getChildren()));
}

TEST_F(BoxLayoutTest, HorizotalStackRunsAlongX) {
    auto parent = stackOf({{40, 10}, {60, 30}});
    // The layout accepts the direction word in this spelling. The first gap entry applies along x:
    // 40 + 7 + 60 = 107, while the height is that of the tallest child.
    auto layout = sv::BoxLayout::create({{"direction", "horizotal"}, {"gap", List{7, 5}}});
    layout->update(*parent);
    EXPECT_DOUBLE_EQ(parent->getWidth(), 107);
    EXPECT_DOUBLE_EQ(parent->getHeight(), 30);
    EXPECT_DOUBLE_EQ(parent->getChildAt(3)->getLoc().x, 40 + 7 + 30);
    // The child 10 high is centred at 5, so it sits at the top edge and not in the middle of the
    // 30.
    EXPECT_DOUBLE_EQ(parent->getChildAt(2)->getLoc().y, 5);
}

TEST_F(BoxLayoutTest, UnknownAlignmentWordRaisesWhenTheLayoutRuns) {
    // One bad word per axis, so both the horizontal and the vertical lookup are exercised.
    for (auto align : {List{"middle", "top"}, List{"left", "centre"}}) {
        auto parent = stackOf({{10, 10}});
        // Creation stands outside the try block: a bad word is accepted here and raises only in
        // update.
        auto layout = sv::VBoxLayout::create({{"align", align}});
        try {
            layout->update(*parent);
            ADD_FAILURE() << "no error";
        } catch (const sv::RaisedError& e) {
            EXPECT_STREQ(e.what(), "Not found direction!");
        }
    }
}

TEST_F(BoxLayoutTest, AComponentRunsItsLayoutInTheValidationPass) {
    auto parent = stackOf({{10, 20}, {10, 30}});
    parent->setLayout(sv::VBoxLayout::create({{"gap", List{0, 0}}}));
    // Attaching a layout does not run it; the height stays 0 until the next step, after which the
    // second child is centred at 20 + 15 = 35.
    EXPECT_DOUBLE_EQ(parent->getHeight(), 0);
    step();
    EXPECT_DOUBLE_EQ(parent->getHeight(), 50);
    EXPECT_DOUBLE_EQ(parent->getChildAt(3)->getLoc().y, 35);
}

}  // namespace
