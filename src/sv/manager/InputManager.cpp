/*
 * Receives raw platform input and dispatches it as touch, key and wheel events. onPlatformInput
 * sorts each event to a handler; mouse buttons and moves are turned into touches of one fixed
 * index and end in onTouch like real fingers. The last pointer position, the open touches and the
 * key states are kept between calls, and handlers update them before dispatching, so listeners see
 * the new state.
 */
#include "sv/manager/InputManager.h"

#include <optional>
#include <string>

#include "engine/core/SystemClock.h"
#include "engine/input/Input.h"

namespace sv {

const std::shared_ptr<InputManager>& InputManager::instance() {
    static const std::shared_ptr<InputManager> manager = std::make_shared<InputManager>();
    return manager;
}

void InputManager::initialize(engine::Input& input) {
    // The handler holds the manager weakly: it does not prolong its life, and input arriving after
    // it is gone is dropped.
    std::weak_ptr<InputManager> self = sharedFromThis<InputManager>();
    input.setHandler([self](const engine::InputEvent& e) {
        if (auto manager = self.lock()) manager->onPlatformInput(e);
    });
}

void InputManager::onPlatformInput(const engine::InputEvent& e) {
    using Type = engine::InputEvent::Type;
    switch (e.type) {
        case Type::PointerMove: onPointerMove(e.x, e.y); return;
        case Type::TouchDown:
        case Type::TouchUp:
            if (e.fromMouse) {
                // The position must be stored first, since onMouseLeft reads it for both the event
                // and the tap count.
                pointer_.x = e.x;
                pointer_.y = e.y;
                onMouseLeft(e.type == Type::TouchDown);
            } else {
                onTouch(e.type == Type::TouchDown ? Event::TOUCH_DOWN : Event::TOUCH_UP, e.idx, e.x, e.y, e.tapCount);
            }
            return;
        case Type::TouchMove:
            // The mouse's moves come from the pointer movement.
            if (!e.fromMouse) onTouch(Event::TOUCH_MOVE, e.idx, e.x, e.y, e.tapCount);
            return;
        case Type::TouchCancel: onTouch(Event::TOUCH_CANCEL, e.idx, e.x, e.y, e.tapCount); return;
        case Type::KeyDown:
        case Type::KeyUp: onKeyboard(e.key, e.type == Type::KeyDown); return;
        case Type::Wheel: onMouseWheel(e.wheelX, e.wheelY); return;
    }
}

void InputManager::onTouch(std::string_view type, int idx, double x, double y, int tapCount) {
    std::shared_ptr<InputEvent> event;
    std::optional<std::pair<double, double>> previous;
    if (const auto it = touches_.find(idx); it != touches_.end()) {
        event = it->second;
        // Taken before the shared record is overwritten below; a move is measured against it.
        previous.emplace(event->x, event->y);
    } else {
        event = std::make_shared<InputEvent>(type);
    }
    event->type = type;
    event->idx = idx;
    event->x = x;
    event->y = y;
    event->tapCount = tapCount;

    if (type == Event::TOUCH_DOWN) {
        touches_[idx] = event;
    } else if (type == Event::TOUCH_UP || type == Event::TOUCH_CANCEL) {
        // The local pointer keeps the record alive for the dispatch, while a new touch with this
        // index starts a fresh one.
        touches_.erase(idx);
    } else if (type == Event::TOUCH_MOVE) {
        // A move without a preceding touch-down is dropped. Otherwise a move from (10, 20) to (13,
        // 18) gives moveX 3 and moveY -2.
        if (!previous) return;
        event->moveX = x - previous->first;
        event->moveY = y - previous->second;
    }
    dispatchEvent(event);
}

void InputManager::onPointerMove(double x, double y) {
    pointer_.x = x;
    pointer_.y = y;
    if (pointer_.down) onTouch(Event::TOUCH_MOVE, MOUSE_TOUCH, x, y, 1);
}

void InputManager::onMouseLeft(bool down) {
    pointer_.down = down;
    const std::int64_t now = engine::systemClock().seconds();
    // Presses and releases both count as changes: after a press at second 100, a release on the
    // same spot at 101 gives 2, at 102 gives 1. The comparison has to precede the overwrite below.
    const bool again = now - lastButtonChange_.seconds <= 1 && pointer_.x == lastButtonChange_.x &&
                       pointer_.y == lastButtonChange_.y;
    lastButtonChange_ = {now, pointer_.x, pointer_.y};
    onTouch(down ? Event::TOUCH_DOWN : Event::TOUCH_UP, MOUSE_TOUCH, pointer_.x, pointer_.y, again ? 2 : 1);
}

void InputManager::onKeyboard(int key, bool down) {
    keys_[key] = down;
    auto event = std::make_shared<InputEvent>(down ? Event::KEY_DOWN : Event::KEY_UP);
    event->key = key;
    dispatchEvent(event);
}

void InputManager::onMouseWheel(double dx, double dy) {
    auto event = std::make_shared<InputEvent>(Event::MOUSE_WHEEL);
    // A separate event, so the wheel amounts in moveX and moveY do not disturb the record of a
    // held mouse button.
    event->idx = MOUSE_TOUCH;
    event->x = pointer_.x;
    event->y = pointer_.y;
    event->moveX = dx;
    event->moveY = dy;
    dispatchEvent(event);
}

bool InputManager::isKeyDown(int key) const {
    // A key that has had no event yet has no entry and counts as up.
    const auto it = keys_.find(key);
    return it != keys_.end() && it->second;
}

}  // namespace sv
