#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/math/Color.h"
#include "sv/event/EventDispatcher.h"

namespace engine {
class Audio;
class FrameClock;
class Input;
class RunLoop;
class Window;
struct DeviceFacts;
struct RenderList;
}  // namespace engine

namespace sv {

class InputManager;

// What start() is configured with.
struct ApplicationConfig {
    std::string title;
    // The fallback screen size and the base of the view size.
    int screenWidth = 0;
    int screenHeight = 0;
    // The divisor of the view scale.
    int viewWidth = 0;
    bool landscape = true;
};

// The sizes start() records.
struct ApplicationSizes {
    int screenWidth = 0, screenHeight = 0;
    int viewWidth = 0, viewHeight = 0;
    int viewScale = 1;
};

// Opens the window, records the screen and view sizes that every layer and scene is made
// with, connects the input manager and runs the frame loop.
class Application : public EventDispatcher {
public:
    // The program's application.
    static const std::shared_ptr<Application>& instance();
    // The screen from the device (a side it does not report from the configuration, the
    // longer side first in landscape) and the view from the configuration.
    static ApplicationSizes measure(const ApplicationConfig& config, const engine::DeviceFacts& facts);

    Application();
    ~Application() override;

    // Runs once; an error text (the window could not open), empty on success.
    std::string start(const ApplicationConfig& config);
    // The same with another input manager than the program's.
    std::string start(const ApplicationConfig& config, const std::shared_ptr<InputManager>& inputManager);

    bool isMobile() const;
    bool isDesktop() const { return !isMobile(); }
    bool isLandscape() const;
    void setClearColor(float r, float g, float b, float a);
    int getViewScale() const { return viewScale; }

    // What the window draws every frame.
    void setRenderList(std::shared_ptr<const engine::RenderList> list);
    // Its loop settings are start-up's to set.
    engine::FrameClock& frameClock() { return *clock_; }
    // Null before start().
    engine::Window* window() const { return window_.get(); }
    // The sound system whose volume ramps the frame loop steps; borrowed, null for none.
    void setAudio(engine::Audio* audio);

    // The frame loop, until the window closes or quit(); a frame limit runs exactly that many
    // frames of one step each. Returns the frames drawn.
    int run(int frameLimit = 0, std::function<void(int frame)> afterRender = {});
    // Runs live, as the program does in its window, for that many seconds; the frames drawn.
    int runFor(double seconds);
    void quit();
    // Closes the window before the program's statics go.
    void close();

    std::string title;
    int screenWidth = 0, screenHeight = 0;
    int viewWidth = 0, viewHeight = 0;
    int viewScale = 1;

private:
    std::shared_ptr<engine::Window> window_;
    std::unique_ptr<engine::Input> input_;
    std::unique_ptr<engine::FrameClock> clock_;
    std::unique_ptr<engine::RunLoop> loop_;
    engine::Audio* audio_ = nullptr;
    engine::Color clearColor_{0, 0, 0, 1};
};

}  // namespace sv
