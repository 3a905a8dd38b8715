/*
 * Holds the process's one replaceable clock, by default a reader of std::chrono::steady_clock.
 */
#include "engine/core/SystemClock.h"

#include <chrono>
#include <utility>

namespace engine {
namespace {

std::shared_ptr<SystemClock>& currentClock() {
    static std::shared_ptr<SystemClock> clock = std::make_shared<SteadySystemClock>();
    return clock;
}

}  // namespace

std::int64_t SteadySystemClock::seconds() const {
    using std::chrono::duration_cast;
    // The cast truncates, so 12.9 seconds read as 12. The epoch is unspecified, so only
    // differences between readings carry meaning.
    return duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Don't keep this reference across setSystemClock(), which may release the clock behind it.
SystemClock& systemClock() { return *currentClock(); }

std::shared_ptr<SystemClock> setSystemClock(std::shared_ptr<SystemClock> clock) {
    std::shared_ptr<SystemClock> previous = std::move(currentClock());
    currentClock() = clock ? std::move(clock) : std::make_shared<SteadySystemClock>();
    return previous;
}

}  // namespace engine
