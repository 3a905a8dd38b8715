#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string_view>

#include "sv/event/Event.h"
#include "sv/event/EventDispatcher.h"

namespace engine {
class Input;
struct InputEvent;
}  // namespace engine

namespace sv {

// One touch or key action as the input manager dispatches it. Positions are window pixels,
// origin top left, y down.
class InputEvent : public Event {
public:
    using Event::Event;
    int idx = 0;
    double x = 0, y = 0;
    int tapCount = 0;
    // The change since the touch's previous event, set on moves and kept on its later events.
    double moveX = 0, moveY = 0;
    int key = 0;
};

// Turns the platform's touch, pointer and keyboard input into "touchDown", "touchUp",
// "touchMove", "touchCancel", "keyDown", "keyUp" and "mouseWheel" events dispatched on itself. A touch keeps
// one event record from its touch-down to its touch-up or cancel; every key action gets a new
// one. The mouse is finger 1: its tap count is 2 when the button changes within the same or
// the next clock second at exactly the spot of the previous change.
class InputManager : public EventDispatcher {
public:
    static constexpr int MOUSE_TOUCH = 1;

    // The program's input manager.
    static const std::shared_ptr<InputManager>& instance();

    // Installs this manager as the receiver of the platform's input.
    void initialize(engine::Input& input);
    // What the platform's input handler receives; tests feed it synthetic events.
    void onPlatformInput(const engine::InputEvent& e);

    // The platform's callbacks.
    void onTouch(std::string_view type, int idx, double x, double y, int tapCount);
    void onPointerMove(double x, double y);
    void onMouseLeft(bool down);
    void onKeyboard(int key, bool down);
    // The wheel turned by (dx, dy) window pixels at the pointer, y down.
    void onMouseWheel(double dx, double dy);

    bool isKeyDown(int key) const;

private:
    struct Pointer {
        double x = 0, y = 0;
        bool down = false;
    };
    struct ButtonChange {
        std::int64_t seconds = 0;
        double x = -1, y = -1;
    };

    std::map<int, std::shared_ptr<InputEvent>> touches_;
    Pointer pointer_;
    ButtonChange lastButtonChange_;
    std::map<int, bool> keys_;
};

}  // namespace sv
