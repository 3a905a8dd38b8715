#pragma once

#include "engine/core/Action.h"
#include "engine/core/Callbacks.h"

#include <functional>
#include <memory>

namespace engine {

// Measures spans of frame time. A one-shot timer raises its end-of-span callbacks once and
// then ends (raising its end callbacks); a looping one raises them at the end of every span
// and runs until it is stopped. A span of 0 or less ends at the first frame after the start.
class Timer : public Action {
public:
    enum class Mode { OneShot, Loop };

    explicit Timer(double span = 0.0, Mode mode = Mode::OneShot) : span_(span), mode_(mode) {}

    void setSpan(double seconds) { span_ = seconds; }
    double span() const { return span_; }
    void setMode(Mode mode) { mode_ = mode; }
    Mode mode() const { return mode_; }

    // Time elapsed in the current span.
    double time() const { return elapsed_; }
    // Spans completed since the start.
    int spansCompleted() const { return spans_; }

    Connection onSpanEnd(std::function<void()> callback);

protected:
    void onStart() override;
    bool advance(double seconds) override;

private:
    void raiseSpanEnd();

    std::shared_ptr<CallbackList> spanEndCallbacks_;
    double span_;
    double elapsed_ = 0.0;
    int spans_ = 0;
    Mode mode_;
};

// Accumulated frame times land a hair off the exact span; within this they count as there.
inline constexpr double kTimeTolerance = 1e-9;

}  // namespace engine
