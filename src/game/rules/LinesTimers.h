#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "kit/KVNTimer.h"

namespace game {

// The rules engine's timers. On the clock they are KVNTimers, advancing with the frame
// loop and the engine pause. Instant, they queue in virtual time and `runInstant` fires
// them in order of due time (then of arming) with no frames at all, so whole games play
// in a moment with the same order of events. A callback never runs inside `start`, and
// every timer dies with its owner.
class LinesTimers {
 public:
  using Id = std::uint64_t;

  explicit LinesTimers(bool instant = false) : instant_(instant) {}
  ~LinesTimers();
  LinesTimers(const LinesTimers&) = delete;
  LinesTimers& operator=(const LinesTimers&) = delete;

  bool isInstant() const { return instant_; }
  // Cancels everything first.
  void setInstant(bool instant);

  Id start(double seconds, std::function<void()> callback);
  void cancel(Id id);
  void cancelAll();
  std::size_t pendingCount() const { return entries_.size(); }

  // Instant only: fires queued timers, those they arm included, until none is left.
  void runInstant();

 private:
  struct Entry {
    Id id = 0;
    double due = 0;
    std::function<void()> callback;
    kit::KVNTimer::Record record;
  };

  void fire(Id id);
  std::size_t find(Id id) const;

  bool instant_;
  bool running_ = false;
  double now_ = 0;
  Id nextId_ = 1;
  std::vector<Entry> entries_;
  std::shared_ptr<LinesTimers*> self_ = std::make_shared<LinesTimers*>(this);
};

}  // namespace game
