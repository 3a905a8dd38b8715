#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class CallbackList;

// A handle on one registered callback. The list it points into may be gone already:
// disconnecting then does nothing, so an owner can always cancel what it armed.
class Connection {
public:
    Connection() = default;
    void disconnect();
    bool connected() const;

private:
    friend class CallbackList;
    Connection(std::weak_ptr<CallbackList> list, std::uint64_t id) : list_(std::move(list)), id_(id) {}
    std::weak_ptr<CallbackList> list_;
    std::uint64_t id_ = 0;
};

// Disconnects when it goes out of scope: for callbacks that capture their owner.
class ScopedConnection {
public:
    ScopedConnection() = default;
    ScopedConnection(Connection c) : connection_(std::move(c)) {}  // NOLINT: implicit by design
    ScopedConnection(ScopedConnection&& other) noexcept;
    ScopedConnection& operator=(ScopedConnection&& other) noexcept;
    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;
    ~ScopedConnection() { connection_.disconnect(); }
    void disconnect() { connection_.disconnect(); }
    bool connected() const { return connection_.connected(); }

private:
    Connection connection_;
};

// An ordered list of callbacks raised together. Callbacks may add or remove callbacks of
// the same list while it is raised: one removed meanwhile is not called, one added
// meanwhile is called from the next raise on.
class CallbackList : public std::enable_shared_from_this<CallbackList> {
public:
    using Callback = std::function<void()>;

    static std::shared_ptr<CallbackList> make() { return std::make_shared<CallbackList>(); }

    Connection add(Callback callback);
    void remove(std::uint64_t id);
    void raise();
    bool contains(std::uint64_t id) const;
    bool empty() const;

private:
    struct Entry {
        std::uint64_t id;
        std::shared_ptr<Callback> callback;  // shared, so a callback outlives its removal while it runs
    };
    std::vector<Entry> entries_;
    std::uint64_t nextId_ = 1;
    int raising_ = 0;
};

}  // namespace engine
