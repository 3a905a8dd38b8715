#pragma once

#include <functional>
#include <map>

#include "engine/math/Letterbox.h"

union SDL_Event;

namespace engine {

// The platform's input as the framework receives it. The left mouse button is finger 1 and
// carries the platform's click count as its tap count; touch screens give their fingers from 2
// up (so a touch never collides with the mouse) with a tap count of 1. Positions are pixels of
// the picture, origin top left, y down: a window of another size shows the picture letterboxed,
// and its positions are mapped through the same fit. The wheel gives the distance it turned,
// in picture pixels with y down (`wheelY` > 0 pulls the content down, as a finger moving down
// would), at the pointer.
struct InputEvent {
    enum class Type { PointerMove, TouchDown, TouchUp, TouchMove, TouchCancel, KeyDown, KeyUp, Wheel };
    Type type = Type::PointerMove;
    int idx = 0;
    float x = 0, y = 0;
    int tapCount = 0;
    int key = 0;
    bool fromMouse = false;
    float wheelX = 0, wheelY = 0;
};

class Input {
public:
    using Handler = std::function<void(const InputEvent&)>;
    // The drag one notch of the wheel stands for, in pixels: a list then glides on by about
    // nine times as much, some 100 pixels in all, as a short flick of the finger would carry it.
    static constexpr float kWheelStep = 11;

    // The picture's size; the window has it too until setWindowSize says otherwise.
    explicit Input(int pictureWidth = 1024, int pictureHeight = 768)
        : pictureWidth_(pictureWidth), pictureHeight_(pictureHeight) {
        setWindowSize(pictureWidth, pictureHeight);
    }

    void setHandler(Handler h) { handler_ = std::move(h); }
    // The window's own size, in the units of its pointer events.
    void setWindowSize(int w, int h) {
        windowWidth_ = w;
        windowHeight_ = h;
        fit_ = fitPicture(pictureWidth_, pictureHeight_, w, h);
    }
    const Letterbox& letterbox() const { return fit_; }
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
    int pictureWidth_, pictureHeight_;
    int windowWidth_ = 0, windowHeight_ = 0;
    Letterbox fit_;
    float pointerX_ = 0, pointerY_ = 0;
    bool mouseDown_ = false;
    std::map<long long, int> fingers_;
    std::map<int, bool> keys_;
};

}  // namespace engine
