/*
 * Adds up frame time and passes it on as a fraction of the duration, ending within kTimeTolerance
 * of it.
 */
#include "engine/animation/IntervalAction.h"

#include "engine/core/Timer.h"

#include <algorithm>

namespace engine {

bool IntervalAction::advance(double seconds) {
    elapsed_ += seconds;
    const bool reached = !(elapsed_ + kTimeTolerance < duration_);
    update(reached ? 1.0 : std::clamp(elapsed_ / duration_, 0.0, 1.0));
    return reached;
}

}  // namespace engine
