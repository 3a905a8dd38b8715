/*
 * Turns window input into touch events in a layer's world coordinates and routes them to the
 * objects under the finger, then to the layer itself. Each input passes through updateTouchPoint,
 * which keeps one record per finger from its down to its up or cancel, so later events still reach
 * the object first touched. Objects and their ancestors hear an event before the layer, which
 * hears it only if it was not left stopped. A stop is passed back to the source event, so whoever
 * dispatched that can see it was used.
 */
#include "sv/display/TouchProcessor.h"

#include <algorithm>

#include "sv/display/DisplayObject.h"
#include "sv/display/Layer.h"
#include "sv/manager/InputManager.h"
#include "sv/util/Failure.h"

namespace sv {
namespace {

// Every touch-enabled ancestor gets the event, whatever its listeners did; the walk ends at an
// object whose touch is off, which gets nothing. Each dispatch clears the stop flag first, so
// the event ends stopped exactly when the last object that dispatched it stopped it.
void deliverFrom(std::shared_ptr<DisplayObject> object, const std::shared_ptr<TouchEvent>& event) {
    // The parent is read after the dispatch, so a listener that moves or removes the object
    // changes the rest of the walk. The shared pointer keeps the object alive while its listeners
    // run.
    while (object) {
        if (!object->isTouchEnabled()) return;
        object->dispatchEvent(event);
        object = object->getParent();
    }
}

// A finger outside the layer's viewport finds nothing in it: a list item scrolled out of its
// window is not there to touch.
std::shared_ptr<DisplayObject> objectUnder(const Layer& layer, const TouchPoint& point) {
    // The viewport test uses window coordinates and the search uses world coordinates, so a point
    // needs both filled in before it comes here.
    return layer.showsWindowPoint(point.screenX, point.screenY) ? layer.objectAt(point.x, point.y) : nullptr;
}

}  // namespace

// The layer must exist now but is held weakly afterwards; once it is gone, the handlers return
// without doing anything.
TouchProcessor::TouchProcessor(const std::shared_ptr<Layer>& touchLayer) : touchLayer_(touchLayer) {
    assertThat(touchLayer != nullptr);
}

TouchProcessor::~TouchProcessor() = default;

void TouchProcessor::setEventSource(const std::shared_ptr<EventDispatcher>& source) {
    const std::weak_ptr<Object> self = weakFromThis();
    // Removal must name the same events, handlers and owner as the registration below, so the two
    // lists have to change together. Detaching first also means that setting the same source twice
    // does not register it twice, and a null source just detaches.
    if (const auto old = eventSource_.lock()) {
        old->removeEventListener(Event::TOUCH_DOWN, &TouchProcessor::touchDownHandler, self);
        old->removeEventListener(Event::TOUCH_UP, &TouchProcessor::touchUpHandler, self);
        old->removeEventListener(Event::TOUCH_MOVE, &TouchProcessor::touchMoveHandler, self);
        old->removeEventListener(Event::TOUCH_CANCEL, &TouchProcessor::touchCancelHandler, self);
        old->removeEventListener(Event::MOUSE_WHEEL, &TouchProcessor::mouseWheelHandler, self);
    }
    eventSource_ = source;
    if (!source) return;
    source->addEventListener(Event::TOUCH_DOWN, &TouchProcessor::touchDownHandler, self);
    source->addEventListener(Event::TOUCH_UP, &TouchProcessor::touchUpHandler, self);
    source->addEventListener(Event::TOUCH_MOVE, &TouchProcessor::touchMoveHandler, self);
    source->addEventListener(Event::TOUCH_CANCEL, &TouchProcessor::touchCancelHandler, self);
    source->addEventListener(Event::MOUSE_WHEEL, &TouchProcessor::mouseWheelHandler, self);
}

std::shared_ptr<TouchPoint> TouchProcessor::updateTouchPoint(const Event& e) {
    // The reference cast throws std::bad_cast for an event that is not an InputEvent.
    const auto& in = dynamic_cast<const InputEvent&>(e);
    auto it = std::find_if(touchPoints_.begin(), touchPoints_.end(),
                           [&](const auto& p) { return p->idx == in.idx; });
    // A finger not on record gets a new point, which only touchDownHandler adds to the list. A
    // move without a down before it therefore has no touched object and no movement.
    std::shared_ptr<TouchPoint> point = it != touchPoints_.end() ? *it : std::make_shared<TouchPoint>();
    const bool hadPosition = it != touchPoints_.end();
    point->idx = in.idx;
    point->tapCount = in.tapCount;
    const double previousX = point->x, previousY = point->y;
    if (const auto layer = touchLayer_.lock()) {
        // When the window position has no world position, the point keeps its last world
        // coordinates and its movement comes out as 0.
        if (const auto world = layer->windowToWorld(in.x, in.y)) {
            point->x = world->x;
            point->y = world->y;
        }
    }
    point->screenX = in.x;
    point->screenY = in.y;
    // The movement is counted from the previous event, not from the down: world x going 100, 130,
    // 135 gives moveX 30, then 5. A new point starts with its old position equal to its present
    // one.
    if (hadPosition) {
        point->oldX = previousX;
        point->oldY = previousY;
    } else {
        point->oldX = point->x;
        point->oldY = point->y;
    }
    point->moveX = point->x - point->oldX;
    point->moveY = point->y - point->oldY;
    return point;
}

void TouchProcessor::touchDownHandler(Event& e) {
    if (!enabled_) return;
    const auto layer = touchLayer_.lock();
    if (!layer) return;
    layer->touchStarted();
    const auto point = updateTouchPoint(e);
    // This object stays the finger's target until the up or cancel, wherever the finger goes.
    point->touchingProp = objectUnder(*layer, *point);
    // A repeated down for a recorded finger reuses its point, which must not be listed twice.
    if (std::find(touchPoints_.begin(), touchPoints_.end(), point) == touchPoints_.end())
        touchPoints_.push_back(point);

    const auto event = std::make_shared<TouchEvent>(Event::TOUCH_DOWN, *point);
    event->points = touchPoints_;
    if (point->touchingProp) deliverFrom(point->touchingProp, event);
    if (!event->stoped) layer->dispatchEvent(event);
    // Read after the layer's dispatch, so a stop by the layer counts as well.
    if (event->stoped) e.stop();
}

void TouchProcessor::deliverLater(Event& e, std::string_view type, bool ends) {
    if (!enabled_) return;
    const auto layer = touchLayer_.lock();
    if (!layer) return;
    const auto point = updateTouchPoint(e);
    const auto event = std::make_shared<TouchEvent>(type, *point);
    // The object touched at the down comes first, then the one now under the finger if it is
    // different. Pressed on A and released over B, the up reaches A and its ancestors, then B and
    // its ancestors, so a parent common to both hears it twice.
    if (point->touchingProp) deliverFrom(point->touchingProp, event);
    if (const auto now = objectUnder(*layer, *point); now && now != point->touchingProp)
        deliverFrom(now, event);
    if (!event->stoped) layer->dispatchEvent(event);
    if (event->stoped) e.stop();
    if (!ends) return;
    layer->touchEnded();
    // Forgetting the finger lets its next down start afresh; a point left here would make that
    // down report a jump from the old position.
    std::erase(touchPoints_, point);
}

void TouchProcessor::mouseWheelHandler(Event& e) {
    if (!enabled_) return;
    const auto layer = touchLayer_.lock();
    // Unlike the touch handlers, this one ignores an event of another type.
    const auto* in = dynamic_cast<const InputEvent*>(&e);
    if (!layer || !in) return;
    const auto at = layer->windowToWorld(in->x, in->y);
    // Converting both ends and subtracting them gives the wheel movement in world units: where one
    // world unit covers 2 window pixels, a movement of 10 becomes 5.
    const auto to = layer->windowToWorld(in->x + in->moveX, in->y + in->moveY);
    if (!at || !to) return;
    // A wheel turn belongs to no finger, so its point is local, never joins touchPoints_, and has
    // its target looked up each time.
    TouchPoint point;
    point.idx = in->idx;
    point.x = point.oldX = at->x;
    point.y = point.oldY = at->y;
    point.moveX = to->x - at->x;
    point.moveY = to->y - at->y;
    point.screenX = in->x;
    point.screenY = in->y;
    point.touchingProp = objectUnder(*layer, point);
    const auto event = std::make_shared<TouchEvent>(Event::MOUSE_WHEEL, point);
    if (point.touchingProp) deliverFrom(point.touchingProp, event);
    if (!event->stoped) layer->dispatchEvent(event);
    if (event->stoped) e.stop();
}

// Up and cancel both end the touch and drop the finger's record, while a move keeps it.
void TouchProcessor::touchUpHandler(Event& e) { deliverLater(e, Event::TOUCH_UP, true); }
void TouchProcessor::touchMoveHandler(Event& e) { deliverLater(e, Event::TOUCH_MOVE, false); }
void TouchProcessor::touchCancelHandler(Event& e) { deliverLater(e, Event::TOUCH_CANCEL, true); }

}  // namespace sv
