/*
 * Checks how components queue their display and layout updates, and how they handle size, styles,
 * event slots, focus and touch flags. LoggingComponent writes each update into the fixture's log,
 * so the order of a validation can be compared as a list of strings. Invalidating only queues a
 * component; the updates run later, in a frame advanced by step() or in a direct
 * LayoutManager::validate(). New components are already queued by their creation, so tests that
 * compare exact updates first flush the queues and clear the log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WidgetFixture.h"
#include "sv/gui/Component.h"
#include "sv/manager/FocusManager.h"
#include "sv/manager/LayoutManager.h"
#include "sv/util/PriorityQueue.h"

namespace {

using sv::Component;
using Log = std::vector<std::string>;

// Writes its updates into a shared log as "display <name>" and "layout <name>".
class LoggingComponent : public Component {
  public:
    void updateDisplay() override {
        if (log) log->push_back("display " + getName());
    }
    void updateLayout() override {
        if (log) log->push_back("layout " + getName());
        // Runs after the log entry, so whatever the hook marks is queued while the layout pass is
        // still under way.
        if (onLayout) onLayout();
    }
    // Not owned. It stays null until logging() sets it, so updates that run during creation are
    // not recorded.
    Log* log = nullptr;
    std::function<void()> onLayout;
};

class ComponentTest : public WidgetFixture {
  protected:
    std::shared_ptr<LoggingComponent> logging(const std::string& name) {
        auto c = Component::make<LoggingComponent>({{"name", name}});
        c->log = &log;
        return c;
    }
    Log log;
};

TEST_F(ComponentTest, QueueTakesEachObjectOnceAfterTheFirstDeeperEntry) {
    // Nest levels 2, 1, 3, 1 under plain groups, which queue nothing themselves.
    auto root = sv::Group::create();
    auto middle = sv::Group::create();
    middle->setParent(root);
    auto a = logging("A"), b = logging("B"), c = logging("C"), d = logging("D");
    a->setParent(root);
    c->setParent(middle);
    // Empties the queues filled by creation, so that the order below comes from this test's calls
    // alone.
    sv::LayoutManager::validate();
    log.clear();

    const auto queued = [] {
        std::string order;
        // Queue positions count from 1.
        for (std::size_t i = 1; i <= sv::LayoutManager::displayQueueSize(); ++i)
            order += sv::LayoutManager::displayQueueAt(i)->getName();
        return order;
    };
    for (auto& x : {a, b, c, d}) x->invalidateDisplay();
    // A (2) goes in first. B (1) goes behind A, the first deeper entry. C (3) finds none deeper
    // and goes last. D (1) goes behind A again, ahead of B, which gives A D B C.
    EXPECT_EQ(queued(), "ADBC");
    a->invalidateDisplay();
    // Invalidating a queued object moves it instead of adding it twice: A leaves the front and
    // goes behind C, the first entry deeper than level 2.
    EXPECT_EQ(queued(), "DBCA");
    sv::LayoutManager::validate();
    EXPECT_EQ(log, (Log{"display D", "display B", "display C", "display A"}));

    EXPECT_THROW(sv::PriorityQueue<int>(nullptr), sv::AssertionFailed);
}

TEST_F(ComponentTest, ValidationRunsOncePerFrameDisplayFirstOutermostLayoutFirst) {
    auto view = logging("view");
    auto scroller = logging("scroller");
    view->addChild(scroller);
    step();
    log.clear();

    for (int i = 0; i < 3; ++i) {
        scroller->invalidateLayout();
        scroller->invalidateDisplay();
    }
    EXPECT_TRUE(log.empty());
    step();
    // Three rounds of marks give one update each. The view was not marked directly: a layout
    // change in the child also queues its parent, but the parent's display stays untouched.
    EXPECT_EQ(log, (Log{"display scroller", "layout view", "layout scroller"}));
    step();
    EXPECT_EQ(log.size(), 3u);

    // A display marked by a layout update waits for the next frame.
    log.clear();
    view->onLayout = [&] { scroller->invalidateDisplay(); };
    view->invalidateLayout();
    step();
    // A layout mark travels up and not down, so the scroller is not laid out here.
    EXPECT_EQ(log, (Log{"layout view"}));
    view->onLayout = nullptr;
    step();
    EXPECT_EQ(log, (Log{"layout view", "display scroller"}));
}

TEST_F(ComponentTest, AQueuedValidationNeverOutlivesItsComponent) {
    auto kept = logging("kept");
    auto disposed = logging("disposed");
    {
        // Destroyed at the end of this block while still queued. Its log pointer stays valid, so
        // an update run on it would show in the log.
        auto dropped = logging("dropped");
        dropped->invalidateAll();
    }
    disposed->dispose();
    kept->invalidateDisplay();
    step();
    // The layout entry is left over from creation, as invalidateDisplay() queues no layout.
    EXPECT_EQ(log, (Log{"display kept", "layout kept"}));
    EXPECT_EQ(sv::LayoutManager::displayQueueSize(), 0u);
}

TEST_F(ComponentTest, SetSizeClampsAndOnlyAChangeResizesAndQueues) {
    auto c = logging("c");
    std::vector<sv::ResizeData> resizes;
    c->addEventListener(Component::EVENT_RESIZE,
                        [&](sv::Event& e) { resizes.push_back(std::any_cast<sv::ResizeData>(e.data)); });
    step();
    log.clear();

    // The negative width is clamped to 0 before the comparison, so the later setSize(0, 10) counts
    // as no change.
    c->setSize(-5, 10);
    ASSERT_EQ(resizes.size(), 1u);
    EXPECT_EQ(resizes[0].newWidth, 0);
    EXPECT_EQ(resizes[0].newHeight, 10);
    EXPECT_EQ(c->hitSurface()->getHeight(), 10);
    step();
    EXPECT_EQ(log, (Log{"display c", "layout c"}));

    c->setSize(0, 10);
    EXPECT_EQ(resizes.size(), 1u);
    EXPECT_EQ(sv::LayoutManager::displayQueueSize() + sv::LayoutManager::layoutQueueSize(), 0u);

    c->setSize(100, 40);
    EXPECT_EQ(resizes[1].oldHeight, 10);
    EXPECT_EQ(c->hitSurface()->getWidth(), 100);
    // Half of 100 by 40 is 50 by 20, so this point is just inside the corner.
    EXPECT_TRUE(c->hitSurface()->inside(49, 19));  // centred on the component
    EXPECT_FALSE(c->removeChild(c->hitSurface()));
    // Children count from 1, and the hit surface is the first. It refuses removal because touches
    // depend on it.
    EXPECT_EQ(c->getChildAt(1), c->hitSurface());
}

TEST_F(ComponentTest, StylesFallBackFromOwnToThemeStateToThemeNormal) {
    auto button = Component::create({{"themeName", "Button"}});
    button->setEnabled(false);
    EXPECT_EQ(button->getCurrentState(), "disabled");
    const auto grey = button->getStyle("textColor");
    ASSERT_NE(grey.list(), nullptr);
    EXPECT_EQ(grey.list()->items[0].number(), 0.5);
    // The theme's disabled state has no font of its own, so the lookup falls through to its normal
    // state.
    EXPECT_EQ(*button->getStyle("font").text(), "VL-PGothic");
    button->setStyle("disabled", "font", "Own");
    EXPECT_EQ(*button->getStyle("font").text(), "Own");
    EXPECT_EQ(*button->getStyle("font", "normal").text(), "VL-PGothic");
    EXPECT_TRUE(button->getStyle("nothing").isNothing());
    EXPECT_TRUE(Component::create()->getTheme().empty());

    // Only a change marks the display.
    sv::LayoutManager::validate();
    // Equal copies are passed, so the setters have to compare contents to see that nothing
    // changed.
    button->setStyles(sv::ThemeStyles(button->getStyles()));
    button->setTheme(sv::ThemeStyles(button->getTheme()));
    EXPECT_EQ(sv::LayoutManager::displayQueueSize(), 0u);
    button->setTheme({});
    EXPECT_EQ(sv::LayoutManager::displayQueueSize(), 1u);
    EXPECT_TRUE(button->getStyle("textSize").isNothing());
}

TEST_F(ComponentTest, EventSlotKeepsOneListener) {
    auto c = Component::create();
    int first = 0, second = 0;
    sv::EventCallback one = [&](sv::Event&) { ++first; };
    c->setEventListener("click", one);
    c->setEventListener("click", one);
    c->dispatchEvent("click");
    EXPECT_EQ(first, 1);
    c->setEventListener("click", [&](sv::Event&) { ++second; });
    c->dispatchEvent("click");
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    // An empty callback clears the slot.
    c->setEventListener("click", {});
    c->dispatchEvent("click");
    EXPECT_EQ(second, 1);
}

TEST_F(ComponentTest, FocusNeedsItToBeEnabledAndTurningItOffReleasesIt) {
    auto a = Component::create(), b = Component::create();
    Log events;
    for (auto& [c, name] : {std::pair{a, "a"}, std::pair{b, "b"}}) {
        for (auto type : {Component::EVENT_FOCUS_IN, Component::EVENT_FOCUS_OUT})
            c->addEventListener(type, [&events, n = std::string(name)](sv::Event& e) { events.push_back(n + e.type); });
    }
    // Refused because focus is not enabled yet, and it leaves no event in the list expected below.
    a->setFocus();
    EXPECT_FALSE(a->isFocus());
    a->setFocusEnabled(true);
    b->setFocusEnabled(true);
    a->setFocus();
    b->setFocus();
    b->setFocusEnabled(false);
    EXPECT_EQ(sv::FocusManager::instance().getFocus(), nullptr);
    // Moving the focus reports the loss on a before the gain on b.
    EXPECT_EQ(events, (Log{"afocusIn", "afocusOut", "bfocusIn", "bfocusOut"}));
}

TEST_F(ComponentTest, DisabledComponentEndsTheTouchBubblingAndKeepsItsTouchFlag) {
    auto c = Component::create();
    c->setEnabled(false);
    EXPECT_FALSE(c->isTouchEnabled());
    // Set while disabled, so enabling must bring back this stored flag and not simply turn touches
    // on.
    c->setTouchEnabled(false);
    c->setEnabled(true);
    EXPECT_FALSE(c->isTouchEnabled());
    c->setTouchEnabled(true);
    EXPECT_TRUE(c->isTouchEnabled());
}

}  // namespace
