/*
 * Turns SDL mouse, wheel, touch and key events into InputEvents and passes each straight to the
 * one handler. Mouse and finger positions go through the fit that setWindowSize keeps, so the
 * window size has to be current before they arrive. Pointer, button, finger and key state changes
 * before the handler runs, so a handler that queries it sees the new values. Input that is
 * dropped, such as a key repeat, still returns true; false means another kind of event.
 */
#include "engine/input/Input.h"

#include <SDL.h>

namespace engine {

// Gives a finger the lowest index from 2 up that no other finger holds, and keeps it until the
// finger lifts. Without `create` an unknown finger gives 0, which no finger ever has.
int Input::fingerIndex(long long fingerId, bool create) {
    auto it = fingers_.find(fingerId);
    if (it != fingers_.end()) return it->second;
    if (!create) return 0;
    int idx = 2;
    // The map is ordered by finger id, not by index, so each pass that moves idx on needs another.
    // With indices 3, 2 in map order, the first pass ends at 3, the second at 4, and the third
    // finds 4 free.
    for (bool taken = true; taken;) {
        taken = false;
        for (const auto& [id, i] : fingers_)
            if (i == idx) {
                taken = true;
                ++idx;
            }
    }
    fingers_[fingerId] = idx;
    return idx;
}

bool Input::handle(const SDL_Event& e) {
    InputEvent out;
    switch (e.type) {
        case SDL_MOUSEMOTION: {
            // SDL also makes mouse events out of touches; the finger cases report those, so taking
            // them here would count a touch twice.
            if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
            const Vec2 p = fit_.toPicture(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            pointerX_ = p.x;
            pointerY_ = p.y;
            out = {InputEvent::Type::PointerMove, 0, pointerX_, pointerY_, 0, 0, true};
            emit(out);
            if (mouseDown_) emit({InputEvent::Type::TouchMove, 1, pointerX_, pointerY_, 1, 0, true});
            return true;
        }
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return true;
            const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            // Turning the wheel away from the player goes back up a list: the content moves down, as
            // under a finger drawn downwards.
            out = {InputEvent::Type::Wheel, 0, pointerX_, pointerY_, 0, 0, true};
            // One notch to the right gives wheelX -11, and one away from the player wheelY 11; a
            // flipped wheel reverses both.
            out.wheelX = -flip * e.wheel.preciseX * kWheelStep;
            out.wheelY = flip * e.wheel.preciseY * kWheelStep;
            if (out.wheelX != 0 || out.wheelY != 0) emit(out);
            return true;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return true;
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            if (down == mouseDown_) return true;  // a release without a press (focus change) is not a touch
            mouseDown_ = down;
            const Vec2 p = fit_.toPicture(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            pointerX_ = p.x;
            pointerY_ = p.y;
            emit({down ? InputEvent::Type::TouchDown : InputEvent::Type::TouchUp, 1, pointerX_, pointerY_,
                  e.button.clicks > 0 ? e.button.clicks : 1, 0, true});
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            const bool down = e.type == SDL_FINGERDOWN;
            const int idx = fingerIndex(static_cast<long long>(e.tfinger.fingerId), down);
            if (idx == 0) return true;  // a finger that never went down here
            const InputEvent::Type t = down                      ? InputEvent::Type::TouchDown
                                       : e.type == SDL_FINGERUP ? InputEvent::Type::TouchUp
                                                                : InputEvent::Type::TouchMove;
            // Freed only after idx was looked up, so this last event keeps its index and the next
            // finger down can reuse it.
            if (e.type == SDL_FINGERUP) fingers_.erase(static_cast<long long>(e.tfinger.fingerId));
            // Finger positions come as shares of the window.
            const Vec2 p = fit_.toPicture(e.tfinger.x * static_cast<float>(windowWidth_),
                                          e.tfinger.y * static_cast<float>(windowHeight_));
            emit({t, idx, p.x, p.y, 1, 0, false});
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = e.type == SDL_KEYDOWN;
            if (down && e.key.repeat != 0) return true;
            keys_[e.key.keysym.sym] = down;
            emit({down ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp, 0, 0, 0, 0, e.key.keysym.sym, false});
            return true;
        }
        default: return false;
    }
}

// A key with no event so far counts as up.
bool Input::isKeyDown(int key) const {
    auto it = keys_.find(key);
    return it != keys_.end() && it->second;
}

}  // namespace engine
