/*
 * Keeps pending callbacks in entries_, whether a KVNTimer or the virtual clock now_ sets them off.
 * Both ways end in fire(), which looks the timer up by id, so one that was cancelled or has
 * already run is ignored.
 */
#include "game/rules/LinesTimers.h"

#include <algorithm>

namespace game {
namespace {
// KVNTimer runs a span of 0 inside the call; the smallest span waits for the next frame.
constexpr double kShortestSpan = 1e-6;
}  // namespace

LinesTimers::~LinesTimers() { cancelAll(); }

void LinesTimers::setInstant(bool instant) {
  cancelAll();
  instant_ = instant;
  now_ = 0;
}

LinesTimers::Id LinesTimers::start(double seconds, std::function<void()> callback) {
  const Id id = nextId_++;
  Entry entry{id, now_ + std::max(seconds, 0.0), std::move(callback), nullptr};
  if (!instant_) {
    // Held weakly, so a clock callback that comes after the owner's destruction finds nothing to
    // call.
    std::weak_ptr<LinesTimers*> owner = self_;
    entry.record = kit::KVNTimer::startTimer(std::max(seconds, kShortestSpan), [owner, id] {
      if (auto self = owner.lock()) (*self)->fire(id);
    });
  }
  entries_.push_back(std::move(entry));
  return id;
}

std::size_t LinesTimers::find(Id id) const {
  for (std::size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].id == id) return i;
  return entries_.size();
}

void LinesTimers::cancel(Id id) {
  const std::size_t at = find(id);
  if (at == entries_.size()) return;
  kit::KVNTimer::cancelTimer(entries_[at].record);
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(at));
}

void LinesTimers::cancelAll() {
  std::vector<Entry> cancelled;
  cancelled.swap(entries_);
  for (Entry& entry : cancelled) kit::KVNTimer::cancelTimer(entry.record);
}

void LinesTimers::fire(Id id) {
  const std::size_t at = find(id);
  if (at == entries_.size()) return;
  // The callback is moved out and its entry erased before the call, because it may start or cancel
  // timers and so change entries_.
  std::function<void()> callback = std::move(entries_[at].callback);
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(at));
  callback();
}

void LinesTimers::runInstant() {
  if (!instant_ || running_) return;
  running_ = true;
  while (!entries_.empty()) {
    std::size_t first = 0;
    for (std::size_t i = 1; i < entries_.size(); ++i) {
      const Entry& e = entries_[i];
      const Entry& best = entries_[first];
      if (e.due < best.due || (e.due == best.due && e.id < best.id)) first = i;
    }
    // Timers armed by the callback count from this moment: one of 0.2 armed at 0.5 is due at 0.7,
    // ahead of one queued for 1.0.
    now_ = entries_[first].due;
    fire(entries_[first].id);
  }
  running_ = false;
}

}  // namespace game
