/*
 * Adds up shown frames and their real time, and publishes the average once a full second has
 * gathered.
 */
#include "engine/core/FrameRate.h"

namespace engine {

void FrameRate::frameShown(double realSeconds) {
    if (realSeconds > 0) seconds_ += realSeconds;
    ++frames_;
    if (seconds_ + 1e-9 >= 1.0) {
        fps_ = frames_ / seconds_;
        seconds_ = 0;
        frames_ = 0;
    }
}

FrameRate& frameRate() {
    static FrameRate rate;
    return rate;
}

}  // namespace engine
