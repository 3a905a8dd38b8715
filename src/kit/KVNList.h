#pragma once

#include <cstddef>
#include <initializer_list>
#include <algorithm>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "kit/utils/ShuffleArray.h"

namespace kit {

namespace detail {

template <class T>
struct PointerLike : std::false_type {};
template <class U>
struct PointerLike<U*> : std::true_type {};
template <class U>
struct PointerLike<std::shared_ptr<U>> : std::true_type {};
template <class U>
struct PointerLike<std::weak_ptr<U>> : std::true_type {};

template <class T>
bool isNull(const T& o) {
    if constexpr (PointerLike<T>::value) {
        if constexpr (requires { o.owner_before(o); } && !requires { o.get(); }) {
            const T none;
            return !o.owner_before(none) && !none.owner_before(o);
        } else {
            return o == nullptr;
        }
    } else {
        return false;
    }
}

// Elements are equal when they are the same value; pointers compare by the object they
// name, a weak pointer by the object it was made from, even once that has gone.
template <class T>
bool sameElement(const T& a, const T& b) {
    if constexpr (PointerLike<T>::value && !requires { a.get(); } && requires { a.owner_before(b); }) {
        return !a.owner_before(b) && !b.owner_before(a);
    } else {
        return a == b;
    }
}

}  // namespace detail

// The kit's ordered list: one gapless array, positions counted from 1. The list holds its
// elements as they are given (a shared pointer shares, a value is copied); removing one
// releases nothing else.
//
// "Nothing" has one spelling per kind of element. A list of pointers (raw, shared or weak)
// answers nothing with a null pointer and ignores null elements given to it, as the list
// never holds a null. A list of values answers std::optional<T>, empty for nothing. Either
// way the answer type is KVNList<T>::Maybe.
//
// Iteration (iterate(), or a range-for over the list itself) keeps only the position it
// reached and reads the list afresh at every step, so elements appended inside the loop are
// visited too, and one removed inside it cannot leave the loop reading freed memory. Each step
// hands over a copy of the element, which stays valid whatever the loop body does to the list.
template <class T>
class KVNList {
    static_assert(std::is_copy_constructible_v<T>, "a KVNList holds shareable elements");

public:
    static constexpr bool kHoldsPointers = detail::PointerLike<T>::value;
    using Maybe = std::conditional_t<kHoldsPointers, T, std::optional<T>>;

    KVNList() = default;
    // The given elements become the first ones, in order, up to the first null.
    KVNList(std::initializer_list<T> elements) {
        for (const T& o : elements) {
            if (detail::isNull(o)) break;
            l_.push_back(o);
        }
    }

    int length() const { return static_cast<int>(l_.size()); }

    void add(T o) {
        if (detail::isNull(o)) return;
        l_.push_back(std::move(o));
    }
    void push(T o) { add(std::move(o)); }
    // Room for n elements in all, so that adding up to them allocates nothing more.
    void reserve(int n) { l_.reserve(static_cast<std::size_t>(std::max(n, 0))); }

    Maybe pop() {
        if (l_.empty()) return Maybe{};
        T last = std::move(l_.back());
        l_.pop_back();
        return Maybe{std::move(last)};
    }

    Maybe popFirst() {
        if (l_.empty()) return Maybe{};
        T first = std::move(l_.front());
        l_.erase(l_.begin());
        return Maybe{std::move(first)};
    }

    Maybe getLast() const { return l_.empty() ? Maybe{} : Maybe{l_.back()}; }

    Maybe objectAtIndex(int i) const { return inRange(i) ? Maybe{l_[slot(i)]} : Maybe{}; }

    // The position of the first element equal to `o`; 0 when there is none.
    int indexOf(const T& o) const {
        for (std::size_t k = 0; k < l_.size(); ++k) {
            if (detail::sameElement(l_[k], o)) return static_cast<int>(k) + 1;
        }
        return 0;
    }

    void remove(const T& o) { removeObjectAtIndex(indexOf(o)); }

    void removeObjectAtIndex(int i) {
        if (!inRange(i)) return;
        l_.erase(l_.begin() + static_cast<std::ptrdiff_t>(slot(i)));
    }

    // Last first, as the elements' owners may count on that order of release.
    void clear() {
        while (!l_.empty()) l_.pop_back();
    }

    // Moves every element of `list` onto the end of this one, taking `list`'s last element
    // each time, so they arrive in reverse order and `list` ends empty. Merging a list into
    // itself would never end; it changes nothing instead.
    void merge(KVNList& list) {
        if (&list == this) return;
        while (!list.l_.empty()) {
            l_.push_back(std::move(list.l_.back()));
            list.l_.pop_back();
        }
    }
    void merge(KVNList* list) {
        if (list != nullptr) merge(*list);
    }

    // Appends the elements of `t` in order, up to its first null.
    void loadFromTable(const std::vector<T>& t) {
        for (const T& o : t) {
            if (detail::isNull(o)) break;
            l_.push_back(o);
        }
    }
    void loadFromTable(const std::vector<T>* t) {
        if (t != nullptr) loadFromTable(*t);
    }

    template <RangeRandom R>
    void shuffle(R& random) {
        shuffleArray(l_, random);
    }

    // The array itself, for reading.
    const std::vector<T>& elements() const { return l_; }

    struct Entry {
        int position;
        T element;
    };

    class End {};

    // Steps through positions 1, 2, ... while the list holds one; reads the list at each step.
    template <bool kWithPosition>
    class Cursor {
    public:
        using value_type = std::conditional_t<kWithPosition, Entry, T>;
        using difference_type = std::ptrdiff_t;

        Cursor() = default;
        explicit Cursor(const KVNList& list) : list_(&list) {}

        value_type operator*() const {
            if constexpr (kWithPosition) {
                return Entry{position_, list_->l_[slot(position_)]};
            } else {
                return list_->l_[slot(position_)];
            }
        }
        Cursor& operator++() {
            ++position_;
            return *this;
        }
        void operator++(int) { ++position_; }
        bool operator==(End) const { return position_ > list_->length(); }

    private:
        const KVNList* list_ = nullptr;
        int position_ = 1;
    };

    template <bool kWithPosition>
    class Range {
    public:
        explicit Range(const KVNList& list) : list_(&list) {}
        Cursor<kWithPosition> begin() const { return Cursor<kWithPosition>(*list_); }
        End end() const { return {}; }

    private:
        const KVNList* list_;
    };

    // Yields (position, element) pairs: `for (auto [i, o] : list.iterate())`.
    // Not on a temporary list, which would be gone before the loop's first step.
    Range<true> iterate() const& { return Range<true>(*this); }
    Range<true> iterate() const&& = delete;

    Cursor<false> begin() const { return Cursor<false>(*this); }
    End end() const { return {}; }

private:
    bool inRange(int i) const { return i >= 1 && i <= length(); }
    static std::size_t slot(int i) { return static_cast<std::size_t>(i - 1); }

    std::vector<T> l_;
};

}  // namespace kit
