/*
 * Checks how a layer turns pixel sizes and global scales into its viewport, how a camera shifts
 * the world, and which touches a layer smaller than the window lets through. The world settings
 * are shared by all layers, so the fixture saves them before each test and puts them back after;
 * tests that depend on a profile set it before they create the layer. Results are read from the
 * platform layer's viewport, where width and height are the area on the screen and scaleX and
 * scaleY the extent of world shown in it, scaleY being negative because y runs downwards.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "../SceneFixture.h"
#include "engine/graphics/Texture.h"
#include "sv/display/Layer.h"
#include "sv/display/Sprite.h"

namespace {

// Two screen profiles of the 1024 x 768 world: the view itself at global scale 1, and the
// 2048 x 1536 view at global scale 0.5.
struct Profile {
    const char* name;
    sv::Layer::WorldSettings settings;
};
// The four settings are the world's width and height, then the global scale on each axis.
const Profile kScale1{"1024x768", {1024, 768, 1, 1}};
const Profile kScaleHalf{"2048x1536", {1024, 768, 0.5, 0.5}};

class LayerTest : public SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        saved = sv::Layer::worldSettings();
        // The touch test counts on a sprite sized 200 by 100 covering exactly that much of the
        // world.
        sv::Sprite::setDefaultScale(1, 1);
    }
    void TearDown() override {
        sv::Layer::setWorldSettings(saved);
        SceneFixture::TearDown();
    }
    sv::Layer::WorldSettings saved;
};

// A custom view of 300 by 200 at global scale 0.5 shows 150 by 100 units of world, giving scales
// 150 and -100. setSize changes the area on the screen as well, so 1320 by 960 becomes the
// viewport's size and gives scales 660 and -480.
TEST_F(LayerTest, ViewSizeSetsTheFullScreenWorldOrACustomOneByTheProfileScales) {
    struct Case {
        const Profile* profile;
        bool resize;  // setSize rather than setViewSize
        double w, h;
        // Asks for a world fitted to the given size instead of the full-screen one.
        bool custom;
        float width, height, scaleX, scaleY;  // the viewport after
    };
    const std::vector<Case> cases = {
        // Without custom the world is the full-screen one, whatever the size given.
        {&kScale1, false, 300, 200, false, 2048, 1536, 1024, -768},
        {&kScaleHalf, false, 300, 200, false, 2048, 1536, 1024, -768},
        {&kScale1, false, 300, 200, true, 2048, 1536, 300, -200},
        {&kScaleHalf, false, 300, 200, true, 2048, 1536, 150, -100},
        // A missing side records the size but leaves the viewport.
        {&kScaleHalf, false, 0, 200, true, 2048, 1536, 1024, -768},
        {&kScale1, true, 660, 480, true, 660, 480, 660, -480},
        {&kScaleHalf, true, 1320, 960, true, 1320, 960, 660, -480},
        {&kScaleHalf, true, 1320, 960, false, 1320, 960, 1024, -768},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.profile->name << " " << c.w << "x" << c.h << " custom " << c.custom
                                        << " resize " << c.resize);
        sv::Layer::setWorldSettings(c.profile->settings);
        const auto layer = sv::Layer::create();
        layer->setScreenSize(2048, 1536);
        // Gives every case the same start, a full-screen world with scales 1024 and -768, which
        // the case with a missing side must still show afterwards.
        layer->setViewSize(2048, 1536);
        if (c.resize)
            layer->setSize(c.w, c.h, c.custom);
        else
            layer->setViewSize(c.w, c.h, c.custom);
        const engine::Viewport& v = layer->platformLayer().viewport();
        // The view size reads back as it was passed in, without the global scale, even where a
        // side is 0.
        EXPECT_EQ(layer->getViewWidth(), c.w);
        EXPECT_EQ(layer->getViewHeight(), c.h);
        EXPECT_FLOAT_EQ(v.width, c.width);
        EXPECT_FLOAT_EQ(v.height, c.height);
        EXPECT_FLOAT_EQ(v.scaleX, c.scaleX);
        EXPECT_FLOAT_EQ(v.scaleY, c.scaleY);
    }
}

TEST_F(LayerTest, OneSideChangesKeepTheOtherAndACustomViewStaysCustom) {
    sv::Layer::setWorldSettings(kScaleHalf.settings);
    // The size entry makes screen and view 1320 by 960 with a custom world; screenWidth replaces
    // the screen's width alone.
    const auto layer = sv::Layer::create({{"size", sv::List{1320, 960, true}}, {"screenWidth", 1000}});
    EXPECT_EQ(layer->getScreenSize(), std::make_pair(1000.0, 960.0));
    // 400 * 0.5 gives a scaleY of -200, while 1320 * 0.5 keeps scaleX at 660 and the screen area
    // stays 1000 by 960.
    layer->setViewHeight(400);
    EXPECT_EQ(layer->getViewSize(), std::make_pair(1320.0, 400.0));
    const engine::Viewport& v = layer->platformLayer().viewport();
    EXPECT_FLOAT_EQ(v.width, 1000);
    EXPECT_FLOAT_EQ(v.height, 960);
    EXPECT_FLOAT_EQ(v.scaleX, 660);
    EXPECT_FLOAT_EQ(v.scaleY, -200);
    // Without the custom argument the layer returns to the full-screen world, and the one-side
    // change after it keeps that mode: scaleX is 1024, not 600 * 0.5 = 300.
    layer->setViewSize(300, 200);
    layer->setViewWidth(600);
    EXPECT_FLOAT_EQ(layer->platformLayer().viewport().scaleX, 1024);
}

TEST_F(LayerTest, ACameraIsOrthographicWithPlanesOneAndMinusOneUnlessGivenAndMovesTheWorld) {
    struct Case {
        bool given;
        float nearPlane, farPlane;
    };
    for (const auto& c : std::vector<Case>{{false, 1, -1}, {true, 5, -3}}) {
        const auto layer = sv::Layer::create();
        if (c.given)
            layer->createCamera(false, c.nearPlane, c.farPlane);
        else
            layer->createCamera();
        const auto& camera = layer->getCamera();
        ASSERT_NE(camera, nullptr);
        EXPECT_EQ(layer->platformLayer().camera(), camera);
        EXPECT_FLOAT_EQ(camera->nearPlane, c.nearPlane);
        EXPECT_FLOAT_EQ(camera->farPlane, c.farPlane);
        // The camera is moved through the shared pointer with no further call on the layer, so the
        // conversion has to use its current location. The window's centre (512, 384) then maps to
        // that location.
        camera->location = {100, -50};
        const auto centre = layer->windowToWorld(512, 384);
        ASSERT_TRUE(centre.has_value());
        EXPECT_NEAR(centre->x, 100, 1e-4);
        EXPECT_NEAR(centre->y, -50, 1e-4);
    }
}

// The viewport is already built with the global scales, so fixScale must leave it alone for either
// value of dontAdjLoc. At 0.5 the custom 400 by 300 view stands at 200 and -150 and must not be
// halved again to 100 and -75.
TEST_F(LayerTest, FixScaleChangesNothingAtTheProfilesGlobalScales) {
    for (const Profile* profile : {&kScale1, &kScaleHalf}) {
        for (bool dontAdjLoc : {false, true}) {
            SCOPED_TRACE(testing::Message() << profile->name << " " << dontAdjLoc);
            sv::Layer::setWorldSettings(profile->settings);
            const auto layer = sv::Layer::create();
            layer->setSize(400, 300, true);
            layer->setLoc(30, -20);
            // A copy, since a reference would follow whatever fixScale does to the viewport.
            const engine::Viewport before = layer->platformLayer().viewport();
            layer->fixScale(dontAdjLoc);
            const engine::Viewport& after = layer->platformLayer().viewport();
            EXPECT_EQ(std::make_tuple(after.x, after.y, after.width, after.height, after.scaleX, after.scaleY),
                      std::make_tuple(before.x, before.y, before.width, before.height, before.scaleX, before.scaleY));
            EXPECT_EQ(layer->getViewWidth(), 400);
            EXPECT_EQ(layer->getLoc().x, 30);
            EXPECT_EQ(layer->getLoc().y, -20);
        }
    }
}

// A list's window: a layer 200 by 100 pixels in the middle of the 1024 x 768 window, its world
// the same size. An item inside it and one scrolled just below it.
TEST_F(LayerTest, ATouchOutsideTheViewportFindsNothingInTheLayer) {
    manager->openScene("A");
    const auto layer = sv::Layer::create();
    layer->setScene(manager->getCurrentScene());
    layer->setTouchEnabled(true);
    layer->setSize(200, 100, true);
    // Only the corner moves: (1024 - 200) / 2 = 412 and (768 - 100) / 2 = 334, so the layer covers
    // 412 to 612 across and 334 to 434 down.
    engine::Viewport v = layer->platformLayer().viewport();
    v.x = 412;
    v.y = 334;
    layer->platformLayer().setViewport(v);
    std::vector<std::string> touched;
    // Adds a sprite centred at (0, y) that logs each touch as its name and the event type. The
    // name is captured by copy because the listener outlives this call.
    auto item = [&](const std::string& name, double y) {
        auto b = std::make_shared<sv::Sprite>();
        b->setTexture(engine::Texture::fromStraightPixels(2, 2, std::vector<std::uint8_t>(16, 255)));
        b->setSize(200, 100);
        b->setLoc(0, y);
        b->setLayer(layer);
        for (std::string_view type : {sv::Event::TOUCH_DOWN, sv::Event::TOUCH_UP, sv::Event::TOUCH_MOVE})
            b->addEventListener(type, [&touched, name](sv::Event& e) { touched.push_back(name + "." + e.type); });
        return b;
    };
    const auto shown = item("shown", 0);
    // Centred 100 units lower, it spans 50 to 150 in the world, which would be 434 to 534 in the
    // window. A touch at y 470 hits it by world coordinates, so only the bounds of the viewport
    // keep it out.
    const auto hidden = item("hidden", 100);

    struct Case {
        double x, y;
        std::vector<std::string> expected;
    };
    // The top left corner belongs to the area and the bottom edge does not: (412, 334) hits, y
    // 433.5 still hits and y 434 misses.
    const std::vector<Case> cases = {
        {512, 384, {"shown.touchDown", "shown.touchUp"}},
        {412, 334, {"shown.touchDown", "shown.touchUp"}},
        // Below the window, where the hidden item lies in the layer's world.
        {512, 434, {}},
        {512, 470, {}},
        {611.5, 433.5, {"shown.touchDown", "shown.touchUp"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        // The listeners stay on between cases, so the log has to start empty each time.
        touched.clear();
        touch(sv::Event::TOUCH_DOWN, 1, c.x, c.y);
        touch(sv::Event::TOUCH_UP, 1, c.x, c.y);
        EXPECT_EQ(touched, c.expected);
    }

    // A drag that began on the shown item still reaches it outside, but nothing new is found there.
    touched.clear();
    // The press ties the touch to the shown item; the move and the release at y 470 lie over the
    // hidden one, which must stay silent.
    touch(sv::Event::TOUCH_DOWN, 1, 512, 384);
    touch(sv::Event::TOUCH_MOVE, 1, 512, 470);
    touch(sv::Event::TOUCH_UP, 1, 512, 470);
    EXPECT_EQ(touched, (std::vector<std::string>{"shown.touchDown", "shown.touchMove", "shown.touchUp"}));
}

}  // namespace
