/*
 * Checks the helpers for lengths, touches, movement, pausing, destruction, backgrounds and
 * rounding. Those that depend on the screen read a profile, which device() sets by injecting
 * device facts and then calling KVN::init(). Time is counted in steps of the global action tree,
 * sixty to the second, so no test waits on a real clock. The tree and the profile are shared by
 * the whole process, and the fixture clears or restores them around each test.
 */
#include "kit/Utils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ActionTree.h"
#include "engine/core/FrameEnd.h"
#include "engine/graphics/Texture.h"
#include "engine/platform/Device.h"
#include "kit/KVN.h"
#include "kit/KVNTimer.h"
#include "sv/display/Animation.h"
#include "sv/display/DisplayObject.h"
#include "sv/display/Layer.h"
#include "sv/display/Sprite.h"

namespace {

class UtilsTest : public ::testing::Test {
  protected:
    void SetUp() override { engine::actionTree().clear(); }
    void TearDown() override {
        engine::actionTree().clear();
        engine::endFrame();
        engine::injectDeviceFacts(std::nullopt);
        kit::KVN::init();
    }
    // The order matters: init() works out the profile from the facts, so facts injected after it
    // would have no effect until the next init().
    static void device(const char* brand, int w, int h) {
        engine::injectDeviceFacts(engine::DeviceFacts{w, h, brand, ""});
        kit::KVN::init();
    }
    static void step(int frames) {
        for (int i = 0; i < frames; ++i) engine::actionTree().step();
    }
};

TEST_F(UtilsTest, LengthsFollowTheViewOfTheProfile) {
    struct Case {
        const char* brand;
        int w, h;
        // On the iPhone-sized screens iPhoneAdjust() halves a length and adjust() keeps it;
        // elsewhere the first keeps it and the second doubles it. The link length follows the
        // resolution instead: 10 becomes 5 at 480 x 320 and 20 at 2048 x 1536.
        double iPhone, adjust, link;
    };
    const std::vector<Case> cases = {
        {"iOS", 960, 640, 50, 100, 10},     {"iOS", 1136, 640, 50, 100, 10},   {"iOS", 480, 320, 50, 100, 5},
        {"iOS", 1024, 768, 100, 200, 10},   {"iOS", 2048, 1536, 100, 200, 20}, {"Android", 1920, 1080, 100, 200, 20},
        {"Desktop", 1000, 700, 100, 200, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        device(c.brand, c.w, c.h);
        EXPECT_DOUBLE_EQ(kit::iPhoneAdjust(100), c.iPhone);
        EXPECT_DOUBLE_EQ(kit::adjust(100), c.adjust);
        EXPECT_DOUBLE_EQ(kit::setAttrLinkAdjust(10), c.link);
    }
}

TEST_F(UtilsTest, TouchesBecomeViewPixelsFromTheCentreOverTheLayersOwnScale) {
    device("Android", 1920, 1080);
    EXPECT_DOUBLE_EQ(kit::convertTouchPosX(960), 0);
    EXPECT_DOUBLE_EQ(kit::convertTouchPosY(540), 0);
    // The right edge is 960 window pixels from the centre, and this view has 4/3 view pixels to
    // each of them: 960 * 4 / 3 = 1280.
    EXPECT_DOUBLE_EQ(kit::convertTouchPosX(1920), 1280);
    const auto layer = sv::Layer::create();
    layer->setScl(2, 4);
    EXPECT_DOUBLE_EQ(kit::convertTouchPosX(1920, layer.get()), 640);
    // The top edge gives -540 * 4 / 3 = -720, and the layer's y scale of 4 brings it to -180.
    EXPECT_DOUBLE_EQ(kit::convertTouchPosY(0, layer.get()), -180);
}

TEST_F(UtilsTest, MoveToTakesTheTimeOfItsDistanceAtItsSpeedAndIgnoresAMissingObject) {
    struct Case {
        const char* brand;
        int w, h;
        // The speed is the seconds taken for 400 units, or for 200 on an iPhone view, so a larger
        // value is slower. For 300 units at 0.2 that is 300 / 400 * 0.2 = 0.15 seconds, or 9
        // frames.
        double distance, speed;
        int frames;
    };
    const std::vector<Case> cases = {
        {"iOS", 1024, 768, 400, 0.25, 15},
        {"iOS", 960, 640, 200, 0.25, 15},
        {"iOS", 1024, 768, 300, 0.2, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.w);
        device(c.brand, c.w, c.h);
        const auto o = sv::DisplayObject::create();
        o->setLoc(10, 20);
        bool done = false;
        const auto a = kit::moveTo(o, 10 + c.distance, 20, c.speed, 0, [&] { done = true; }, engine::EaseType::Linear);
        ASSERT_NE(a, nullptr);
        // The run starts the move at its first step; the move then takes its frames.
        step(1 + c.frames - 1);
        EXPECT_LT(o->getLoc().x, 10 + c.distance);
        step(1);
        EXPECT_NEAR(o->getLoc().x, 10 + c.distance, 1e-3);
        // The callback follows the end of the move, so it gets a little more time than the move
        // itself.
        step(2);
        EXPECT_TRUE(done);
    }
    EXPECT_EQ(kit::moveTo(nullptr, 1, 1, 1), nullptr);
}

TEST_F(UtilsTest, PauseFreezesWhatRunsAndResumeDropsWhatThePauseStarted) {
    std::vector<std::string> fired;
    // Half a second is 30 steps. Ten pass before the pause, which leaves 20 to run after the
    // resume.
    kit::KVNTimer::startTimer(0.5, [&] { fired.push_back("before"); });
    step(10);
    kit::pauseEngine();
    kit::KVNTimer::startTimer(0.1, [&] { fired.push_back("during, short"); });
    kit::KVNTimer::startTimer(2, [&] { fired.push_back("during, long"); });
    kit::pauseEngine();  // a second pause keeps the first tree
    kit::newThreadWhenPauseEngine([&] { fired.push_back("thread"); });
    EXPECT_TRUE(fired.empty());  // the caller does not wait for it
    // One second inside the pause is enough for the thread and the 0.1 second timer, but not for
    // the 2 second one. The timer from before the pause must not advance.
    step(60);
    EXPECT_EQ(fired, (std::vector<std::string>{"thread", "during, short"}));
    kit::resumeEngine();
    // Brings the first timer to 29 of its 30 steps, so it is still silent; the next two steps take
    // it past its end.
    step(19);
    EXPECT_EQ(fired.size(), 2u);
    step(2);
    EXPECT_EQ(fired, (std::vector<std::string>{"thread", "during, short", "before"}));
    // Longer than the 120 steps of the 2 second timer, so it would have fired by now had it
    // survived the resume.
    step(200);
    EXPECT_EQ(fired.size(), 3u);
    // Without a set-aside tree resume does nothing: what runs goes on running.
    kit::KVNTimer::startTimer(0.1, [&] { fired.push_back("after"); });
    kit::resumeEngine();
    step(10);
    EXPECT_EQ(fired.back(), "after");
}

TEST_F(UtilsTest, SafeDestroyReleasesWhatIsThereAndIgnoresWhatIsNot) {
    // The typed null pointers pick the overload for each kind of object.
    kit::safeDestroy(std::shared_ptr<sv::DisplayObject>());
    kit::safeDestroy(std::shared_ptr<engine::Prop>());
    const auto layer = sv::Layer::create();
    const auto o = sv::DisplayObject::create();
    o->setLayer(layer);
    kit::safeDestroy(o);
    EXPECT_EQ(o->getLayer(), nullptr);
    EXPECT_TRUE(layer->getProps().empty());
    // A plain prop put straight into the platform layer, with no display object around it, must be
    // taken out as well.
    auto bare = std::make_shared<engine::Prop>();
    layer->platformLayer().insertProp(bare);
    kit::safeDestroy(bare);
    EXPECT_EQ(layer->platformLayer().propCount(), 0u);
    kit::safeDestroy(std::make_shared<engine::Prop>());
}

TEST_F(UtilsTest, BackgroundsCoverTheWholeWorldCroppedOnOneSide) {
    struct Case {
        const char* brand;
        int w, h;
        double factor;
    };
    // A 1024 x 768 image: a 1280 x 720 world is wider, so its width decides.
    const std::vector<Case> cases = {{"Android", 1920, 1080, 1.25}, {"iOS", 1024, 768, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.brand);
        device(c.brand, c.w, c.h);
        sv::Sprite::setDefaultScale(1, 1);
        const auto image = sv::Sprite::create();
        // Sixteen bytes make 2 x 2 pixels of four channels. The picture's content is of no
        // account, as setSize() gives the size that is scaled.
        image->setTexture(engine::Texture::fromStraightPixels(2, 2, std::vector<std::uint8_t>(16, 255)));
        image->setSize(1024, 768);
        kit::scaleBackgroundToViewSize(*image);
        EXPECT_NEAR(image->getScl().x, c.factor, 1e-6);
        EXPECT_NEAR(image->getScl().y, c.factor, 1e-6);
    }
}

TEST_F(UtilsTest, RoundSendsHalvesUp) {
    // 0.125 is exact in binary, so this is a true half at the second decimal place.
    EXPECT_DOUBLE_EQ(kit::round(0.125, 2), 0.13);
    EXPECT_DOUBLE_EQ(kit::round(2.5), 3);
    // Halves go towards positive infinity, unlike std::round(), which would give -3.
    EXPECT_DOUBLE_EQ(kit::round(-2.5), -2);
    EXPECT_DOUBLE_EQ(kit::calcDistance(0, 0, 3, 4), 5);
}

}  // namespace
