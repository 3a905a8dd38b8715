#pragma once

#include "engine/core/Timer.h"

#include <functional>
#include <memory>

namespace kit {

// One armed one-shot timer. The caller keeps it only to be able to cancel it.
struct KVNTimerRecord {
    std::function<void()> callbackFunc;
    // The timer action measuring the span; empty once the timer has fired or been cancelled.
    // Weak, so that dropping the tree it runs on (the end of a pause) frees it with its callback.
    std::weak_ptr<engine::Timer> timer;

    bool isArmed() const;
};

// One-shot timers in frame time, on the running action tree, so that they freeze and run
// on with the engine pause like every other action.
class KVNTimer {
public:
    using Record = std::shared_ptr<KVNTimerRecord>;

    // A time of 0 calls `callback` at once, inside the call, and returns no record. Any other
    // time arms a timer whose callback runs once, in the first frame that reaches the time.
    // Further arguments travel in the callback's own captures.
    static Record startTimer(double seconds, std::function<void()> callback);
    // Stops the timer so that its callback never runs; a null or finished record does nothing.
    static void cancelTimer(const Record& record);
};

}  // namespace kit
