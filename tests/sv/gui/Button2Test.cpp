/*
 * Checks the button's press, release, cancel and toggle logic, the choice of image for each state,
 * the wobble, the touch area and disposal from inside a click. Touch events are sent straight to
 * the button, with no layer routing in between, and the outcome is read from click and cancel
 * listeners, a counting sound and the button's state. Sound and clock are global services that the
 * fixture replaces before each test and puts back afterwards. The manual clock matters for buttons
 * in a list, where the time between touch-down and touch-up decides whether a tap counts.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "WidgetFixture.h"
#include "engine/core/SystemClock.h"
#include "engine/graphics/Texture.h"
#include "sv/display/Animation.h"
#include "sv/display/Layer.h"
#include "sv/display/TouchProcessor.h"
#include "sv/gui/Button2.h"
#include "sv/gui/ButtonSound.h"
#include "sv/gui/Scroller.h"

namespace {

using sv::Button2;

class CountingSound final : public sv::ButtonSound {
  public:
    void playButtonSound() override { ++played; }
    int played = 0;
};

std::shared_ptr<sv::Sprite> image(double w, double h) {
    auto sprite = sv::Sprite::create();
    // The texture is only 2 x 2 pixels; the size set next is what determines the hit and layout
    // measurements.
    sprite->setTexture(engine::Texture::fromStraightPixels(2, 2, std::vector<std::uint8_t>(16, 255)));
    sprite->setSize(w, h);
    return sprite;
}

// Touches reach the button as the layer's routing delivers them: world points, an index.
// The system clock is a manual one.
class Button2Test : public WidgetFixture {
  protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        sound = std::make_shared<CountingSound>();
        sv::setGameAudio(sound);
        clock = std::make_shared<engine::ManualSystemClock>(100);
        // The call returns the clock used so far, which is kept for TearDown to reinstall.
        savedClock = engine::setSystemClock(clock);
    }
    void TearDown() override {
        engine::setSystemClock(savedClock);
        // Removes the counting sound, so that the global setting does not hold on to an object of
        // a finished test.
        sv::setGameAudio(nullptr);
        WidgetFixture::TearDown();
    }

    std::shared_ptr<CountingSound> sound;
    std::shared_ptr<engine::ManualSystemClock> clock;
    std::shared_ptr<engine::SystemClock> savedClock;
};

TEST_F(Button2Test, TouchSequences) {
    struct Step {
        std::string_view type;  // "touchDown", ..., "reset" for the layer's registry, "seconds" for the clock
        // Finger index for touches, but the number of seconds to advance when the type is
        // "seconds".
        int idx = 1;
        double x = 0, y = 0;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        int clicks, cancels, sounds;
        bool pressedAfter;
        bool toggle = false, forceToggle = false, presetDown = false, disabled = false;
        bool inList = false, gliding = false, silent = false;
    };
    const Step down{"touchDown"}, up{"touchUp"};
    const Step downTwo{"touchDown", 2}, upTwo{"touchUp", 2};
    const auto at = [](std::string_view type, double x, double y) { return Step{type, 1, x, y}; };
    const auto seconds = [](int n) { return Step{"seconds", n}; };
    // The image spans 50 units to each side and 20 up and down, so (40, 10) is still on it and
    // (200, 0) is off. In a list the distance counts instead: (3, 4) is 5 units away and clicks,
    // while (10, 0) is still on the image but too far, and brings neither click nor cancel. A
    // toggle clicks on touch-down, so sliding off afterwards gives one click and one cancel.
    const Case cases[] = {
        {"press and release on it", {down, up}, 1, 0, 1, false},
        {"slide off and release", {down, at("touchMove", 200, 0), at("touchUp", 200, 0)}, 0, 1, 0, false},
        {"a move that stays on it", {down, at("touchMove", 40, 10), at("touchUp", 40, 10)}, 1, 0, 1, false},
        {"a second finger is ignored", {down, downTwo, upTwo}, 0, 0, 0, true},
        {"the first finger still clicks", {down, downTwo, upTwo, up}, 1, 0, 1, false},
        {"toggle flips and clicks on touch-down", {down, up}, 1, 0, 1, true, true},
        {"toggle flips back", {down, up, down, up}, 2, 0, 2, false, true},
        {"toggle slid off keeps its state and cancels", {down, at("touchMove", 200, 0), at("touchUp", 200, 0)}, 1, 1, 1,
         true, true},
        {"force toggle ignores touches when pressed", {down, up}, 0, 0, 0, true, true, true, true},
        {"disabled ignores everything", {down, up, Step{"reset"}}, 0, 0, 0, false, false, false, false, true},
        {"registry reset releases", {down, Step{"reset"}}, 0, 1, 0, false},
        {"silent button", {down, up}, 1, 0, 0, false, false, false, false, false, false, false, true},
        {"list: tap within 6 units", {down, at("touchUp", 3, 4)}, 1, 0, 1, false, false, false, false, false, true},
        {"list: touch-up in the next second", {down, seconds(1), up}, 1, 0, 1, false, false, false, false, false, true},
        {"list: late touch-up", {down, seconds(2), up}, 0, 0, 0, false, false, false, false, false, true},
        {"list: drag of 10 units", {down, at("touchUp", 10, 0)}, 0, 0, 0, false, false, false, false, false, true},
        {"list: gliding ignores the tap", {down, up}, 0, 0, 0, false, false, false, false, false, true, true},
    };
    for (const auto& c : cases) {
        sound->played = 0;
        auto button = Button2::create({{"image", image(100, 40)}, {"autoPlayButtonSound", !c.silent}});
        int clicks = 0, cancels = 0;
        button->setOnClick([&](sv::Event& e) {
            ++clicks;
            // The listener captures by reference, so it does not own the button it is stored in.
            EXPECT_EQ(e.target.lock(), button);
        });
        button->addEventListener(Button2::EVENT_CANCEL, [&](sv::Event&) { ++cancels; });
        button->setToggle(c.toggle);
        button->setForceOnToggle(c.forceToggle);
        // Pressed by code rather than by touch: the row that uses this expects no click and no
        // sound from it.
        if (c.presetDown) button->doDownButton();
        if (c.disabled) button->disable();
        auto list = sv::Scroller::create();
        // The container is what switches the button to the distance and time rules for lists;
        // without it the scroller has no part in the case.
        if (c.inList) button->setContainer(list);
        if (c.gliding) list->setScrollingForce(0, 5);
        for (const auto& s : c.steps) {
            if (s.type == "seconds") {
                clock->advance(s.idx);
            } else if (s.type == "reset") {
                // A null event is how a layer's registry asks for a release, as opposed to a real
                // touch-cancel.
                button->touchCancelHandler(nullptr);
            } else {
                send(*button, s.type, s.idx, s.x, s.y);
            }
        }
        EXPECT_EQ(clicks, c.clicks) << c.what;
        EXPECT_EQ(cancels, c.cancels) << c.what;
        EXPECT_EQ(sound->played, c.sounds) << c.what;
        EXPECT_EQ(button->isButtonDown(), c.pressedAfter) << c.what;
    }
}

TEST_F(Button2Test, ImagesFollowPressDisableAndEnable) {
    auto normal = image(100, 40), pressed = image(100, 40), disabled = image(100, 40);
    auto overlay = image(10, 10);
    auto button = Button2::create(
        {{"image", normal}, {"imagePressed", pressed}, {"imageDisabled", disabled}, {"x", 30}, {"y", 20}});
    button->addOverlayChild(overlay);
    const auto shown = [&] {
        std::string s;
        // An image counts as shown only if it is both a child of the button and visible. A result
        // of one letter therefore also proves that the other two images are hidden or detached.
        for (const auto& [img, name] : {std::pair{normal, 'n'}, std::pair{pressed, 'p'}, std::pair{disabled, 'd'}})
            if (img->getParent() == button && img->getVisible()) s += name;
        return s;
    };
    EXPECT_EQ(button->getLoc().x, 30);
    EXPECT_EQ(button->getWidth(), 100);
    EXPECT_EQ(shown(), "n");
    button->doDownButton();
    EXPECT_EQ(shown(), "p");
    EXPECT_EQ(button->getCurrentState(), "selected");
    EXPECT_EQ(button->getChildren().back(), overlay);  // re-added above the images
    button->doUpButton();
    EXPECT_EQ(shown(), "n");
    button->disable();
    EXPECT_EQ(shown(), "d");
    EXPECT_EQ(button->getCurrentState(), "disabled");
    // Tints the normal image while it is out of view; enabling must bring it back in opaque white,
    // so a colour set on it meanwhile is lost.
    normal->setColor(1, 0, 0, 0.5);
    button->enable();
    EXPECT_EQ(shown(), "n");
    EXPECT_EQ(normal->getColor(), (engine::Color{1, 1, 1, 1}));
    EXPECT_EQ(button->getChildren().back(), overlay);

    auto layer = sv::Layer::create();
    // Naming a layer at creation also turns on that layer's touch and puts the hit surface into
    // it. The unknown key has no effect on the values checked here.
    auto startsOff = Button2::create({{"image", image(10, 10)}, {"enabled", false}, {"layer", layer}, {"unknown", 1}});
    EXPECT_TRUE(layer->isTouchEnabled());
    EXPECT_EQ(startsOff->hitSurface()->getLayer(), layer);
    EXPECT_EQ(startsOff->getCurrentState(), "disabled");
    EXPECT_FALSE(startsOff->image()->getVisible());
}

TEST_F(Button2Test, TheWobblePassesToThePressedImageAndBack) {
    auto normal = image(100, 40), pressed = image(100, 40);
    auto button = Button2::create({{"image", normal}, {"imagePressed", pressed}});
    button->bounce(50);
    ASSERT_NE(normal->bounceAnim(), nullptr);
    button->doDownButton();
    // The normal image keeps its animation object while the wobble is handed over; it is merely
    // released, and runs again once the button is up.
    EXPECT_TRUE(normal->bounceAnim()->isReleased());
    ASSERT_TRUE(pressed->isBouncing());
    EXPECT_FALSE(pressed->bounceAnim()->isReleased());
    button->doUpButton();
    EXPECT_TRUE(pressed->bounceAnim()->isReleased());
    EXPECT_FALSE(normal->bounceAnim()->isReleased());
    button->dispose();
    EXPECT_FALSE(normal->isBouncing());
    // Steps on after disposal without checking a value: the frames just have to run through with
    // the wobble ended.
    step(2);
}

TEST_F(Button2Test, TouchAreaGrowsFromTheShownSizeByTheGlobalScale) {
    auto button = Button2::create({{"image", image(100, 40)}});
    button->expandTouchArea();
    // The default factor is 1.3: 100 becomes 130 and 40 becomes 52. The area then reaches 65 units
    // to each side, so the point at 60 hits although the image ends at 50.
    EXPECT_NEAR(button->getWidth(), 130, 1e-9);
    EXPECT_NEAR(button->getHeight(), 52, 1e-9);
    EXPECT_NEAR(button->hitSurface()->getWidth(), 130, 1e-4);
    EXPECT_TRUE(button->hitTestWorld(60, 0));

    sv::Sprite::setDefaultScale(0.5, 0.5);
    auto half = Button2::create({{"image", image(100, 40)}});
    EXPECT_EQ(half->getWidth(), 50);  // the image's shown size
    half->expandTouchArea(4, 4);
    // The shown width of 50 times 4 gives 200, and the global scale of 0.5 brings it to 100.
    EXPECT_EQ(half->getWidth(), 100);
}

TEST_F(Button2Test, AListenerMayDisposeTheButtonItClicks) {
    std::weak_ptr<Button2> watch;
    {
        auto button = Button2::create({{"image", image(100, 40)}});
        // The listener goes through a weak pointer, because a shared one stored in the button's
        // own listener would keep the button alive for good. The dispose runs while the button is
        // still handling the touch-up.
        button->setOnClick([&](sv::Event&) { watch.lock()->dispose(); });
        watch = button;
        send(*button, "touchDown", 1, 0, 0);
        send(*button, "touchUp", 1, 0, 0);
    }
    // The block has dropped the last local reference, so after one more step nothing may still
    // hold the button.
    step();
    EXPECT_TRUE(watch.expired());
}

}  // namespace
