#pragma once

#include "engine/core/Action.h"

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

// What a coroutine body returns. It starts suspended; a Coroutine action runs it.
class Task {
public:
    struct promise_type {
        std::weak_ptr<Action> awaited;
        bool waiting = false;
        std::exception_ptr error;

        Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Task& operator=(Task&& other) noexcept;
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task();

    Handle release() { return std::exchange(handle_, {}); }

private:
    explicit Task(Handle handle) : handle_(handle) {}
    Handle handle_;
};

// `co_await nextFrame()`: goes on at the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const noexcept {}
    void await_resume() const noexcept {}
};
inline NextFrame nextFrame() { return {}; }

// `co_await waitFor(action)`: goes on at the first frame after the action has ended or
// been stopped; at once when it is not busy.
class WaitFor {
public:
    explicit WaitFor(std::shared_ptr<Action> action) : action_(std::move(action)) {}
    bool await_ready() const noexcept { return !action_ || !action_->isBusy(); }
    void await_suspend(Task::Handle handle) const noexcept {
        handle.promise().awaited = action_;
        handle.promise().waiting = true;
    }
    void await_resume() const noexcept {}

private:
    std::shared_ptr<Action> action_;  // kept alive while it is awaited
};
inline WaitFor waitFor(std::shared_ptr<Action> action) { return WaitFor(std::move(action)); }

// An action that runs a coroutine body, a step each frame from the frame after its start,
// and ends when the body returns. It lives in the tree like any action: setting the tree
// aside freezes it, and dropping it destroys the suspended body with its locals.
//
// The action keeps the callable that made the body, so a lambda's captures stay valid for
// as long as the body runs. Each start runs the body afresh from the beginning.
class Coroutine : public Action {
public:
    using Body = std::function<Task()>;

    explicit Coroutine(Body body) : body_(std::move(body)) {}
    ~Coroutine() override;

    // Runs the body on at once, whatever it awaits: the callback that ends what a body waits
    // for wakes it, so the body goes on in that same frame instead of the next one. A body
    // woken during a frame is not stepped again in that frame. Nothing while the body is
    // running, or the coroutine is paused or not busy.
    void wake();

protected:
    void onStart() override;
    bool advance(double seconds) override;

private:
    void dropFrame();
    bool resumeBody();

    Body body_;
    Task::Handle frame_{};
    std::uint64_t wokenFrame_ = 0;
    bool resuming_ = false;
};

// Starts a coroutine on the running tree.
std::shared_ptr<Coroutine> startCoroutine(Coroutine::Body body);

}  // namespace engine
