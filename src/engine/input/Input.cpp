#include "engine/input/Input.h"

#include <SDL.h>

namespace engine {

int Input::fingerIndex(long long fingerId, bool create) {
    auto it = fingers_.find(fingerId);
    if (it != fingers_.end()) return it->second;
    if (!create) return 0;
    int idx = 2;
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
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
            pointerX_ = static_cast<float>(e.motion.x);
            pointerY_ = static_cast<float>(e.motion.y);
            out = {InputEvent::Type::PointerMove, 0, pointerX_, pointerY_, 0, 0, true};
            emit(out);
            if (mouseDown_) emit({InputEvent::Type::TouchMove, 1, pointerX_, pointerY_, 1, 0, true});
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return true;
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            if (down == mouseDown_) return true;  // a release without a press (focus change) is not a touch
            mouseDown_ = down;
            pointerX_ = static_cast<float>(e.button.x);
            pointerY_ = static_cast<float>(e.button.y);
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
            if (e.type == SDL_FINGERUP) fingers_.erase(static_cast<long long>(e.tfinger.fingerId));
            emit({t, idx, e.tfinger.x * static_cast<float>(width_), e.tfinger.y * static_cast<float>(height_), 1, 0, false});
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

bool Input::isKeyDown(int key) const {
    auto it = keys_.find(key);
    return it != keys_.end() && it->second;
}

}  // namespace engine
