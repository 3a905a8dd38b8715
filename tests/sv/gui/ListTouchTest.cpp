#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "../SceneFixture.h"
#include "engine/core/SystemClock.h"
#include "engine/graphics/Texture.h"
#include "sv/display/Layer.h"
#include "sv/display/Sprite.h"
#include "sv/gui/Button2.h"
#include "sv/gui/Scroller.h"
#include "sv/gui/View.h"
#include "sv/layout/VBoxLayout.h"
#include "sv/manager/LayoutManager.h"

namespace {

using sv::List;

// A list of ten 200 by 100 buttons, 5 apart, in a view over the whole 1024 x 768 window, whose
// world is the window's with the origin at the centre: button i starts centred at
// (0, -334 + 105 i). Touches go through the input manager and the layer's routing.
class ListTouchTest : public SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        sv::Sprite::setDefaultScale(1, 1);
        clock = std::make_shared<engine::ManualSystemClock>(7);
        savedClock = engine::setSystemClock(clock);
        manager->openScene("A");
        view = sv::View::create({{"scene", manager->getCurrentScene()}});
        view->setSize(1024, 768);
        std::vector<sv::Value> items;
        for (int i = 0; i < 10; ++i) {
            auto image = sv::Sprite::create();
            image->setTexture(engine::Texture::fromStraightPixels(2, 2, std::vector<std::uint8_t>(16, 255)));
            image->setSize(200, 100);
            auto button = sv::Button2::create({{"image", image}});
            button->setOnClick([this, i](sv::Event&) { clicks.push_back(i); });
            buttons.push_back(button);
            items.emplace_back(button);
        }
        scroller = sv::Scroller::create({{"parent", view},
                                         {"layout", List{sv::VBoxLayout::create({{"w", 1024}, {"h", 768}, {"align", List{"center", "top"}}})}},
                                         {"hScrollEnabled", false},
                                         {"children", List{List(items)}}});
        scroller->setScrollBarsEnabled(false);
        scroller->updateComponent();
        for (auto& b : buttons) b->setContainer(scroller);
        stepFrames(1);
    }
    void TearDown() override {
        engine::setSystemClock(savedClock);
        buttons.clear();
        scroller.reset();
        view.reset();
        SceneFixture::TearDown();
    }
    void at(std::string_view type, double worldX, double worldY) { touch(type, 1, 512 + worldX, 384 + worldY); }

    std::shared_ptr<engine::ManualSystemClock> clock;
    std::shared_ptr<engine::SystemClock> savedClock;
    std::shared_ptr<sv::View> view;
    std::shared_ptr<sv::Scroller> scroller;
    std::vector<std::shared_ptr<sv::Button2>> buttons;
    std::vector<int> clicks;
};

TEST_F(ListTouchTest, TapClicksDragScrollsWithoutClickingAndATapOnAGlideOnlyStopsIt) {
    EXPECT_EQ(scroller->getHeight(), 10 * 100 + 9 * 5);
    at("touchDown", 0, -330);
    at("touchUp", 0, -330);
    EXPECT_EQ(clicks, std::vector<int>{0});

    at("touchDown", 0, -120);  // button 2
    EXPECT_TRUE(buttons[2]->isButtonDown());
    at("touchMove", 0, -140);
    EXPECT_EQ(scroller->getLoc().y, -20);
    at("touchUp", 0, -140);
    EXPECT_EQ(clicks, std::vector<int>{0});  // moved 20 units with the list
    EXPECT_FALSE(buttons[2]->isButtonDown());
    EXPECT_TRUE(scroller->isScrolling());

    stepFrames(2);
    EXPECT_NEAR(scroller->getLoc().y, -20 - 20 - 18, 1e-4);  // gliding on
    at("touchDown", 0, 0);
    EXPECT_FALSE(scroller->isScrolling());
    for (const auto& b : buttons) EXPECT_FALSE(b->isButtonDown());
    at("touchUp", 0, 0);
    EXPECT_EQ(clicks, std::vector<int>{0});
    EXPECT_FALSE(scroller->isTouching());  // the button's stop does not keep the touch-up from the list

    // At rest again, a tap clicks the button now under the finger.
    const double offset = scroller->getLoc().y;
    at("touchDown", 0, -334 + 105 * 4 + offset);
    clock->advance(1);
    at("touchUp", 0, -334 + 105 * 4 + offset);
    EXPECT_EQ(clicks, (std::vector<int>{0, 4}));
}

// The wheel moves the list as a drag of its distance would, frame by frame (glide, stretch at
// the ends and slide back included), flashes the bar, and neither presses nor clicks a button.
TEST_F(ListTouchTest, TheWheelScrollsAsADragOfTheSameLengthWould) {
    scroller->setScrollBarsEnabled(true);
    struct Case {
        double from;    // the list's offset first
        double distance;
    };
    const Case cases[] = {{-300, -40}, {-300, 25}, {0, 30}};  // on, further on, beyond the top
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        auto run = [&](bool wheel) {
            scroller->setScrollingForce(0, 0);
            scroller->setLoc(0, c.from);
            if (wheel) {
                input->onPointerMove(512, 384 - 120);
                input->onMouseWheel(0, c.distance);
            } else {
                at("touchDown", 0, -120);
                at("touchMove", 0, -120 + c.distance);
                at("touchUp", 0, -120 + c.distance);
            }
            std::vector<double> path{scroller->getLoc().y};
            for (int frame = 0; frame < 45; ++frame) {
                stepFrames(1);
                path.push_back(scroller->getLoc().y);
            }
            return path;
        };
        const std::vector<double> dragged = run(false);
        clicks.clear();
        const std::vector<double> wheeled = run(true);
        ASSERT_EQ(wheeled.size(), dragged.size());
        for (std::size_t i = 0; i < wheeled.size(); ++i) EXPECT_NEAR(wheeled[i], dragged[i], 1e-9) << "frame " << i;
        EXPECT_NE(wheeled[0], c.from);
        EXPECT_TRUE(clicks.empty());
        for (const auto& b : buttons) EXPECT_FALSE(b->isButtonDown());
        EXPECT_FALSE(scroller->isTouching());
        ASSERT_TRUE(scroller->getScrollBar());
        EXPECT_TRUE(scroller->getScrollBar()->getVisible());
        EXPECT_EQ(scroller->getScrollBar()->getColor().a, 1) << "flashed just now";
    }
    EXPECT_NEAR(scroller->getLoc().y, 0, 1e-9) << "stretched beyond the top, it slid back";
}

}  // namespace
