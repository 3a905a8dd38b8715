#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "sv/util/Failure.h"

namespace sv {

// An ordered queue holding each entry at most once. A pushed entry goes directly after the
// first queued entry v for which comparetor(entry, v) is positive, or at the end.
template <class T>
class PriorityQueue {
  public:
    using Comparetor = std::function<int(const T&, const T&)>;

    explicit PriorityQueue(Comparetor comparetor) : comparetor_(std::move(comparetor)) {
        assertThat(static_cast<bool>(comparetor_), "comparetor is nil!");
    }

    void push(const T& object) {
        remove(object);
        for (auto it = queue_.begin(); it != queue_.end(); ++it) {
            if (comparetor_(object, *it) > 0) {
                queue_.insert(it + 1, object);
                return;
            }
        }
        queue_.push_back(object);
    }
    // The head, taken out; none when empty.
    std::optional<T> poll() {
        if (queue_.empty()) return std::nullopt;
        T head = queue_.front();
        queue_.erase(queue_.begin());
        return head;
    }
    // From 1; none outside.
    std::optional<T> get(std::size_t i) const {
        if (i < 1 || i > queue_.size()) return std::nullopt;
        return queue_[i - 1];
    }
    // The removed entry; none when it was not queued.
    std::optional<T> remove(const T& object) {
        const auto it = std::find(queue_.begin(), queue_.end(), object);
        if (it == queue_.end()) return std::nullopt;
        T removed = *it;
        queue_.erase(it);
        return removed;
    }
    void clear() { queue_.clear(); }
    std::size_t size() const { return queue_.size(); }
    // In queue order.
    const std::vector<T>& each() const { return queue_; }

  private:
    std::vector<T> queue_;
    Comparetor comparetor_;
};

}  // namespace sv
