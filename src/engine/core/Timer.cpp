#include "engine/core/Timer.h"

#include <algorithm>
#include <utility>

namespace engine {

Connection Timer::onSpanEnd(std::function<void()> callback) {
    if (!spanEndCallbacks_) spanEndCallbacks_ = CallbackList::make();
    return spanEndCallbacks_->add(std::move(callback));
}

void Timer::onStart() {
    elapsed_ = 0.0;
    spans_ = 0;
}

void Timer::raiseSpanEnd() {
    ++spans_;
    if (spanEndCallbacks_) {
        std::shared_ptr<CallbackList> callbacks = spanEndCallbacks_;
        callbacks->raise();
    }
}

bool Timer::advance(double seconds) {
    elapsed_ += seconds;
    const bool reached = !(elapsed_ + kTimeTolerance < span_);  // a NaN span ends too
    if (!reached) return false;
    if (mode_ == Mode::OneShot) {
        elapsed_ = span_ > 0.0 ? span_ : 0.0;
        raiseSpanEnd();
        return true;
    }
    if (!(span_ > kTimeTolerance)) {
        elapsed_ = 0.0;
        raiseSpanEnd();  // once per frame: an empty span must not loop forever
        return false;
    }
    // A throttled timer may pass several spans in one frame; each one is raised.
    while (isBusy() && !(elapsed_ + kTimeTolerance < span_)) {
        elapsed_ = std::max(0.0, elapsed_ - span_);
        raiseSpanEnd();
    }
    return false;
}

}  // namespace engine
