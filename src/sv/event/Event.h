#pragma once

#include <any>
#include <memory>
#include <string>
#include <string_view>

#include "sv/event/EventCallback.h"

namespace sv {

class EventDispatcher;
class Object;

// An event: its name, the stop flag and what the last dispatch left on it. Events that
// carry more (touches, keys, an animation's completion) derive from it.
class Event {
public:
    static constexpr std::string_view OPEN = "open";
    static constexpr std::string_view CLOSE = "close";
    static constexpr std::string_view ACTIVATE = "activate";
    static constexpr std::string_view DEACTIVATE = "deactivate";
    static constexpr std::string_view DOWN = "down";
    static constexpr std::string_view UP = "up";
    static constexpr std::string_view MOVE = "move";
    static constexpr std::string_view CLICK = "click";
    static constexpr std::string_view CANCEL = "cancel";
    static constexpr std::string_view KEY_DOWN = "keyDown";
    static constexpr std::string_view KEY_UP = "keyUp";
    static constexpr std::string_view TOUCH_DOWN = "touchDown";
    static constexpr std::string_view TOUCH_UP = "touchUp";
    static constexpr std::string_view TOUCH_MOVE = "touchMove";
    static constexpr std::string_view TOUCH_CANCEL = "touchCancel";
    // The mouse wheel at the pointer; its distance in moveX and moveY.
    static constexpr std::string_view MOUSE_WHEEL = "mouseWheel";
    static constexpr std::string_view BUTTON_DOWN = "buttonDown";
    static constexpr std::string_view BUTTON_UP = "buttonUp";
    static constexpr std::string_view MOVE_STARTED = "moveStarted";
    static constexpr std::string_view MOVE_FINISHED = "moveFinished";
    static constexpr std::string_view MOVE_COLLISION = "moveCollision";
    static constexpr std::string_view COLLISION = "collision";
    static constexpr std::string_view COMPLETE = "complete";

    // Declared bounds; only the default is used.
    static constexpr int PRIORITY_MIN = 0;
    static constexpr int PRIORITY_DEFAULT = 1000;
    static constexpr int PRIORITY_MAX = 10000000;

    explicit Event(std::string_view eventType) : type(eventType) {}
    Event(const Event&) = default;
    Event& operator=(const Event&) = default;
    virtual ~Event() = default;

    // Records the listener about to be called.
    void setListener(const EventCallback& listenerCallback, const std::weak_ptr<Object>& listenerSource) {
        callback = listenerCallback;
        source = listenerSource;
    }
    // Ends the dispatch under way after the listener that is running.
    void stop() { stoped = true; }

    std::string type;
    bool stoped = false;
    // The dispatcher that dispatched it last.
    std::weak_ptr<EventDispatcher> target;
    std::any data;
    // The listener being called; both are cleared when the dispatch ends, so that a kept
    // event holds on to nobody's callback.
    EventCallback callback;
    std::weak_ptr<Object> source;
};

}  // namespace sv
