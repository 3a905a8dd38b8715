/*
 * Follows touches from window coordinates through the layers' touch processors to display objects
 * and finally to the scene's handler. Listeners append one line per event to a shared log, holding
 * the receiver, type, world point and the object the finger went down on, so a test can compare
 * the exact order of delivery. The fixture sets up two layers whose joining order differs from the
 * order in which their touch was enabled, which tells the two orders apart. Each finger has an
 * index that must stay the same from touch-down to touch-up or cancel.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "../SceneFixture.h"
#include "engine/graphics/Texture.h"
#include "sv/display/Group.h"
#include "sv/display/Layer.h"
#include "sv/display/Sprite.h"
#include "sv/display/TouchProcessor.h"

namespace {

using Log = std::vector<std::string>;

// A pressable box that the layer's button registry resets.
class ResettableBox : public sv::Sprite, public sv::TouchReleasable {
  public:
    // Stores whether the call came without an event, so a test can check both how often the box
    // was reset and that the reset was not caused by an event of its own.
    void touchCancelHandler(sv::Event* e) override { resets.push_back(e == nullptr); }
    std::vector<bool> resets;
};

std::shared_ptr<engine::Texture> white() {
    // 16 bytes are 2 x 2 pixels of four channels, each fully on.
    return engine::Texture::fromStraightPixels(2, 2, std::vector<std::uint8_t>(16, 255));
}

// The default viewport maps the 1024 x 768 window onto a world of the same size, origin at the
// centre, y down: window (512 + x, 384 + y) is world (x, y).
class TouchProcessorTest : public SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        sv::Sprite::setDefaultScale(1, 1);
        manager->openScene("A");
        scene = manager->getCurrentScene();
        // The second layer joins the scene first, but the first switches its touch on first.
        second = sv::Layer::create();
        second->setScene(scene);
        first = sv::Layer::create();
        first->setScene(scene);
        // These two calls, in this order, decide that first is served before second; swapping them
        // would reverse the expected logs.
        first->setTouchEnabled(true);
        second->setTouchEnabled(true);
        listen(first, "first");
        listen(second, "second");
        // Drops whatever was logged during set-up, so that tests compare only the results of their
        // own touches.
        log.clear();
    }

    template <class T = sv::Sprite>
    std::shared_ptr<T> box(const std::string& name, const std::shared_ptr<sv::Layer>& layer, double x, double y) {
        auto b = std::make_shared<T>();
        b->setTexture(white());
        b->setSize(100, 100);
        b->setLoc(x, y);
        b->setName(name);
        // Without a layer the box stays unattached, which lets a test place it in a group instead.
        if (layer) b->setLayer(layer);
        listen(b, name);
        return b;
    }

    void listen(const std::shared_ptr<sv::DisplayObject>& o, const std::string& name, bool stops = false) {
        for (std::string_view type :
             {sv::Event::TOUCH_DOWN, sv::Event::TOUCH_UP, sv::Event::TOUCH_MOVE, sv::Event::TOUCH_CANCEL})
            o->addEventListener(type, [this, name, stops](sv::Event& e) {
                // The cast holds because the listener is registered for the four touch types only.
                auto& t = static_cast<sv::TouchEvent&>(e);
                std::ostringstream line;
                line << name << "." << t.type << "@" << t.x() << "," << t.y();
                // A finger that went down on no object has no touching prop, and its line ends
                // after the coordinates.
                if (t.touchingProp()) line << " on " << t.touchingProp()->getName();
                log.push_back(line.str());
                if (stops) e.stop();
            });
    }

    void at(std::string_view type, int idx, double worldX, double worldY) {
        touch(type, idx, 512 + worldX, 384 + worldY);
    }

    std::shared_ptr<sv::Scene> scene;
    std::shared_ptr<sv::Layer> first, second;
};

TEST_F(TouchProcessorTest, LayersSeeTouchesInTheOrderTheirTouchWasSwitchedOnAndAStopEndsIt) {
    const auto button = box("button", first, 0, 0);
    // A second listener on the same button, added after the logging one. Both lines appear in the
    // log, so a stop does not cut off what was already delivered; it keeps the touch from the next
    // receivers, here the box under it in the second layer.
    listen(button, "button-stopper", true);
    const auto under = box("under", second, 0, 0);
    struct Case {
        double x, y;
        Log expected;
    };
    // The boxes reach 50 units from the centre, so (-300, -200) misses both and the touch goes on
    // to the layers and the scene. The first case is repeated last to show that a miss in between
    // changes nothing.
    const std::vector<Case> cases = {
        {0, 0, {"button.touchDown@0,0 on button", "button-stopper.touchDown@0,0 on button"}},
        {-300, -200,
         {"first.touchDown@-300,-200", "second.touchDown@-300,-200", "A.onTouchDown"}},
        {0, 0, {"button.touchDown@0,0 on button", "button-stopper.touchDown@0,0 on button"}},
    };
    for (const auto& c : cases) {
        log.clear();
        at(sv::Event::TOUCH_DOWN, 2, c.x, c.y);
        EXPECT_EQ(log, c.expected) << c.x << "," << c.y;
        // Lifts finger 2 again, so that the next case begins with no finger down.
        at(sv::Event::TOUCH_CANCEL, 2, c.x, c.y);
    }
    // With sensitive touch the handler sees the stopped touch too; the second layer still not.
    scene->enableSensitiveTouch(true);
    log.clear();
    at(sv::Event::TOUCH_DOWN, 2, 0, 0);
    EXPECT_EQ(log, (Log{"button.touchDown@0,0 on button", "button-stopper.touchDown@0,0 on button",
                        "A.onTouchDown"}));
}

TEST_F(TouchProcessorTest, TouchesBubbleThroughTouchEnabledParentsWithWorldCoordinates) {
    struct Case {
        bool groupTouch;
        bool spriteStops;
        Log expected;
    };
    // With the group touch-enabled, the first layer is the last to receive the event and has not
    // stopped it, so the second layer and the scene still get it. With the group off, the sprite
    // is itself the last receiver and its stop ends the delivery.
    const std::vector<Case> cases = {
        {true, false,
         {"sprite.touchDown@120,-40 on sprite", "group.touchDown@120,-40 on sprite", "outer.touchDown@120,-40 on sprite",
          "first.touchDown@120,-40 on sprite", "second.touchDown@120,-40", "A.onTouchDown"}},
        // A stop holds only when the last object that received the event made it.
        {true, true,
         {"sprite.touchDown@120,-40 on sprite", "group.touchDown@120,-40 on sprite", "outer.touchDown@120,-40 on sprite",
          "first.touchDown@120,-40 on sprite", "second.touchDown@120,-40", "A.onTouchDown"}},
        {false, true, {"sprite.touchDown@120,-40 on sprite"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.groupTouch);
        const auto outer = sv::Group::create();
        const auto group = sv::Group::create();
        outer->addChild(group);
        const auto sprite = box("sprite", nullptr, 120, -40);
        if (c.spriteStops) sprite->addEventListener(sv::Event::TOUCH_DOWN, [](sv::Event& e) { e.stop(); });
        group->addChild(sprite);
        // Only the inner group is given the layer; the outer one is reached purely as its parent.
        group->setLayer(first);
        group->setTouchEnabled(c.groupTouch);
        listen(group, "group");
        listen(outer, "outer");
        log.clear();
        at(sv::Event::TOUCH_DOWN, 2, 120, -40);
        EXPECT_EQ(log, c.expected);
        at(sv::Event::TOUCH_CANCEL, 2, 120, -40);
        // Takes this case's objects out of the layer; otherwise its sprite would lie at the same
        // point as the next case's.
        group->dispose();
    }
}

TEST_F(TouchProcessorTest, AFingerLiftedOverAnotherObjectReachesBothWithItsTouchDownObject) {
    const auto a = box("a", first, -200, 0);
    const auto b = box("b", first, 200, 0);
    at(sv::Event::TOUCH_DOWN, 2, -200, 0);
    log.clear();
    at(sv::Event::TOUCH_MOVE, 2, 200, 10);
    at(sv::Event::TOUCH_UP, 2, 210, 10);
    // Box b spans x from 150 to 250 and so is hit by the move, yet its lines say "on a", since the
    // touching prop stays the one from touch-down. The second layer has no object for this finger,
    // so its lines name none.
    EXPECT_EQ(log, (Log{"a.touchMove@200,10 on a", "b.touchMove@200,10 on a", "first.touchMove@200,10 on a",
                        "second.touchMove@200,10", "a.touchUp@210,10 on a", "b.touchUp@210,10 on a",
                        "first.touchUp@210,10 on a", "second.touchUp@210,10", "A.onTouchUp"}));
    EXPECT_TRUE(first->getTouchProcessor()->touchPoints().empty());
}

TEST_F(TouchProcessorTest, TheLastFingerOffTheLayerResetsItsButtonsOnceAndCancelCountsAsRelease) {
    const auto button = box<ResettableBox>("button", first, 0, 0);
    first->addButton(button);
    std::vector<int> fingersAtSecondDown;
    // The list is rebuilt at each touch-down and therefore ends up with the fingers of the latest
    // one, in the order they went down (3, then 2), not sorted by index.
    first->addEventListener(sv::Event::TOUCH_DOWN, [&](sv::Event& e) {
        fingersAtSecondDown.clear();
        for (const auto& p : static_cast<sv::TouchEvent&>(e).points) fingersAtSecondDown.push_back(p->idx);
    });
    at(sv::Event::TOUCH_DOWN, 3, -300, 0);
    at(sv::Event::TOUCH_DOWN, 2, 300, 0);
    EXPECT_EQ(fingersAtSecondDown, (std::vector<int>{3, 2}));
    EXPECT_EQ(first->getTouchCount(), 2);
    // One of two fingers remains, so nothing may be reset yet; the next touch-up brings the count
    // to 0 and causes the single reset.
    at(sv::Event::TOUCH_UP, 3, -300, 0);
    EXPECT_EQ(button->resets, std::vector<bool>{});
    at(sv::Event::TOUCH_UP, 2, 300, 0);
    EXPECT_EQ(button->resets, std::vector<bool>{true});

    at(sv::Event::TOUCH_DOWN, 4, 0, 0);
    at(sv::Event::TOUCH_CANCEL, 4, 0, 0);
    EXPECT_EQ(button->resets, (std::vector<bool>{true, true}));
    EXPECT_EQ(first->getTouchCount(), 0);

    // A finger that went down before the layer listened still resets on release, count kept at 0.
    const auto late = sv::Layer::create();
    late->setScene(scene);
    late->addButton(button);
    at(sv::Event::TOUCH_DOWN, 5, 400, 300);
    late->setTouchEnabled(true);
    at(sv::Event::TOUCH_UP, 5, 400, 300);
    EXPECT_EQ(late->getTouchCount(), 0);
    // The button is registered with both layers, so this release resets it once through each: two
    // earlier resets plus two make 4.
    EXPECT_EQ(button->resets.size(), 4u);
}

TEST_F(TouchProcessorTest, ALayerMadeWithoutParametersHasTouchOffAndNoRouter) {
    const auto layer = sv::Layer::create();
    EXPECT_FALSE(layer->isTouchEnabled());
    EXPECT_EQ(layer->getTouchProcessor(), nullptr);
    EXPECT_EQ(layer->getScene(), nullptr);
    // A disabled router stays connected but deaf.
    first->setTouchEnabled(false);
    at(sv::Event::TOUCH_DOWN, 2, -300, -200);
    // The first layer has no line although it still belongs to the scene, and the second is served
    // as before.
    EXPECT_EQ(log, (Log{"second.touchDown@-300,-200", "A.onTouchDown"}));
}

}  // namespace
