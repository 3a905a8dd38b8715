/*
 * Keeps whole-number keys sorted by time, finds the one in force by binary search and plays them
 * into a setter. Each frame the animation adds its time, ends or wraps at the span, then applies
 * the value found there.
 */
#include "engine/animation/StepCurve.h"

#include <algorithm>

#include "engine/core/Timer.h"

namespace engine {

void StepCurve::addKey(double time, int value) {
    // The first key not earlier than `time` is either the one to overwrite or the place where
    // inserting keeps the order.
    auto it =
        std::lower_bound(keys_.begin(), keys_.end(), time, [](const Key& k, double t) { return k.time < t; });
    if (it != keys_.end() && it->time == time)
        it->value = value;
    else
        keys_.insert(it, Key{time, value});
}

int StepCurve::valueAt(double t) const {
    if (keys_.empty()) return 0;
    // Finds the first key later than t, so the one before it holds; the tolerance lets a frame sum
    // that falls just short of a key still reach it.
    auto it = std::upper_bound(keys_.begin(), keys_.end(), t + kTimeTolerance,
                               [](double time, const Key& k) { return time < k.time; });
    if (it == keys_.begin()) return keys_.front().value;
    return std::prev(it)->value;
}

void CurveAnimation::onStart() {
    time_ = 0;
    apply(0);
}

bool CurveAnimation::advance(double seconds) {
    time_ += seconds;
    if (mode_ == Mode::Once) {
        const bool over = !(time_ + kTimeTolerance < span_);
        // An overshooting last frame is cut back to the span, so a key beyond it is not shown.
        if (over) time_ = std::max(span_, 0.0);
        apply(time_);
        return over;
    }
    // A span within the tolerance would keep the loop below from ending, so it is not wrapped.
    // Otherwise the remainder carries over: span 1 and time 2.3 give 0.3.
    if (span_ > kTimeTolerance) {
        while (!(time_ + kTimeTolerance < span_)) time_ = std::max(0.0, time_ - span_);
    }
    apply(time_);
    return false;
}

void CurveAnimation::apply(double t) {
    if (curve_ && link_) link_(curve_->valueAt(t));
}

}  // namespace engine
