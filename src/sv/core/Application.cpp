/*
 * Works out the screen and view sizes, opens the window and joins the input, the sound system and
 * the frame loop to it. start() has to succeed before run(), runFor() or quit() do anything, since
 * each looks for the loop that start() makes. The clear colour and the sound system may be set
 * earlier: they are stored and handed over when the window opens. close() takes the loop, input
 * and window down again, while the clock stays for the life of the object.
 */
#include "sv/core/Application.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FrameClock.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Device.h"
#include "engine/platform/RunLoop.h"
#include "engine/platform/Window.h"
#include "engine/scene/Layer.h"
#include "sv/manager/InputManager.h"
#include "sv/util/Failure.h"

namespace sv {

const std::shared_ptr<Application>& Application::instance() {
    static const std::shared_ptr<Application> application = std::make_shared<Application>();
    return application;
}

ApplicationSizes Application::measure(const ApplicationConfig& config, const engine::DeviceFacts& facts) {
    ApplicationSizes s;
    s.screenWidth = facts.screenWidth > 0 ? facts.screenWidth : config.screenWidth;
    s.screenHeight = facts.screenHeight > 0 ? facts.screenHeight : config.screenHeight;
    // Swaps the sides when the shape differs from the one asked for: 1080 by 1920 in landscape
    // becomes 1920 by 1080.
    if (config.landscape != (s.screenWidth >= s.screenHeight)) std::swap(s.screenWidth, s.screenHeight);

    assertThat(config.viewWidth > 0, "viewWidth must be above 0");
    const int w = config.screenWidth, h = config.screenHeight, v = config.viewWidth;
    // Whole-number division, held to 1 or 2, on the configured size and not the device's: 960 by
    // 640 with viewWidth 320 gives min(3, 2) = 2, and so a view of 480 by 320.
    s.viewScale = std::clamp(std::min(w / v, h / v), 1, 2);
    s.viewWidth = static_cast<int>(std::floor(static_cast<double>(w) / s.viewScale + 0.5));
    s.viewHeight = static_cast<int>(std::floor(static_cast<double>(h) / s.viewScale + 0.5));
    return s;
}

Application::Application() : clock_(std::make_unique<engine::FrameClock>()) {}

Application::~Application() = default;

std::string Application::start(const ApplicationConfig& config) { return start(config, InputManager::instance()); }

std::string Application::start(const ApplicationConfig& config, const std::shared_ptr<InputManager>& inputManager) {
    const ApplicationSizes s = measure(config, engine::deviceFacts());
    title = config.title;
    screenWidth = s.screenWidth;
    screenHeight = s.screenHeight;
    viewWidth = s.viewWidth;
    viewHeight = s.viewHeight;
    viewScale = s.viewScale;

    auto opened = engine::Window::open({config.title, screenWidth, screenHeight, true});
    // On a first start that fails the sizes above stay recorded, but window_ and loop_ are still
    // null, so run() returns 0.
    if (!opened) {
        engine::platformLog(opened.error);
        return opened.error;
    }
    window_ = std::move(opened.value);
    window_->setClearColor(clearColor_);
    engine::setHostWindowSize(window_->width(), window_->height());
    input_ = std::make_unique<engine::Input>(window_->width(), window_->height());
    int shownW = 0, shownH = 0;
    window_->windowSize(shownW, shownH);
    input_->setWindowSize(shownW, shownH);
    // The loop is built on the window, input and clock, so it comes after them here and goes
    // before them in close().
    loop_ = std::make_unique<engine::RunLoop>(*window_, *input_, *clock_);
    loop_->setAudio(audio_);
    inputManager->initialize(*input_);

    engine::platformLog("screenSize:\t" + std::to_string(screenWidth) + "\t" + std::to_string(screenHeight));
    engine::platformLog("viewSize  :\t" + std::to_string(viewWidth) + "\t" + std::to_string(viewHeight));
    return {};
}

bool Application::isMobile() const {
    const std::string brand = engine::deviceFacts().brand;
    return brand == "Android" || brand == "iOS";
}

bool Application::isLandscape() const {
    if (window_) return window_->width() > window_->height();
    return screenWidth > screenHeight;
}

void Application::setClearColor(float r, float g, float b, float a) {
    clearColor_ = {r, g, b, a};
    if (window_) window_->setClearColor(clearColor_);
}

void Application::setAudio(engine::Audio* audio) {
    audio_ = audio;
    if (loop_) loop_->setAudio(audio);
}

void Application::setRenderList(std::shared_ptr<const engine::RenderList> list) {
    // A list given before the window is open is dropped, not kept for later as the clear colour
    // is.
    if (window_) window_->setRenderList(std::move(list));
}

int Application::run(int frameLimit, std::function<void(int)> afterRender) {
    if (!loop_) return 0;
    loop_->setFrameLimit(frameLimit);
    loop_->setAfterRender(std::move(afterRender));
    return loop_->run();
}

int Application::runFor(double seconds) {
    if (!loop_) return 0;
    loop_->setFrameLimit(0);
    loop_->setAfterRender({});
    loop_->setTimeLimit(seconds);
    const int frames = loop_->run();
    // Cleared again so that a later run() is not cut short by this limit.
    loop_->setTimeLimit(0);
    return frames;
}

void Application::quit() {
    if (loop_) loop_->quit();
}

void Application::close() {
    loop_.reset();
    input_.reset();
    window_.reset();
}

}  // namespace sv
