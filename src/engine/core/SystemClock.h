#pragma once

#include <cstdint>
#include <memory>

namespace engine {

// A monotonic clock in whole seconds, for the few rules that count clock seconds (a double
// tap within the same or the next second). Never the wall clock: nothing may depend on the
// date or jump when it is set.
class SystemClock {
public:
    virtual ~SystemClock() = default;
    virtual std::int64_t seconds() const = 0;
};

class SteadySystemClock final : public SystemClock {
public:
    std::int64_t seconds() const override;
};

// A clock that moves only when told, for tests.
class ManualSystemClock final : public SystemClock {
public:
    explicit ManualSystemClock(std::int64_t start = 0) : seconds_(start) {}
    std::int64_t seconds() const override { return seconds_; }
    void set(std::int64_t seconds) { seconds_ = seconds; }
    void advance(std::int64_t seconds) { seconds_ += seconds; }

private:
    std::int64_t seconds_;
};

// The process's clock, a SteadySystemClock unless one was injected.
SystemClock& systemClock();
// Injects a clock and returns the previous one; null restores the steady clock.
std::shared_ptr<SystemClock> setSystemClock(std::shared_ptr<SystemClock> clock);

}  // namespace engine
