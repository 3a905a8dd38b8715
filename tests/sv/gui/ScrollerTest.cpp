/*
 * Checks how a Scroller turns touches, forces and scrollTo calls into positions over time. Most
 * tests build a list through the fixture, send it touch events and advance frames with step(),
 * then read the position, which becomes negative as the content moves up. A touch moves the list
 * at once and leaves a force behind; after the release, frames apply that force with friction, and
 * a list left out of bounds is animated back. The last tests cover the scroll bars, the end of the
 * frame task and the numbering of priorities in a View.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "WidgetFixture.h"
#include "sv/display/Layer.h"
#include "sv/display/TouchProcessor.h"
#include "sv/gui/Scroller.h"
#include "sv/gui/View.h"
#include "sv/layout/VBoxLayout.h"
#include "sv/manager/ResourceManager.h"

namespace {

using sv::List;
using sv::Scroller;

// A list as the screens build it: a 200 by 100 window on a layer, a scroller laid out by a
// vertical box of the window's size, holding one item of the given height.
class ScrollerTest : public WidgetFixture {
  protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        // The resource root is global, so it is saved here and restored in TearDown.
        savedRoot_ = sv::ResourceManager::getRoot();
        sv::ResourceManager::setRoot(LINES_RES_DIR);
    }
    void TearDown() override {
        sv::ResourceManager::setRoot(savedRoot_);
        WidgetFixture::TearDown();
    }

    // Extra parameters are set last, so they override the defaults. The layout is updated at once,
    // so sizes and bounds are ready without a frame. A second call replaces layer, window and
    // item, which drops the fixture's hold on those of the first list.
    std::shared_ptr<Scroller> list(double contentHeight, sv::Params extra = {}) {
        layer = sv::Layer::create();
        window = sv::Component::create({{"size", List{200, 100}}, {"layer", layer}});
        item = sv::Component::create({{"size", List{200, contentHeight}}});
        sv::Params params{{"parent", window},
                          {"layout", List{sv::VBoxLayout::create({{"w", 200}, {"h", 100}})}},
                          {"hScrollEnabled", false},
                          {"children", List{List{item}}}};
        for (const auto& [k, v] : extra) params.set(k, v);
        auto s = Scroller::create(params);
        s->updateComponent();
        return s;
    }
    // Dispatches straight to the scroller, bypassing the layer's routing. A move is given as the
    // distance since the last event, not as a position.
    static void send(Scroller& s, std::string_view type, double moveX = 0, double moveY = 0, int idx = 1) {
        sv::TouchPoint p;
        p.idx = idx;
        p.moveX = moveX;
        p.moveY = moveY;
        s.dispatchEvent(std::make_shared<sv::TouchEvent>(type, p));
    }
    static double y(const Scroller& s) { return s.getLoc().y; }

    std::shared_ptr<sv::Layer> layer;
    std::shared_ptr<sv::Component> window, item;

  private:
    std::filesystem::path savedRoot_;
};

TEST_F(ScrollerTest, SizeFollowsTheContentAndNeverFallsBelowTheWindow) {
    auto tall = list(1000);
    EXPECT_EQ(tall->getHeight(), 1000);
    const auto b = tall->scrollBoundaries();
    // The range is the window height minus the content height: 100 - 1000 = -900.
    EXPECT_EQ(b.minY, -900);
    EXPECT_EQ(b.maxY, 0);
    auto shortList = list(40);
    // Content of 40 is raised to the window's 100, which leaves no room to scroll.
    EXPECT_EQ(shortList->getHeight(), 100);
    EXPECT_EQ(shortList->scrollBoundaries().minY, 0);
    EXPECT_EQ(shortList->scrollBoundaries().maxY, 0);
}

TEST_F(ScrollerTest, FixScaleWidensTheBoundsOnlyOffTheScaleOneProfiles) {
    auto s = list(1000);
    s->fixScale(20);
    EXPECT_EQ(y(*s), 0);
    EXPECT_EQ(s->scrollBoundaries().maxY, 0);

    sv::Sprite::setDefaultScale(0.5, 0.5);
    s->fixScale(20);
    EXPECT_EQ(y(*s), 20);
    const auto b = s->scrollBoundaries();
    // The margin of 20 is added at both ends: -900 - 20 and 0 + 20. The horizontal range is left
    // alone.
    EXPECT_EQ(b.minY, -920);
    EXPECT_EQ(b.maxY, 20);
    EXPECT_EQ(b.maxX, 0);
    step(40);
    EXPECT_EQ(y(*s), 20);  // the top of the widened range is inside it
}

TEST_F(ScrollerTest, ForceIsLimitedPerAxis) {
    auto s = list(1000);
    struct Case {
        // Sizes above 100 are cut to 100 and those below 0.1 become 0, while exactly 0.1 stays.
        // The x force of 30 is dropped because horizontal scrolling is off in this list.
        double x, y, fx, fy;
    } cases[] = {{0, 150, 0, 100}, {0, -150, 0, -100}, {0, 0.05, 0, 0}, {0, -0.1, 0, -0.1}, {30, 20, 0, 20}};
    for (const auto& c : cases) {
        s->setScrollingForce(c.x, c.y);
        EXPECT_EQ(s->getScrollingForce().first, c.fx) << c.x << "," << c.y;
        EXPECT_EQ(s->getScrollingForce().second, c.fy) << c.x << "," << c.y;
    }
}

TEST_F(ScrollerTest, FlickGlidesWithFrictionFrameByFrameUntilTheForceIsBelowTheMinimum) {
    auto s = list(1000);
    send(*s, "touchDown");
    send(*s, "touchMove", 0, -20);
    EXPECT_EQ(y(*s), -20);
    EXPECT_TRUE(s->wasScrolling());
    send(*s, "touchUp");
    EXPECT_TRUE(s->isScrolling());
    int moving = 0;
    for (int frame = 0; frame < 120; ++frame) {
        const double before = y(*s);
        step();
        if (y(*s) != before) ++moving;
    }
    // The force starts at 20 and shrinks to 0.9 of itself each frame. In frame 51 it is 20 x
    // 0.9^50 = 0.103, and the next value, 0.093, is below the minimum of 0.1.
    EXPECT_EQ(moving, 51);
    // The sum of the 51 steps is 200 x (1 - 0.9^51) = 199.07, on top of the 20 units dragged by
    // the finger.
    EXPECT_NEAR(y(*s), -20 - 199.07, 0.01);
    EXPECT_FALSE(s->isScrolling());
}

TEST_F(ScrollerTest, RubberBandAttenuatesBeyondTheBoundAndNeverMagnifies) {
    struct Case {
        // A pull past the top is multiplied by its own size to the power -0.667, so 10 moves the
        // list about 2.15. Below 1 that factor would exceed 1, so 0.5 moves by 0.5. A pull of 150
        // is first cut to 100.
        double move, moved;
    } cases[] = {{10, 10 * std::pow(10, -0.667)}, {1, 1}, {0.5, 0.5}, {150, 100 * std::pow(100, -0.667)}};
    for (const auto& c : cases) {
        auto s = list(1000);
        send(*s, "touchDown");
        send(*s, "touchMove", 0, c.move);
        EXPECT_NEAR(y(*s), c.moved, 1e-5) << c.move;
    }
    EXPECT_NEAR(std::pow(10, -0.667), 0.215, 0.001);
}

TEST_F(ScrollerTest, ReleasedOutOfBoundsSlidesBackFromTheNextFrameWithinHalfASecond) {
    auto s = list(1000);
    send(*s, "touchDown");
    send(*s, "touchMove", 0, 10);
    send(*s, "touchMove", 0, 0.05);  // the finger rests: no force left
    send(*s, "touchUp");
    const double released = y(*s);
    EXPECT_GT(released, 0);
    EXPECT_FALSE(s->isScrolling());
    step();
    EXPECT_TRUE(s->isAnimating());
    // The first frame just starts the animation, so the position has not changed yet.
    EXPECT_EQ(y(*s), released);
    double last = released;
    int frames = 1;
    // The frame limit keeps a list that fails to return from hanging the test.
    while (y(*s) > 0 && frames < 100) {
        step();
        ++frames;
        EXPECT_LE(y(*s), last);
        last = y(*s);
    }
    EXPECT_EQ(y(*s), 0);
    EXPECT_LE(frames, 32);
}

TEST_F(ScrollerTest, ScrollToGoesToTheClippedPointAndCallsBackOnlyWhenItArrives) {
    auto s = list(1000);
    int first = 0, second = 0;
    s->scrollTo(0, -300, 0.5, engine::EaseType::Linear, [&] { ++first; });
    step(10);
    EXPECT_TRUE(s->isAnimating());
    // The target is clipped to -900, and without a given easing the run uses SharpEaseIn, as the
    // halfway check below shows.
    s->scrollTo(0, -2000, 0.5, std::nullopt, [&] { ++second; });  // replaces the first
    const double from = y(*s);
    int frames = 0;
    while (second == 0 && frames < 100) {
        step();
        ++frames;
        if (frames == 16) {  // the run starts at the next frame: half its time is gone
            EXPECT_NEAR(y(*s), from + (-900 - from) * engine::ease(engine::EaseType::SharpEaseIn, 0.5), 1e-3);
        }
    }
    // One frame to start and 30 for the half second.
    EXPECT_EQ(frames, 31);
    EXPECT_EQ(y(*s), -900);
    EXPECT_FALSE(s->isAnimating());
    // Runs past the time at which the replaced animation would have ended, to prove that its
    // callback was dropped.
    step(30);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);

    s->scrollTo(0, 0, 0.5, engine::EaseType::Linear, [&] { ++first; });
    step(5);
    s->stopAnimation();
    const double stopped = y(*s);
    step(40);
    EXPECT_FALSE(s->isAnimating());
    EXPECT_EQ(y(*s), stopped);
    // Stopping by hand is not an arrival, so the callback stays unused.
    EXPECT_EQ(first, 0);
}

TEST_F(ScrollerTest, WithoutBounceTheListStopsAtItsBounds) {
    auto s = list(1000, {{"vBounceEnabled", false}});
    send(*s, "touchDown");
    send(*s, "touchMove", 0, 10);
    EXPECT_EQ(y(*s), 0);  // beyond the top: no move
    send(*s, "touchMove", 0, -30);
    EXPECT_EQ(y(*s), -30);
    send(*s, "touchMove", 0, -100);  // a glide from here would run far past the bottom
    send(*s, "touchUp");
    // The force of -100 would carry the list nearly 1000 units on from -130, well past -900. It
    // has to end exactly on the bound, with no animation back.
    step(60);
    EXPECT_EQ(y(*s), -900);
    EXPECT_FALSE(s->isAnimating());
}

TEST_F(ScrollerTest, OffAxisAndHeldTouchesDoNotMove) {
    auto s = list(1000);
    send(*s, "touchDown");
    send(*s, "touchMove", 25, 0);
    EXPECT_EQ(s->getLoc().x, 0);
    send(*s, "touchMove", 0, -5, 2);  // another finger
    EXPECT_EQ(y(*s), 0);
    // The first finger is still down, so the force is stored but the frames must not apply it.
    s->setScrollingForce(0, -30);
    step(3);  // held: no glide
    EXPECT_EQ(y(*s), 0);
}

TEST_F(ScrollerTest, TapStopsAGlideAndFlashesTheBarThatFadesAfterASecond) {
    auto s = list(1000);
    s->setScrollingForce(0, -30);
    step();
    EXPECT_TRUE(s->isScrolling());
    send(*s, "touchDown");
    EXPECT_FALSE(s->isScrolling());
    const auto bar = s->getScrollBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getLayer(), layer);
    EXPECT_EQ(bar->getColor().a, 1);
    EXPECT_EQ(bar->getLoc().x, (1024 - 5) / 2.0);  // at the right edge of the layer's viewport
    EXPECT_EQ(bar->getLoc().y, 0);
    // One start frame and 60 frames of waiting, with the bar still opaque; the fade lies within
    // the 91 frames after them.
    step(61);
    EXPECT_EQ(bar->getColor().a, 1);
    step(91);
    EXPECT_EQ(bar->getColor().a, 0);
    s->setScrollBarsEnabled(false);
    EXPECT_FALSE(bar->getVisible());

    auto across = list(1000, {{"hScrollEnabled", true}, {"vScrollEnabled", false}});
    across->fadeScrollBars();
    const auto low = across->getScrollBar();
    ASSERT_NE(low, nullptr);
    EXPECT_EQ(low->getRot().z, 90);
    EXPECT_EQ(low->getLoc().x, 0);
    // Half the viewport height less two times 5: 384 - 10 = 374.
    EXPECT_EQ(low->getLoc().y, 768 / 2.0 - 5 - 5);  // above the bottom edge
}

TEST_F(ScrollerTest, FrameTaskEndsWithTheScroller) {
    std::weak_ptr<Scroller> watch;
    {
        auto s = list(1000);
        s->setScrollingForce(0, -30);
        watch = s;
        window->dispose();
        s->dispose();
        step();
        // The disposed scroller is still held here, so its position can be read to show that the
        // force no longer moves it.
        EXPECT_EQ(y(*s), 0);
    }
    step(3);
    EXPECT_TRUE(watch.expired());
    {
        auto dropped = list(1000);
        dropped->setScrollingForce(0, -30);
        // Releases the fixture's hold on the window and item, so the list can go without dispose()
        // being called.
        window.reset();
        item.reset();
    }
    step(3);  // the task only finds its scroller gone
}

TEST_F(ScrollerTest, ViewRenumbersPrioritiesDepthFirst) {
    auto view = sv::View::create();
    auto s = Scroller::create({{"parent", view}, {"layout", List{sv::VBoxLayout::create({})}},
                               {"children", List{List{sv::Component::create(), sv::Component::create()}}}});
    // Called directly, so the numbers can be read without waiting for a frame.
    view->updateLayout();
    EXPECT_EQ(view->getPriority(), 1);
    EXPECT_EQ(view->hitSurface()->getPriority(), 2);
    EXPECT_EQ(s->getPriority(), 3);
    // The scroller's hit surface is child 1 and takes priority 4, so the first item is child 2
    // with 5; its own surface takes 6.
    EXPECT_EQ(s->getChildAt(2)->getPriority(), 5);  // after the scroller's hit surface
    EXPECT_EQ(s->getChildAt(3)->getPriority(), 7);  // after the first item's own surface
    EXPECT_EQ(s->getLayer(), view->layer());
    EXPECT_TRUE(view->layer()->isTouchEnabled());
}

}  // namespace
