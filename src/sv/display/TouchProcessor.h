#pragma once

#include <memory>
#include <vector>

#include "sv/event/Event.h"
#include "sv/event/EventDispatcher.h"

namespace sv {

class DisplayObject;
class Layer;

// One finger in progress on one router, in the layer's world coordinates.
struct TouchPoint {
    int idx = 0;
    int tapCount = 0;
    double x = 0, y = 0;
    double oldX = 0, oldY = 0;
    double moveX = 0, moveY = 0;
    double screenX = 0, screenY = 0;
    // The object under the finger at touch-down.
    std::shared_ptr<DisplayObject> touchingProp;
};

// What listeners on display objects and on the layer receive: the current touch point's
// fields, and on touch-down the router's fingers in progress in the order they went down.
class TouchEvent : public Event {
  public:
    TouchEvent(std::string_view eventType, const TouchPoint& point) : Event(eventType), touch(point) {}

    TouchPoint touch;
    std::vector<std::shared_ptr<TouchPoint>> points;

    int idx() const { return touch.idx; }
    int tapCount() const { return touch.tapCount; }
    double x() const { return touch.x; }
    double y() const { return touch.y; }
    const std::shared_ptr<DisplayObject>& touchingProp() const { return touch.touchingProp; }
};

// What a layer's button registry resets when the last finger leaves the layer.
class TouchReleasable {
  public:
    virtual ~TouchReleasable() = default;
    // Called with no event by the reset.
    virtual void touchCancelHandler(Event* e) = 0;
};

// Routes a scene's touch and wheel events through one layer: finds the object under the finger,
// delivers the event to it and up its parents, then to the layer itself.
class TouchProcessor : public Object {
  public:
    explicit TouchProcessor(const std::shared_ptr<Layer>& touchLayer);
    ~TouchProcessor() override;

    // Moves the four listeners from the previous source to this one; null only removes them.
    void setEventSource(const std::shared_ptr<EventDispatcher>& source);
    std::shared_ptr<EventDispatcher> getEventSource() const { return eventSource_.lock(); }
    void dispose() { setEventSource(nullptr); }

    // A disabled router ignores every touch event.
    void setEnabled(bool value) { enabled_ = value; }
    bool isEnabled() const { return enabled_; }

    const std::vector<std::shared_ptr<TouchPoint>>& touchPoints() const { return touchPoints_; }

    void touchDownHandler(Event& e);
    void touchUpHandler(Event& e);
    void touchMoveHandler(Event& e);
    void touchCancelHandler(Event& e);
    // The wheel goes to the object under the pointer and up its parents, as a touch-down would,
    // with its distance in world units as the move; nothing is held.
    void mouseWheelHandler(Event& e);

  private:
    std::shared_ptr<TouchPoint> updateTouchPoint(const Event& e);
    // Up, move and cancel; `ends` for up and cancel.
    void deliverLater(Event& e, std::string_view type, bool ends);

    std::weak_ptr<Layer> touchLayer_;
    std::vector<std::shared_ptr<TouchPoint>> touchPoints_;
    std::weak_ptr<EventDispatcher> eventSource_;
    bool enabled_ = true;
};

}  // namespace sv
