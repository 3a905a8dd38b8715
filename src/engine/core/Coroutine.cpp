/*
 * Drives a coroutine body as an action: a start builds a suspended frame, advance resumes it when
 * its wait is over, and wake resumes it at once. Both resume through resumeBody, which clears the
 * wait and passes on the body's exception. The action owns the frame and destroys it on restart or
 * destruction.
 */
#include "engine/core/Coroutine.h"

#include "engine/core/ActionTree.h"

#include <stdexcept>

namespace engine {

Task& Task::operator=(Task&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Task::~Task() {
    if (handle_) handle_.destroy();
}

Coroutine::~Coroutine() { dropFrame(); }

void Coroutine::dropFrame() {
    // The handle is cleared before the destroy, so destructors of the body's locals that reach
    // this action find no frame to resume.
    if (frame_) std::exchange(frame_, {}).destroy();
}

void Coroutine::onStart() {
    // Restarting here would destroy the frame that is still executing.
    if (resuming_) throw std::logic_error("coroutine restarted from inside itself");
    dropFrame();
    if (body_) frame_ = body_().release();
}

bool Coroutine::advance(double /*seconds*/) {
    if (!frame_ || frame_.done()) return true;
    if (wokenFrame_ == ActionTree::currentFrame()) return false;
    Task::promise_type& promise = frame_.promise();
    if (promise.waiting) {
        std::shared_ptr<Action> awaited = promise.awaited.lock();
        // An action that ended in frame 10 lets the body go on in frame 11, whichever of the two
        // is stepped first.
        if (awaited && (awaited->isBusy() || awaited->endFrame() == ActionTree::currentFrame())) return false;
    }
    return resumeBody();
}

void Coroutine::wake() {
    if (!isBusy() || isPaused() || resuming_ || !frame_ || frame_.done()) return;
    std::shared_ptr<Action> self = shared_from_this();  // the body may stop and drop its own action
    wokenFrame_ = ActionTree::currentFrame();
    if (resumeBody()) markWorkDone();
}

bool Coroutine::resumeBody() {
    Task::promise_type& promise = frame_.promise();
    promise.waiting = false;
    promise.awaited.reset();
    resuming_ = true;
    frame_.resume();
    resuming_ = false;
    if (promise.error) {
        std::exception_ptr error = std::exchange(promise.error, nullptr);
        // Stopped before the rethrow, so a failed body leaves the tree without raising end
        // callbacks.
        stop();
        std::rethrow_exception(error);
    }
    return frame_.done();
}

std::shared_ptr<Coroutine> startCoroutine(Coroutine::Body body) {
    auto coroutine = std::make_shared<Coroutine>(std::move(body));
    coroutine->start();
    return coroutine;
}

}  // namespace engine
