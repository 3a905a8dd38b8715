/*
 * Opens the splash scene once for each of five device sizes and checks that it loads the right
 * picture, places it at the origin and lets it go on closing. The device has to be set before the
 * scene opens, because the picture is chosen by the profile.
 */
#include "screens/splash/SplashScene.h"

#include <gtest/gtest.h>

#include "ScreenFixture.h"

namespace screens {
namespace {

class SplashSceneTest : public ScreenFixture {
  protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        registerSplashScene();
    }
};

TEST_F(SplashSceneTest, ShowsTheSplashPictureOfTheProfileCoveringTheView) {
    struct Case {
        int w, h;
        const char* file;
    };
    // The 16:9 sizes have no picture of their own: 1280x720 uses the 1280x800 file and 2560x1440
    // the 2560x1600 one.
    const Case cases[] = {
        {1024, 768, "images/splash/game-splash-1024x768.jpg"},
        {2048, 1536, "images/splash/game-splash-2048x1536.jpg"},
        {960, 640, "images/splash/game-splash-960x640.jpg"},
        {1280, 720, "images/splash/game-splash-1280x800.jpg"},
        {2560, 1440, "images/splash/game-splash-2560x1600.jpg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        useDevice(c.w, c.h);
        auto scene = manager->openScene(kit::SPLASH_SCENE);
        ASSERT_NE(scene, nullptr);
        // Holding the handler keeps it alive after the scene has closed, which the last check of
        // the loop relies on.
        auto splash = std::dynamic_pointer_cast<SplashScene>(scene->getSceneHandler());
        const auto& picture = splash->picture();
        EXPECT_EQ(std::get<std::string>(picture->getTexturePath()), c.file);
        ASSERT_NE(picture->getTexture(), nullptr);
        EXPECT_EQ(picture->getLoc().x, 0);
        EXPECT_EQ(picture->getLoc().y, 0);
        const auto bounds = picture->getBounds();
        ASSERT_TRUE(bounds.has_value());
        // The width after scaling must reach the viewport's; the tiny allowance absorbs rounding
        // when the two are equal.
        EXPECT_GE((bounds->xMax - bounds->xMin) * picture->getScl().x + 1e-6, kit::KVN::getValueForViewportScaleX());
        manager->closeScene();
        stepFrames(1);
        EXPECT_EQ(splash->picture(), nullptr);
    }
}

}  // namespace
}  // namespace screens
