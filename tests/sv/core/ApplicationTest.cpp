/*
 * Checks how the application sizes itself, tells phones from desktops, and runs a window. The size
 * table calls measure() with the facts passed in, so it needs neither a window nor injected facts.
 * The other tests inject device facts, which outlast an Application object, and clear them again
 * when they are done. The window test follows one start through its log lines, the clear colour
 * and a key press, down to closing.
 */
#include "sv/core/Application.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/Window.h"
#include "engine/scene/Layer.h"
#include "sv/manager/InputManager.h"

namespace sv {
namespace {

// The configuration's fourth value is the divisor for the view scale. For 2560x1600 with 640 the
// smaller side gives 1600 / 640 = 2.5, held to 2, so the view is 1280x800. For 1280x800 with 1000
// the 0.8 is raised to 1. An odd side is rounded up: 1281 / 2 gives 641.
struct SizeCase {
    // A side of 0 counts as not reported and is filled from the configuration by itself: 0x600
    // becomes 1024x600.
    int reportedWidth, reportedHeight;
    ApplicationConfig config;
    ApplicationSizes expected;
};

// clang-format off
const SizeCase kSizeCases[] = {
    // No resolution: the configured screen.
    {0, 0,       {"t", 1024, 768, 768, true},    {1024, 768, 1024, 768, 1}},
    {0, 600,     {"t", 1024, 768, 768, true},    {1024, 600, 1024, 768, 1}},
    // Landscape puts the longer side first, portrait the shorter.
    {640, 1136,  {"t", 1136, 640, 640, true},    {1136, 640, 1136, 640, 1}},
    {1136, 640,  {"t", 1136, 640, 640, false},   {640, 1136, 1136, 640, 1}},
    // The view scale comes from the configuration, the smaller side deciding, within 1 and 2.
    {2560, 1600, {"t", 2560, 1600, 640, true},   {2560, 1600, 1280, 800, 2}},
    {2560, 1600, {"t", 2560, 1600, 320, true},   {2560, 1600, 1280, 800, 2}},
    {1280, 800,  {"t", 1280, 800, 1000, true},   {1280, 800, 1280, 800, 1}},
    {1280, 800,  {"t", 1281, 800, 400, true},    {1280, 800, 641, 400, 2}},
    // Start-up's configuration: the kit's view size with its height as the divisor.
    {1920, 1080, {"t", 2560, 1440, 1440, true},  {1920, 1080, 2560, 1440, 1}},
};
// clang-format on

TEST(ApplicationMeasure, ScreenFromTheDeviceViewFromTheConfiguration) {
    for (const SizeCase& c : kSizeCases) {
        engine::DeviceFacts facts;
        facts.screenWidth = c.reportedWidth;
        facts.screenHeight = c.reportedHeight;
        const ApplicationSizes s = Application::measure(c.config, facts);
        // The divisor is part of the trace because rows can share a reported size and differ only
        // there.
        SCOPED_TRACE(std::to_string(c.reportedWidth) + "x" + std::to_string(c.reportedHeight) + " / " +
                     std::to_string(c.config.viewWidth));
        EXPECT_EQ(s.screenWidth, c.expected.screenWidth);
        EXPECT_EQ(s.screenHeight, c.expected.screenHeight);
        EXPECT_EQ(s.viewWidth, c.expected.viewWidth);
        EXPECT_EQ(s.viewHeight, c.expected.viewHeight);
        EXPECT_EQ(s.viewScale, c.expected.viewScale);
    }
}

struct PlatformBrand {
    const char* brand;
    bool mobile;
};

// "Linux" stands for a brand that is neither phone platform; it counts as a desktop.
TEST(ApplicationPlatform, MobileOnAndroidAndIosOnly) {
    const PlatformBrand brands[] = {{"Android", true}, {"iOS", true}, {"Desktop", false}, {"Linux", false}};
    // One application, never started, serves all brands: the answer follows the facts injected at
    // the time of the call.
    Application app;
    for (const PlatformBrand& b : brands) {
        engine::injectDeviceFacts(engine::DeviceFacts{1024, 768, b.brand, ""});
        EXPECT_EQ(app.isMobile(), b.mobile) << b.brand;
        EXPECT_EQ(app.isDesktop(), !b.mobile) << b.brand;
    }
    engine::injectDeviceFacts(std::nullopt);
}

// Opens a real (offscreen) window.
class ApplicationWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // setLogSink() hands back the sink it replaces, which TearDown installs again because this
        // one captures the fixture.
        savedSink_ = engine::setLogSink([this](std::string_view line) { log_.emplace_back(line); });
    }
    void TearDown() override {
        engine::setLogSink(savedSink_);
        engine::injectDeviceFacts(std::nullopt);
    }
    std::vector<std::string> log_;

private:
    engine::LogSink savedSink_;
};

TEST_F(ApplicationWindow, StartOpensTheWindowLogsTheSizesAndConnectsInput) {
    // With no size reported, the window takes the configured 480x320.
    engine::injectDeviceFacts(engine::DeviceFacts{0, 0, "Desktop", ""});
    auto app = std::make_shared<Application>();
    auto input = std::make_shared<InputManager>();
    std::vector<int> keys;
    // Connected before start() and therefore to the same input manager that start() is given
    // below. The cast relies on key events being InputEvents.
    input->addEventListener(Event::KEY_DOWN, [&](Event& e) { keys.push_back(static_cast<InputEvent&>(e).key); });

    // Set before the window exists; the pixels read further down show that it is carried over.
    app->setClearColor(0, 0, 1, 1);
    ASSERT_EQ(app->start({"Amberleaf : <Lines>", 480, 320, 320, true}, input), "");
    ASSERT_NE(app->window(), nullptr);
    EXPECT_EQ(app->title, "Amberleaf : <Lines>");
    EXPECT_EQ(app->window()->title(), "Amberleaf : <Lines>");
    EXPECT_EQ(app->window()->width(), 480);
    EXPECT_EQ(app->window()->height(), 320);
    EXPECT_TRUE(app->isLandscape());
    EXPECT_EQ(app->getViewScale(), 1);
    // The comparison is exact, so a start that goes well logs these two lines and nothing else.
    const std::vector<std::string> lines = {"screenSize:\t480\t320", "viewSize  :\t480\t320"};
    EXPECT_EQ(log_, lines);

    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_SPACE;
    // The key goes through SDL's own queue, so run() has to fetch it and pass it on as it would a
    // real one. SDL_PushEvent() returns 1 when the event was queued.
    ASSERT_EQ(SDL_PushEvent(&key), 1);
    std::vector<engine::Color> corner;
    // The callback runs once per frame, which gives two samples, and run() returns the number of
    // frames made.
    EXPECT_EQ(app->run(2, [&](int) { corner.push_back(app->window()->pixel(10, 10)); }), 2);
    EXPECT_EQ(corner, std::vector<engine::Color>(2, engine::Color{0, 0, 1, 1}));
    EXPECT_EQ(keys, std::vector<int>{SDLK_SPACE});
    app->close();
    EXPECT_EQ(app->window(), nullptr);
}

}  // namespace
}  // namespace sv
