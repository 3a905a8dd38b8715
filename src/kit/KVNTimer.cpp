#include "kit/KVNTimer.h"

#include <utility>

namespace kit {

bool KVNTimerRecord::isArmed() const {
    auto action = timer.lock();
    return action && action->isBusy();
}

KVNTimer::Record KVNTimer::startTimer(double seconds, std::function<void()> callback) {
    if (seconds == 0.0) {
        if (callback) callback();
        return nullptr;
    }
    auto record = std::make_shared<KVNTimerRecord>();
    record->callbackFunc = std::move(callback);
    auto timer = std::make_shared<engine::Timer>(seconds);
    record->timer = timer;
    // The timer owns the record from here until it fires or is dropped; the caller's copy
    // is only for cancelling.
    timer->onSpanEnd([record] {
        cancelTimer(record);  // finished before the callback runs, so it may cancel or re-arm freely
        std::function<void()> callbackFunc = std::move(record->callbackFunc);
        record->callbackFunc = nullptr;
        if (callbackFunc) callbackFunc();
    });
    timer->start();
    return record;
}

void KVNTimer::cancelTimer(const Record& record) {
    if (!record) return;
    if (auto timer = record->timer.lock()) timer->stop();
    record->timer.reset();
}

}  // namespace kit
