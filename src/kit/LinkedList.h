#pragma once

#include <initializer_list>
#include <memory>

namespace kit {

template <class T>
class LinkedList;

// The links an element of a LinkedList carries itself: derive T from LinkedListNode<T>.
// An element is in one list at a time. Forward links own, backward links are weak, so a
// chain frees itself without cycles.
template <class T>
class LinkedListNode {
public:
    std::shared_ptr<T> next() const { return next_; }
    std::shared_ptr<T> prev() const { return prev_.lock(); }
    bool isLinked() const { return list_ != nullptr; }

private:
    friend class LinkedList<T>;
    std::shared_ptr<T> next_;
    std::weak_ptr<T> prev_;
    // The list holding the element; the list clears it when it lets the element go or ends.
    const LinkedList<T>* list_ = nullptr;
};

// The kit's intrusive doubly linked list of shared elements.
template <class T>
class LinkedList {
public:
    using Element = std::shared_ptr<T>;

    LinkedList() = default;
    LinkedList(std::initializer_list<Element> elements) {
        for (const Element& t : elements) push(t);
    }
    LinkedList(const LinkedList&) = delete;
    LinkedList& operator=(const LinkedList&) = delete;
    // Unlinks from the front, so a long chain is not freed by deep recursion.
    ~LinkedList() {
        while (first_) popFirst();
    }

    Element first() const { return first_; }
    Element last() const { return last_.lock(); }
    int length() const { return length_; }

    // Links `t` after the last element. An element that is already in a list stays where it
    // is: linking it twice would cut the chain it belongs to.
    void push(const Element& t) {
        if (!t || t->list_ != nullptr) return;
        Element end = last_.lock();
        t->prev_ = end;
        if (end) {
            end->next_ = t;
        } else {
            first_ = t;
        }
        last_ = t;
        t->list_ = this;
        ++length_;
    }

    Element pop() {
        Element end = last_.lock();
        remove(end);
        return end;
    }

    Element popFirst() {
        Element front = first_;
        remove(front);
        return front;
    }

    Element getLast() const { return last(); }

    // Unlinks `t` from its neighbours and clears its links. An element of another list, or of
    // none, is left alone, as unlinking it here would lose this list's ends.
    void remove(const Element& t) {
        if (!t || t->list_ != this) return;
        Element after = std::move(t->next_);
        Element before = t->prev_.lock();
        if (after) {
            after->prev_ = before;
        } else {
            last_ = before;
        }
        if (before) {
            before->next_ = after;
        } else {
            first_ = after;
        }
        t->next_.reset();
        t->prev_.reset();
        t->list_ = nullptr;
        --length_;
    }

    // The element at 1-based position `index`, walking from the first; null when there is none.
    Element getObject(int index) const {
        if (index < 1) return nullptr;
        Element t = first_;
        for (int i = 1; t && i < index; ++i) t = t->next_;
        return t;
    }

    class End {};
    // Follows the next links from the element reached; it holds that element, so removing it
    // inside the loop ends the loop there rather than reading a freed element.
    class Cursor {
    public:
        using value_type = Element;
        using difference_type = std::ptrdiff_t;
        Cursor() = default;
        explicit Cursor(Element at) : at_(std::move(at)) {}
        Element operator*() const { return at_; }
        Cursor& operator++() {
            at_ = at_->next_;
            return *this;
        }
        void operator++(int) { ++*this; }
        bool operator==(End) const { return !at_; }

    private:
        Element at_;
    };

    Cursor begin() const { return Cursor(first_); }
    End end() const { return {}; }
    const LinkedList& iterate() const { return *this; }

private:
    Element first_;
    std::weak_ptr<T> last_;
    int length_ = 0;
};

}  // namespace kit
