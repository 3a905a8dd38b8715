/*
 * Drives buttons, joysticks, panels, message boxes and box layouts with hand-made touches and
 * hand-stepped frames, then checks their events, sizes, skins and drawn pixels. Most tests create
 * a widget, size it, step a frame, attach listeners, send touches and compare what was recorded
 * with a table of cases. The resource root is shared state: the fixture points it at the program's
 * resources before a widget loads its skin and puts it back afterwards. One test opens an
 * offscreen window and reads pixels back, so there the order is build, step, place, step again,
 * render, read.
 */
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "WidgetFixture.h"
#include "engine/platform/Window.h"
#include "engine/text/TextBox.h"
#include "sv/display/Layer.h"
#include "sv/display/NinePatch.h"
#include "sv/display/TextLabel.h"
#include "sv/display/TouchProcessor.h"
#include "sv/gui/Button.h"
#include "sv/gui/Joystick.h"
#include "sv/gui/MessageBox.h"
#include "sv/gui/Panel.h"
#include "sv/layout/HBoxLayout.h"
#include "sv/layout/VBoxLayout.h"
#include "sv/manager/ResourceManager.h"

namespace {

using sv::List;

// The skins and the font of the default theme come from the program's resource tree.
class SkinnedWidgetsTest : public WidgetFixture {
  protected:
    // The old root is read before the new one is set, since the getter would otherwise return the
    // replacement and TearDown could not restore it.
    void SetUp() override {
        WidgetFixture::SetUp();
        savedRoot_ = sv::ResourceManager::getRoot();
        sv::ResourceManager::setRoot(LINES_RES_DIR);
    }
    void TearDown() override {
        sv::ResourceManager::setRoot(savedRoot_);
        WidgetFixture::TearDown();
    }
    // Every event of the names, in order, as the names.
    static std::shared_ptr<std::vector<std::string>> record(sv::EventDispatcher& d, std::vector<std::string_view> types) {
        // The log is held by shared pointer because each listener keeps a copy of it. The
        // listeners may outlive this function and the caller's own pointer, and they still have a
        // vector to write to.
        auto log = std::make_shared<std::vector<std::string>>();
        for (auto type : types) d.addEventListener(type, [log](sv::Event& e) { log->push_back(e.type); });
        return log;
    }

    std::filesystem::path savedRoot_;
};

// The defaults describe finger 1 at (10, 10), a point inside the widgets these tests touch. A case
// therefore spells out an index or a position only where it matters.
struct Touch {
    std::string_view type;
    int idx = 1;
    double x = 10, y = 10;
};

TEST_F(SkinnedWidgetsTest, ButtonEventSequences) {
    const Touch down{"touchDown"}, up{"touchUp"}, downTwo{"touchDown", 2}, upTwo{"touchUp", 2};
    // The button is 100 by 40, so (500, 500) lies outside it and (20, 20) inside. That difference
    // decides between "click" and "cancel" when the finger lifts.
    const Touch moveOut{"touchMove", 1, 500, 500}, moveIn{"touchMove", 1, 20, 20}, cancel{"touchCancel"};
    // The events must match in full and in order, so an extra event fails a case as surely as a
    // missing one. A plain button ends a press with "buttonUp" and then either "click" or
    // "cancel". A toggle sends neither of those two: its first tap gives "buttonDown" alone and
    // its second adds "buttonUp".
    struct Case {
        const char* what;
        bool toggle;
        std::vector<Touch> touches;
        std::vector<std::string> events;
        bool selectedAfter;
    } cases[] = {
        {"tap", false, {down, up}, {"buttonDown", "buttonUp", "click"}, false},
        {"press and hold", false, {down}, {"buttonDown"}, true},
        {"moving within keeps it down", false, {down, moveIn, up}, {"buttonDown", "buttonUp", "click"}, false},
        {"moving out cancels", false, {down, moveOut, up}, {"buttonDown", "buttonUp", "cancel"}, false},
        {"a second finger is ignored", false, {down, downTwo, upTwo}, {"buttonDown"}, true},
        {"the first finger still clicks", false, {down, downTwo, upTwo, up}, {"buttonDown", "buttonUp", "click"}, false},
        {"cancelled", false, {down, cancel}, {"buttonDown", "buttonUp", "cancel"}, false},
        {"toggle: first tap", true, {down, up}, {"buttonDown"}, true},
        {"toggle: second tap", true, {down, up, down, up}, {"buttonDown", "buttonUp"}, false},
        {"toggle: cancel does nothing", true, {down, cancel}, {"buttonDown"}, true},
    };
    for (const auto& c : cases) {
        // Each case gets a fresh button, as the selected state of a toggle would otherwise carry
        // over into the next case.
        auto button = sv::Button::create({{"text", "OK"}, {"toggle", c.toggle}});
        button->setSize(100, 40);
        step();
        // Listening starts after the size is set and a frame has run, so the log holds only what
        // the touches cause.
        auto log = record(*button, {"buttonDown", "buttonUp", "click", "cancel"});
        for (const auto& t : c.touches) send(*button, t.type, t.idx, t.x, t.y);
        EXPECT_EQ(*log, c.events) << c.what;
        EXPECT_EQ(button->isSelected(), c.selectedAfter) << c.what;
    }
}

TEST_F(SkinnedWidgetsTest, ButtonSkinFollowsStateAndSize) {
    auto button = sv::Button::create({{"text", "Go"}});
    // The button starts at its skin's size.
    EXPECT_DOUBLE_EQ(button->getWidth(), 60);
    EXPECT_DOUBLE_EQ(button->getHeight(), 60);
    button->setSize(200, 50);
    step();
    // The cast yields null if the background is another kind of object, and the assertion then
    // ends the test before the skin is dereferenced.
    auto skin = std::dynamic_pointer_cast<sv::NinePatch>(button->background());
    ASSERT_TRUE(skin);
    EXPECT_DOUBLE_EQ(skin->getWidth(), 200);
    EXPECT_DOUBLE_EQ(skin->getHeight(), 50);
    EXPECT_DOUBLE_EQ(skin->getLeft(), 0);
    EXPECT_DOUBLE_EQ(skin->getTop(), 0);
    // The label fills the button inside the theme's padding (10, 5, 10, 8).
    EXPECT_DOUBLE_EQ(button->label()->getWidth(), 180);
    // The padding reads left, top, right, bottom: the width is 200 - 10 - 10 = 180 and the height
    // 50 - 5 - 8 = 37.
    EXPECT_DOUBLE_EQ(button->label()->getHeight(), 37);
    EXPECT_DOUBLE_EQ(button->label()->getLeft(), 10);
    EXPECT_DOUBLE_EQ(button->label()->getTop(), 5);
    EXPECT_EQ(button->label()->getText(), "Go");
    EXPECT_EQ(std::get<std::string>(skin->getTexturePath()), "skins/button-normal.png");
    send(*button, "touchDown", 1, 10, 10);
    // The pointer taken before the touch is read again after this frame, so pressing must change
    // the texture of the same skin object. A button that swapped in a new background would fail
    // here.
    step();
    EXPECT_EQ(std::get<std::string>(skin->getTexturePath()), "skins/button-selected.png");
    // Once its skin is not resizable, the button goes back to the skin's own width of 60, even
    // though 200 was set before.
    button->setSkinResizable(false);
    step();
    EXPECT_DOUBLE_EQ(button->getWidth(), 60);
}

TEST_F(SkinnedWidgetsTest, DisablingForgetsTheTouch) {
    auto button = sv::Button::create();
    auto log = record(*button, {"click"});
    send(*button, "touchDown", 1, 10, 10);
    // The button is enabled again before the finger lifts, so a missing click cannot be put down
    // to a disabled button: the press itself must have been dropped.
    button->setEnabled(false);
    button->setEnabled(true);
    send(*button, "touchUp", 1, 10, 10);
    EXPECT_TRUE(log->empty());
}

TEST_F(SkinnedWidgetsTest, JoystickKnobAndEvents) {
    // A plain copy of one report's values. The joystick uses one event object for all its reports,
    // so keeping pointers to the event would show only the latest values.
    struct Report {
        double x, y;
        std::string direction;
        bool down;
    };
    // The finger lifts at (0, 0), far from the knob, yet the expected knob is at the centre: where
    // the finger leaves does not count.
    const Touch lift{"touchUp", 1, 0, 0};
    // The stick is 100 by 100 with its centre at (50, 50), and reports give the knob's offset
    // divided by 50, with y growing downwards. A touch at (60, 50) gives (60 - 50) / 50 = 0.2. A
    // touch at (100, 100) is about 70.7 from the centre, so the knob is drawn back along the
    // diagonal to about (85.4, 85.4). Digital mode knows only the centre and the four edge
    // middles, so (80, 60) puts the knob at (100, 50), and (60, 40) stays in the centre and
    // reports nothing.
    struct Case {
        const char* what;
        std::string_view mode;
        std::vector<Touch> touches;
        double knobX, knobY;
        std::vector<Report> reports;
    } cases[] = {
        {"analog, held past the edge", "analog", {{"touchDown", 1, 150, 50}}, 100, 50, {{1, 0, "right", true}}},
        {"analog, inside", "analog", {{"touchDown", 1, 60, 50}}, 60, 50, {{0.2, 0, "right", true}}},
        {"analog, on the ellipse", "analog", {{"touchDown", 1, 100, 100}}, 50 + 50 * std::sqrt(0.5),
         50 + 50 * std::sqrt(0.5), {{std::sqrt(0.5), std::sqrt(0.5), "bottom", true}}},
        {"analog, moved then lifted", "analog", {{"touchDown", 1, 60, 50}, {"touchMove", 1, 50, 20}, lift}, 50, 50,
         {{0.2, 0, "right", true}, {0, -0.6, "top", true}, {0, 0, "center", false}}},
        {"moving to where the knob is sends nothing", "analog",
         {{"touchDown", 1, 100, 100}, {"touchMove", 1, 100, 100}, {"touchMove", 1, 120, 120}}, 50 + 50 * std::sqrt(0.5),
         50 + 50 * std::sqrt(0.5), {{std::sqrt(0.5), std::sqrt(0.5), "bottom", true}}},
        {"a second finger is ignored", "analog", {{"touchDown", 1, 60, 50}, {"touchDown", 2, 0, 50},
         {"touchMove", 2, 0, 50}, {"touchUp", 2, 0, 50}}, 60, 50, {{0.2, 0, "right", true}}},
        {"cancel centres silently", "analog", {{"touchDown", 1, 60, 50}, {"touchCancel"}}, 50, 50,
         {{0.2, 0, "right", true}}},
        {"digital, centre box", "digital", {{"touchDown", 1, 60, 40}}, 50, 50, {}},
        {"digital, right", "digital", {{"touchDown", 1, 80, 60}}, 100, 50, {{1, 0, "right", true}}},
        {"digital, bottom", "digital", {{"touchDown", 1, 55, 90}}, 50, 100, {{0, 1, "bottom", true}}},
        {"digital, left", "digital", {{"touchDown", 1, 10, 10}}, 0, 50, {{-1, 0, "left", true}}},
        {"digital, exact diagonal is horizontal", "digital", {{"touchDown", 1, 90, 90}}, 100, 50,
         {{1, 0, "right", true}}},
    };
    for (const auto& c : cases) {
        auto stick = sv::Joystick::create({{"stickMode", std::string(c.mode)}});
        stick->setSize(100, 100);
        // This follows setSize so that the knob starts at (50, 50), the middle of the new size,
        // from which the expected offsets are counted.
        stick->setCenterKnob();
        std::vector<Report> got;
        // This address is only compared with those of later events and never dereferenced, so it
        // does not matter whether the event still exists.
        const sv::Event* first = nullptr;
        bool sameObject = true;
        stick->setOnStickChanged([&](sv::Event& e) {
            // The cast throws if the event carries another type. The reference points into the
            // event, so its values are copied into the list before the handler returns.
            const auto& s = std::any_cast<const sv::StickChange&>(e.data);
            got.push_back({s.newX, s.newY, s.direction, s.down});
            if (!first) first = &e;
            sameObject = sameObject && first == &e;
        });
        for (const auto& t : c.touches) send(*stick, t.type, t.idx, t.x, t.y);
        EXPECT_NEAR(stick->getKnobLoc().first, c.knobX, 1e-5) << c.what;
        EXPECT_NEAR(stick->getKnobLoc().second, c.knobY, 1e-5) << c.what;
        // The loop below indexes both lists with the same i, so unequal lengths must stop the test
        // here.
        ASSERT_EQ(got.size(), c.reports.size()) << c.what;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].x, c.reports[i].x, 1e-6) << c.what << " " << i;
            EXPECT_NEAR(got[i].y, c.reports[i].y, 1e-6) << c.what << " " << i;
            EXPECT_EQ(got[i].direction, c.reports[i].direction) << c.what << " " << i;
            EXPECT_EQ(got[i].down, c.reports[i].down) << c.what << " " << i;
        }
        // This also holds for a case without reports, because the flag starts true and only the
        // handler can clear it.
        EXPECT_TRUE(sameObject) << c.what << ": one event object carries every report";
    }
}

// With no size given, the stick takes 128 by 128, and its knob rests at half of that, (64, 64),
// without a call to setCenterKnob.
TEST_F(SkinnedWidgetsTest, JoystickTakesItsBaseSize) {
    auto stick = sv::Joystick::create();
    EXPECT_DOUBLE_EQ(stick->getWidth(), 128);
    EXPECT_DOUBLE_EQ(stick->getHeight(), 128);
    EXPECT_EQ(stick->getKnobLoc(), std::make_pair(64.0, 64.0));
    EXPECT_EQ(stick->getStickDirection(), "center");
    // The exact diagonal of the direction counts as vertical.
    EXPECT_EQ(stick->getStickDirection(100, 100), "bottom");
}

TEST_F(SkinnedWidgetsTest, PanelSkinFillsIt) {
    auto panel = sv::Panel::create();
    panel->setSize(300, 120);
    step();
    auto skin = std::dynamic_pointer_cast<sv::NinePatch>(panel->background());
    ASSERT_TRUE(skin);
    EXPECT_DOUBLE_EQ(skin->getWidth(), 300);
    EXPECT_DOUBLE_EQ(skin->getHeight(), 120);
    EXPECT_EQ(std::get<std::string>(skin->getTexturePath()), "skins/panel.png");
    // Disabling the panel must reach its skin: the red checked below is the background's own
    // colour, at half strength.
    panel->setEnabled(false);
    step();
    EXPECT_FLOAT_EQ(skin->getColor().r, 0.5f);
}

class MessageBoxTest : public SkinnedWidgetsTest {
  protected:
    // The frame stepped here comes after the size and the text are set, so a test receives a box
    // that has already been through one frame with both, but has not been shown.
    std::shared_ptr<sv::MessageBox> box(const std::string& text) {
        auto b = sv::MessageBox::create();
        b->setSize(300, 100);
        b->setText(text);
        step();
        return b;
    }
    static constexpr int kPop = 31;  // 0.5 s and the frame the animation starts on
};

TEST_F(MessageBoxTest, PopsInRevealsPagesAndPopsOut) {
    std::string text;
    // Forty repeats of 26 characters make 1040, more than a box of 300 by 100 holds on one page.
    // The test needs at least two pages.
    for (int i = 0; i < 40; ++i) text += "Page text runs on and on. ";
    auto b = box(text);
    auto log = record(*b, {"messageShow", "messageEnd", "messageHide"});
    EXPECT_FLOAT_EQ(b->getColor().a, 0);  // transparent until shown
    b->show();
    b->hide();  // ignored while popping in
    step(kPop);
    EXPECT_EQ(*log, std::vector<std::string>{"messageShow"});
    EXPECT_FLOAT_EQ(b->getColor().a, 1);
    EXPECT_TRUE(b->isBusy());
    auto& textBox = b->textLabel()->textBox();
    EXPECT_LT(textBox.revealed(), textBox.pageCharacterCount());
    ASSERT_TRUE(b->more());
    // A tap while revealing shows the whole page.
    send(*b, "touchDown", 1, 10, 10);
    EXPECT_FALSE(b->isBusy());
    EXPECT_EQ(textBox.revealed(), engine::TextBox::kRevealAll);
    // A tap on a whole page goes to the next and reveals it.
    send(*b, "touchDown", 1, 10, 10);
    EXPECT_EQ(textBox.page(), 1);
    EXPECT_TRUE(b->isBusy());
    // On entering each round the current page is still being revealed. The first tap completes it,
    // and the second turns to the next page and starts revealing that. The loop therefore ends
    // with the last page still unfinished, which is why one more tap follows.
    while (b->more()) {
        send(*b, "touchDown", 1, 10, 10);
        send(*b, "touchDown", 1, 10, 10);
    }
    send(*b, "touchDown", 1, 10, 10);  // the last page whole
    EXPECT_EQ(*log, std::vector<std::string>{"messageShow"});
    // Only a tap on a last page already shown whole sends "messageEnd" and starts popping out.
    // "messageHide" waits until the animation has finished.
    send(*b, "touchDown", 1, 10, 10);
    EXPECT_EQ(*log, (std::vector<std::string>{"messageShow", "messageEnd"}));
    EXPECT_TRUE(b->isPoppingOut());
    step(kPop);
    EXPECT_EQ(*log, (std::vector<std::string>{"messageShow", "messageEnd", "messageHide"}));
    EXPECT_FALSE(b->getVisible());
}

TEST_F(MessageBoxTest, RevealingRunsOnTheClockAndEndsOnItsOwn) {
    auto b = box("Short.");
    b->show();
    step(kPop);
    ASSERT_TRUE(b->isBusy());
    // No tap is sent: sixty frames are enough for the six characters to appear by stepping alone,
    // and a single page leaves nothing more to show.
    step(60);
    EXPECT_FALSE(b->isBusy());
    EXPECT_FALSE(b->more());
}

TEST_F(MessageBoxTest, DestroyedWhilePoppingInIsSafe) {
    // The counter lives outside the inner block, so the callback's reference to it would still be
    // valid if the callback ran after the box is gone.
    int shown = 0;
    {
        auto b = box("Gone.");
        b->setOnMessageShow([&](sv::Event&) { ++shown; });
        b->show();
        step(5);
    }
    // The box went away 5 frames into an animation of 31. These frames carry the clock past the
    // point where "messageShow" would have been sent.
    step(kPop);
    EXPECT_EQ(shown, 0);
}

// The widgets on a window: the nine-patch skins keep their borders at any size. With
// LINES_WIDGET_SHOTS=FILE the frame is saved as a PNG to look at.
TEST_F(SkinnedWidgetsTest, DrawnOnTheirSkins) {
    // SDL reads this variable when its video part starts, so it must be set before the window
    // opens. The offscreen driver needs no display.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    auto window = engine::Window::open({"widgets", 400, 300, false});
    ASSERT_TRUE(window) << window.error;
    window.value->setClearColor({0.2f, 0.3f, 0.4f, 1});
    auto list = std::make_shared<engine::RenderList>();
    window.value->setRenderList(list);
    auto layer = sv::Layer::create();
    layer->setScreenSize(400, 300);
    layer->setViewSize(400, 300, true);
    // The pointer given to the list shares ownership with the sv::Layer but points at its platform
    // layer. As long as the list holds it, the whole sv::Layer stays alive.
    list->add(std::shared_ptr<engine::Layer>(layer, &layer->platformLayer()));
    auto panel = sv::Panel::create();
    panel->setSize(380, 110);
    panel->setLayer(layer);
    auto button = sv::Button::create({{"text", "Play"}});
    button->setSize(160, 50);
    button->setLayer(layer);
    auto stick = sv::Joystick::create();
    stick->setLayer(layer);
    auto message = sv::MessageBox::create({{"text", "Hello from the message box, a page at a time."}});
    message->setSize(200, 100);
    message->setLayer(layer);
    step();
    // The world's origin is the window's centre.
    panel->setPos(-190, -140);
    button->setPos(-170, -120);
    stick->setPos(60, -130);
    message->setPos(-190, 20);
    message->show();
    // Forty frames exceed the 31 that popping in takes, so the message box is fully visible when
    // the frame is drawn.
    step(40);
    window.value->render();
    if (const char* shot = std::getenv("LINES_WIDGET_SHOTS")) {
        EXPECT_EQ(window.value->saveScreenshot(shot), "");
    }
    // The thresholds accept a near-white colour with slightly less blue, so the check does not
    // depend on exact pixel values.
    const auto light = [&](int x, int y) {
        const auto c = window.value->pixel(x, y);
        return c.r > 0.9f && c.g > 0.85f && c.b > 0.7f;
    };
    // A skin stretched whole would widen the panel's border with its width: it stays thin.
    EXPECT_TRUE(light(32, 100)) << "inside the panel's border";
    // The centre of the window is pixel (200, 150), so the panel covers x from 10 to 390 and y
    // from 10 to 120. The button ends at x 190 and the stick begins at 260, which leaves x 220
    // showing bare panel.
    EXPECT_TRUE(light(220, 95)) << "the panel's middle";
    EXPECT_FALSE(light(14, 60)) << "the panel's border";
    const auto fill = window.value->pixel(45, 45);
    EXPECT_GT(fill.r, 0.9f) << "the button's skin";
    EXPECT_LT(fill.b, 0.5f) << "the button's skin";
    // This pixel is right of the message box, which ends at x 210, and below the panel. It must
    // still show the clear colour, whose blue is 0.4.
    const auto outside = window.value->pixel(300, 250);
    EXPECT_NEAR(outside.b, 0.4f, 0.02f) << "nothing drawn there";
}

TEST_F(SkinnedWidgetsTest, HBoxLayoutBesideVBoxLayout) {
    // Sizes and centres can be worked out by hand. In the plain horizontal case the width is 40 +
    // 7 + 60 = 107, and the second centre is at 40 + 7 + 30 = 77. The vertical case uses the other
    // gap: 10 + 5 + 30 = 45 high. With padding, the width is 3 + 10 + 10 + 5 = 28, while the
    // height is the larger of 20 and 4 + 6.
    struct Case {
        const char* what;
        bool horizontal;
        sv::Params params;
        std::vector<std::pair<double, double>> children;
        double width, height;
        std::vector<double> xs, ys;  // the children's centres
    } cases[] = {
        {"vertical", false, {{"gap", List{7, 5}}}, {{40, 10}, {60, 30}}, 60, 45, {20, 30}, {5, 30}},
        {"horizontal", true, {{"gap", List{7, 5}}}, {{40, 10}, {60, 30}}, 107, 30, {20, 77}, {5, 15}},
        {"horizontal, padded", true, {{"gap", List{0, 0}}, {"padding", List{3, 4, 5, 6}}}, {{10, 10}, {10, 20}},
         28, 20, {8, 18}, {9, 14}},  // across the stack: the tallest child or the paddings
        {"horizontal, centred across", true, {{"align", List{"left", "center"}}, {"h", 50}}, {{10, 10}, {10, 30}},
         25, 50, {5, 20}, {-25 + 20 + 5, -25 + 10 + 15}},
    };
    for (const auto& c : cases) {
        auto parent = sv::Component::create();
        for (const auto& [w, h] : c.children) parent->addChild(sv::Component::create({{"size", List{w, h}}}));
        std::shared_ptr<sv::BoxLayout> layout;
        if (c.horizontal) {
            layout = sv::HBoxLayout::create(c.params);
        } else {
            layout = sv::VBoxLayout::create(c.params);
        }
        // The layout is run directly on the parent, so no frame has to be stepped before the
        // results are read.
        layout->update(*parent);
        EXPECT_DOUBLE_EQ(parent->getWidth(), c.width) << c.what;
        EXPECT_DOUBLE_EQ(parent->getHeight(), c.height) << c.what;
        for (std::size_t i = 0; i < c.xs.size(); ++i) {
            // The children added above are found from index 2 on, so i = 0 reads index 2.
            const auto child = parent->getChildAt(static_cast<int>(i) + 2);
            EXPECT_DOUBLE_EQ(child->getLoc().x, c.xs[i]) << c.what << " child " << i;
            EXPECT_DOUBLE_EQ(child->getLoc().y, c.ys[i]) << c.what << " child " << i;
        }
    }
    EXPECT_EQ(sv::HBoxLayout::create()->getDirection(), "horizotal");
}

}  // namespace
