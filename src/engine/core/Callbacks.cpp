/*
 * Keeps callbacks in the order they were added, each under an id that its connection uses to
 * remove it. During a raise a removal only empties the entry, so the indexes of the walk hold; the
 * outermost raise erases the emptied entries at its end.
 */
#include "engine/core/Callbacks.h"

#include <algorithm>
#include <utility>

namespace engine {

void Connection::disconnect() {
    if (auto list = list_.lock()) list->remove(id_);
    list_.reset();
}

bool Connection::connected() const {
    auto list = list_.lock();
    return list && list->contains(id_);
}

ScopedConnection::ScopedConnection(ScopedConnection&& other) noexcept
    : connection_(std::exchange(other.connection_, Connection{})) {}

ScopedConnection& ScopedConnection::operator=(ScopedConnection&& other) noexcept {
    if (this != &other) {
        connection_.disconnect();
        // Leaves `other` with an empty connection, so its destructor does not disconnect the
        // callback that moved here.
        connection_ = std::exchange(other.connection_, Connection{});
    }
    return *this;
}

Connection CallbackList::add(Callback callback) {
    const std::uint64_t id = nextId_++;
    entries_.push_back({id, std::make_shared<Callback>(std::move(callback))});
    return Connection(weak_from_this(), id);
}

void CallbackList::remove(std::uint64_t id) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; });
    if (it == entries_.end()) return;
    if (raising_ > 0) {
        it->callback.reset();  // erased once the raise is over
    } else {
        entries_.erase(it);
    }
}

void CallbackList::raise() {
    // A callback may drop the last outside owner of the list.
    auto keepAlive = shared_from_this();
    ++raising_;
    // Fixed before the walk: if one of three callbacks adds a fourth, the count stays 3 and the
    // new one waits for the next raise.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count && i < entries_.size(); ++i) {
        // This copy keeps the function alive while it runs, even if it removes itself.
        std::shared_ptr<Callback> callback = entries_[i].callback;
        if (callback && *callback) (*callback)();
    }
    if (--raising_ == 0) {
        std::erase_if(entries_, [](const Entry& e) { return !e.callback; });
    }
}

bool CallbackList::contains(std::uint64_t id) const {
    // An entry emptied during a raise already counts as gone.
    return std::any_of(entries_.begin(), entries_.end(),
                       [id](const Entry& e) { return e.id == id && e.callback != nullptr; });
}

bool CallbackList::empty() const {
    return std::none_of(entries_.begin(), entries_.end(), [](const Entry& e) { return e.callback != nullptr; });
}

}  // namespace engine
