/*
 * Builds deferred calls from two engine pieces: coroutines that yield frame by frame, and a timer
 * for delays in seconds.
 */
#include "sv/util/Executors.h"

#include "engine/core/Coroutine.h"
#include "engine/core/Timer.h"

namespace sv::Executors {

std::shared_ptr<engine::Action> callLoop(std::function<bool()> f) {
    return engine::startCoroutine([f = std::move(f)]() -> engine::Task {
        while (!f()) co_await engine::nextFrame();
    });
}

std::shared_ptr<engine::Action> callLater(std::function<void()> f) { return callLaterFrame(0, std::move(f)); }

std::shared_ptr<engine::Action> callLaterFrame(int n, std::function<void()> f) {
    return engine::startCoroutine([n, f = std::move(f)]() -> engine::Task {
        // With n = 2 the task yields twice before f runs; with n at 0 or below it does not yield
        // at all.
        for (int i = 0; i < n; ++i) co_await engine::nextFrame();
        f();
    });
}

std::shared_ptr<engine::Action> callLaterTime(double sec, std::function<void()> f) {
    auto timer = std::make_shared<engine::Timer>(sec);
    // Hooked up before start(), so the end cannot come without f in place.
    timer->onEnd(std::move(f));
    timer->start();
    return timer;
}

}  // namespace sv::Executors
