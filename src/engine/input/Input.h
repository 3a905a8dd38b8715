#pragma once

#include <functional>
#include <map>

union SDL_Event;

namespace engine {

// The platform's input as the framework receives it. The left mouse button is finger 1 and
// carries the platform's click count as its tap count; touch screens give their fingers from 2
// up (so a touch never collides with the mouse) with a tap count of 1. Positions are window
// pixels, origin top left, y down.
struct InputEvent {
    enum class Type { PointerMove, TouchDown, TouchUp, TouchMove, TouchCancel, KeyDown, KeyUp };
    Type type = Type::PointerMove;
    int idx = 0;
    float x = 0, y = 0;
    int tapCount = 0;
    int key = 0;
    bool fromMouse = false;
};

class Input {
public:
    using Handler = std::function<void(const InputEvent&)>;
    explicit Input(int windowWidth = 1024, int windowHeight = 768) : width_(windowWidth), height_(windowHeight) {}

    void setHandler(Handler h) { handler_ = std::move(h); }
    void setWindowSize(int w, int h) {
        width_ = w;
        height_ = h;
    }
    // Returns whether the event was input (and so handled here).
    bool handle(const SDL_Event& e);

    float pointerX() const { return pointerX_; }
    float pointerY() const { return pointerY_; }
    bool mouseDown() const { return mouseDown_; }
    bool isKeyDown(int key) const;

private:
    void emit(const InputEvent& e) {
        if (handler_) handler_(e);
    }
    int fingerIndex(long long fingerId, bool create);

    Handler handler_;
    int width_, height_;
    float pointerX_ = 0, pointerY_ = 0;
    bool mouseDown_ = false;
    std::map<long long, int> fingers_;
    std::map<int, bool> keys_;
};

}  // namespace engine
